// doxygen_form: the Doxygen form among a C file's comments: block and line
// comments before a declaration, trailing comments after a member, an
// enumerator or a parameter, and the groups that become tags.
#pragma once

#include "c_form.h"

extern const CommentReader& doxygen_reader;
