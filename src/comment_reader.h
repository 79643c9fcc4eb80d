// comment_reader: reading comment bodies past the matched opener.
#pragma once

#include "zoka/vector/vector.h"

/// Reads a documentation comment body up to its closing "*/" and appends
/// it, then the source link of cur_file, to `target` ("\n<p>" first when
/// `target` is not empty).
void read_doc_comment(vector* target);
/// Appends the bytes up to the next blank, tab or newline to `word` and
/// puts that byte back.
void read_tag_word(vector* word);
/// Consumes the rest of a plain comment up to its first "*/".
void skip_comment();
