// kivra_form: the kivra form among a C file's comments, when it is chosen
// together with other forms: "/** text */" and "/**tags text */" before a
// declaration. Alone, the form has its own scanner (scanner.l).
#pragma once

#include "c_form.h"

extern const CommentReader& kivra_reader;
