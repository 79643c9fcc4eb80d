// c_comments_scan: what the rules of c_comments.l share with c_comments.cc,
// the state of one scan and the routines its actions call.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "c_comments.h"

/// One scan of a file's text.
struct CCommentScan {
  std::string_view text;
  std::vector<FoundComment>* out = nullptr;
  /// Lines are counted on demand, from the last offset counted to.
  size_t line_at = 0;
  unsigned line = 1;
  /// The block comment open, while the rules read its body.
  size_t open_at = 0;
  FoundComment::Style open_style = FoundComment::Style::kBlock;
  bool open_trailing = false;
};

/// Runs the rules over ctx.text (at most INT_MAX - 2 bytes), which lies at
/// `buffer`, with two writable bytes after it.
using CCommentRules = void (*)(CCommentScan& ctx, char* buffer);
/// The program's rules. The tests build others from the same rule file.
extern const CCommentRules c_comments_rules;

/// The first byte of [p, end) that can begin a match in code ("/", '"' or
/// "'"), or end.
char* c_comments_code_stop(char* p, char* end);
/// The first "*" of [p, end) that a "/" follows, or end: in a comment's
/// body only its closer begins a match that matters.
char* c_comments_comment_stop(char* p, char* end);

/// A documentation block comment opens at `at`.
void c_comments_open(CCommentScan& ctx, size_t at, FoundComment::Style style, bool trailing);
/// The open block comment ends just before `end`.
void c_comments_close(CCommentScan& ctx, size_t end);
/// A documentation line of `length` bytes, line end not included, at `at`.
void c_comments_line(CCommentScan& ctx, size_t at, size_t length, FoundComment::Style style);
