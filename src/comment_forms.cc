// comment_forms: the program's table of comment forms, with their scanners
// and readers.
#include "comment_forms.h"

#include "c_scan.h"
#include "doxygen_form.h"
#include "kerneldoc_form.h"
#include "kivra_form.h"
#include "scanner.h"

namespace {

const CommentForm kCommentForms[] = {
    {"kivra", &kivra_rules, &kivra_reader, false},
    {"kernel-doc", &c_rules, &kerneldoc_reader, true},
    {"doxygen", &c_rules, &doxygen_reader, true},
};

}  // namespace

FormTable comment_forms() { return {kCommentForms, &c_rules}; }
