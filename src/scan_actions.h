// scan_actions: the routines that the scanner's rule actions call.
#pragma once

#include "zoka/vector/vector.h"

/// Appends all `length` bytes of a match to `target`, less its zero bytes.
void append_match_bytes(vector* target, const char* match, int length);
/// Appends the bytes of a match up to its first zero byte to `target`.
void append_match_string(vector* target, const char* match);

/// Gives the pending entity the tag list `names` and records it in all_tags.
void tag_entity(const char* names);
/// Commits what a documentation comment gathered so far on its own; without
/// tags of its own it becomes documentation of the current module.
void commit_as_module_docs();

/// Length of the head of an untagged documentation opener: "/**" and the
/// white space after it. The rest of the match is given back to the input.
int doc_opener_head(const char* match);
/// Length of the head of a tagged documentation opener: "/**" and the tag
/// list. The white space after it is given back to the input.
int tag_opener_head(const char* match);

/// How much of a stretch of text without punctuation, matched after a
/// newline between declarations, no rule could begin a match inside: up to
/// its first "typedef", else all of it less a final newline.
int plain_stretch_end(const char* match, int length);

/// Where the last line of a stretch matched from a newline in a type body
/// begins: the index of its last newline, or the whole length when the
/// stretch holds only its first one.
int last_line_start(const char* match, int length);

/// Member entry for a documentation comment that opens its line in a type
/// body; the member declaration after the comment is read from the input.
void member_entry_comment_first();
/// Member entry for a member declaration followed on its line by a
/// documentation comment; `match` (of `length` bytes) runs from the newline
/// before the member through the opener and holds exactly one ';'.
void member_entry_decl_first(const char* match, int length);
/// A documentation comment with the zero-terminated tag list `tags` inside
/// a declaration: filed on its own and added to the declaration's docs.
void tagged_comment(const char* tags);
