// comment_forms: the program's table of comment forms, with their scanners.
#include "comment_forms.h"

#include "scanner.h"

const CommentForm kCommentForms[] = {
    {"kivra", &kivra_rules},
};

std::span<const CommentForm> comment_forms() { return kCommentForms; }
