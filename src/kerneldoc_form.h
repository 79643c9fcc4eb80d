// kerneldoc_form: the kernel-doc form among a C file's comments: which
// comments it claims, the declaration each documents, the member comments
// inside a body, and the warnings.
#pragma once

#include "c_form.h"

extern const CommentReader& kerneldoc_reader;
