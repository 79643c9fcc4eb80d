// comment_reader: reading comment bodies and the text after a member
// comment past the scanner's match.
#pragma once

#include <string>

#include "scan_context.h"

/// Reads a documentation comment body up to its closing "*/" (or the end
/// of the input) and returns it as written, less its zero bytes. The white
/// space before the body is dropped.
std::string read_doc_comment(ScanContext& ctx);
/// Appends the bytes up to the next blank, tab or newline to `word`; that
/// byte stays in the input.
void read_tag_word(ScanContext& ctx, std::string* word);
/// Consumes the rest of a plain comment up to its first "*/"; the "*" of
/// the "*/" may be the first byte read.
void skip_comment(ScanContext& ctx);
/// skip_comment, telling whether the comment held any byte of `bytes`.
bool skip_comment_through(ScanContext& ctx, std::string_view bytes);
/// Appends the member declaration after a line-opening member comment to
/// `target`, less zero bytes: the bytes up to and including the first ";".
/// Outside the plain comments in it, a "}" that closes no "{" of the text
/// ends it before that brace, which stays in the input to close the body;
/// in an enum body (`in_enum`) a "," outside the text's braces ends it,
/// after the comma. Returns how many "{" of the text are still open.
int read_member_text(ScanContext& ctx, std::string* target, bool in_enum);

/// Move past the buffered bytes, without reading on, up to the first "/"
/// or brace (in a function body) or the first backslash, "/" or newline
/// (in a #define line): a run that no rule but the one that drops such
/// bytes could begin inside, read without the rules.
void skip_function_text(ScanContext& ctx);
void skip_define_text(ScanContext& ctx);

/// Moves past the buffered text between declarations that no rule but
/// the ones that drop bytes could begin a match inside, without reading on:
/// up to a newline, "/", brace, a "typedef", or blanks that a newline or a
/// "typedef" follows (or that the buffer cuts off).
void skip_plain_text(ScanContext& ctx);

/// How much of `text`, read between declarations right after the newline
/// that ends a #define line, is a run of lines that the rules would drop
/// but for the tag of each #define in it: #define lines of a name and a
/// value, and between them plain lines, line comments, #if lines and
/// blank lines. The run ends after a newline that a rule takes by itself
/// or as the end of a #define line, and before anything a rule could
/// begin at (a comment opener, a brace, a "typedef", a backslash in a
/// #define line, a macro's parameter list, a zero byte), or a line that
/// `text` cuts off.
size_t define_run_length(std::string_view text);

/// Moves past the buffered define run (see define_run_length) after the
/// newline that ended a #define line, when this file has put the tag
/// "define" on the run's list already; without reading on.
void skip_define_run(ScanContext& ctx);

/// Appends the source bytes `bytes` to `target` less their zero bytes,
/// which no text of a page may hold.
void append_source_bytes(std::string* target, std::string_view bytes);
