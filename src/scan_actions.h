// scan_actions: what the rules do with their matches: gather the pending
// entity, commit it, and file member entries and tagged comments.
#pragma once

#include <string_view>

#include "scan_context.h"

/// Appends a match to the pending declaration, less its zero bytes.
void append_decl(ScanContext& ctx, std::string_view match);
/// Appends a match to the pending declaration up to its first zero byte.
void append_decl_string(ScanContext& ctx, std::string_view match);

/// Gives the pending entity the tags of the tag text `names` and puts them
/// on the run's tag list.
void tag_entity(ScanContext& ctx, std::string_view names);
/// Reads a documentation comment that began at `line` into the pending
/// entity.
void doc_comment(ScanContext& ctx, unsigned line);
/// Files the pending entity when it has documentation, with its
/// declaration normalised; then empties it.
void commit_entity(ScanContext& ctx);
/// Commits what a documentation comment gathered so far on its own;
/// without tags of its own it becomes documentation of the current module.
void commit_as_module_docs(ScanContext& ctx);

/// True when a typedef head (up to its "{") is that of a "typedef enum":
/// its first word after "typedef" is "enum".
bool is_enum_head(std::string_view match);

/// Length of the head of an untagged documentation opener: "/**" and the
/// white space after it. The rest of the match goes back to the input.
size_t doc_opener_head(std::string_view match);
/// Length of the head of a tagged documentation opener: "/**" and the tag
/// list. The white space after it goes back to the input.
size_t tag_opener_head(std::string_view match);

/// How much of a stretch without punctuation, matched after a newline
/// between declarations, no other rule could begin a match inside: up to
/// its first "typedef", else all of it less a final newline.
size_t plain_stretch_end(std::string_view match);
/// How much of a run of bytes matched between declarations no other rule
/// could begin a match inside: up to its first "typedef" after its first
/// byte, else all of it.
size_t word_run_end(std::string_view match);
/// Where the last line of a stretch matched from a newline in a type body
/// begins: the index of its last newline, or the whole length when the
/// stretch holds only its first one.
size_t last_line_start(std::string_view match);

/// Member entry for a documentation comment at `line` that opens its line in a type
/// body; the member declaration after the comment is read from the input.
void member_entry_comment_first(ScanContext& ctx, unsigned line);
/// Member entry for a member declaration followed on its line by a
/// documentation comment; `match` runs from the newline before the member
/// through the opener and holds exactly one ";".
void member_entry_decl_first(ScanContext& ctx, std::string_view match, unsigned line);
/// A documentation comment with the tag list `tags` inside a declaration:
/// filed on its own and added to the declaration's docs.
void tagged_comment(ScanContext& ctx, std::string_view tags, unsigned line);

/// Whether a text made of `parts` opens with the "!" of a summary line: its
/// first byte that is not white space, once the pieces are joined.
bool opens_summary_line(const std::vector<DocPart>& parts);
