// markdown: the part of Markdown that C headers write in their comments,
// read into documentation values. Paragraphs, bullet and numbered lists,
// fenced code, code spans, emphasis, strong text, links and references;
// anything else, HTML tags included, stays plain text.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doc.h"

/// Reads a command of the comment form at `text[at]` (a "\" or "@" that
/// opens a word) into `out`; returns how many bytes it took, or 0 when it
/// is no command the form renders inline, whose bytes then stay text.
using InlineCommand = size_t (*)(std::string_view text, size_t at, DocSpans* out);

/// The buffers that reading Markdown reuses from one text to the next, so
/// that reading many allocates them about once. One reading at a time uses
/// them.
struct MarkdownBuffers {
  DocSpans spans;   // the spans of the text being read
  std::string run;  // its plain run being read
  std::string para;  // the open paragraph's words
  std::string item;  // the open list item's words
};

/// The inline text `text` as spans, adjacent plain runs joined:
///   `code`, ``code``             kCode
///   *text*, _text_               kEmphasis (not inside a word)
///   **text**, __text__           kStrong
///   [text](url)                  kLink
///   name(), #name, ::name        kRef with `name` as target; name() is
///                                shown as written, the others as `name`
///   \ before punctuation         that byte as text
/// `command`, when set, reads the "\word" and "@word" it knows.
DocSpans markdown_inline(std::string_view text, InlineCommand command = nullptr);

/// The blocks of the lines `lines` (no line ends, indentation as written):
/// paragraphs apart by blank lines; items opened by "-", "*", "+" or "-#"
/// (bullets) or by a number and "." or ")" (numbered), each going on over
/// the lines indented past its marker or until a blank line, nested items
/// flattened into the list; fenced code between lines of three or more
/// "`" or "~", kept as written less the fence's indentation. A bullet
/// interrupts a paragraph; a numbered item does so only from "1".
/// `buffers`, when set, lends its room.
DocText markdown_blocks(std::span<const std::string_view> lines, InlineCommand command = nullptr,
                        MarkdownBuffers* buffers = nullptr);
/// The same blocks, appended to `out`.
void markdown_append_blocks(std::span<const std::string_view> lines, InlineCommand command,
                            MarkdownBuffers* buffers, DocText* out);

/// Appends `spans` to `out`, joining a plain run to a plain run before it.
void append_spans(DocSpans* out, const DocSpans& spans);
/// The same, moving the spans.
void append_spans(DocSpans* out, DocSpans&& spans);
/// Appends plain text to `out`, joined to a plain run before it.
void append_text(DocSpans* out, std::string_view text);
