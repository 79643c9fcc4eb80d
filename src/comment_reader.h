// comment_reader: reading comment bodies and the text after a member
// comment past the scanner's match.
#pragma once

#include <string>

#include "scan_context.h"

/// Reads a documentation comment body up to its closing "*/" (or the end
/// of the input) and appends it, less its zero bytes, then the source link
/// to `target`; "\n<p>" goes first when `target` is not empty. The white
/// space before the body is dropped.
void read_doc_comment(ScanContext& ctx, std::string* target);
/// Appends the bytes up to the next blank, tab or newline to `word`; that
/// byte stays in the input.
void read_tag_word(ScanContext& ctx, std::string* word);
/// Consumes the rest of a plain comment up to its first "*/"; the "*" of
/// the "*/" may be the first byte read.
void skip_comment(ScanContext& ctx);
/// Appends the member declaration after a line-opening member comment to
/// `target`: the bytes up to and including the first ";", less zero bytes.
void read_member_text(ScanContext& ctx, std::string* target);

/// Appends the source bytes `bytes` to `target` less their zero bytes,
/// which no text of a page may hold.
void append_source_bytes(std::string* target, std::string_view bytes);
