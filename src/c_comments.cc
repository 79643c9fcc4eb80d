// c_comments: the documentation comments of a C file, as the rules of
// c_comments.l find them.
#include "c_comments.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "byte_search.h"
#include "c_comments_scan.h"

namespace {

unsigned line_of(CCommentScan& ctx, size_t at) {
  ctx.line += unsigned(count_byte(ctx.text.data() + ctx.line_at, ctx.text.data() + at, '\n'));
  ctx.line_at = at;
  return ctx.line;
}

// `s` with the CR of every CR LF dropped.
std::string without_cr(std::string_view s) {
  if (!std::memchr(s.data(), '\r', s.size())) return std::string(s);
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
  return out;
}

// True when only blanks and one line end lie between a run's last line and
// a new line at `at`: the new line goes on the run.
bool continues_run(std::string_view text, const FoundComment& last, size_t at) {
  int line_ends = 0;
  for (size_t i = last.end; i < at; ++i) {
    char c = text[i];
    if (c == '\n') {
      if (++line_ends > 1) return false;
    } else if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != '\v') {
      return false;
    }
  }
  return line_ends == 1;
}

}  // namespace

void c_comments_open(CCommentScan& ctx, size_t at, FoundComment::Style style, bool trailing) {
  ctx.open_at = at;
  ctx.open_style = style;
  ctx.open_trailing = trailing;
}

void c_comments_close(CCommentScan& ctx, size_t end) {
  FoundComment c;
  c.style = ctx.open_style;
  c.trailing = ctx.open_trailing;
  c.begin = ctx.open_at;
  c.end = end;
  c.line = line_of(ctx, ctx.open_at);
  c.text = without_cr(ctx.text.substr(c.begin, end - c.begin));
  ctx.out->push_back(std::move(c));
}

void c_comments_line(CCommentScan& ctx, size_t at, size_t length, FoundComment::Style style) {
  std::string_view line = ctx.text.substr(at, length);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  bool trailing = line.size() > 3 && line[3] == '<';
  std::vector<FoundComment>& out = *ctx.out;
  if (!trailing && !out.empty()) {
    FoundComment& last = out.back();
    bool is_run = last.style == FoundComment::Style::kLines ||
                  last.style == FoundComment::Style::kBangLines;
    if (is_run && last.style == style && continues_run(ctx.text, last, at)) {
      last.text += '\n';
      last.text += line;
      last.end = at + line.size();
      return;
    }
  }
  FoundComment c;
  c.style = style;
  c.trailing = trailing;
  c.begin = at;
  c.end = at + line.size();
  c.line = line_of(ctx, at);
  c.text = std::string(line);
  out.push_back(std::move(c));
}

namespace {
const ByteSet kCodeStops("/\"'");
}  // namespace

char* c_comments_code_stop(char* p, char* end) { return kCodeStops.find(p, end); }

char* c_comments_comment_stop(char* p, char* end) {
  void* star = std::memchr(p, '*', size_t(end - p));
  return star ? static_cast<char*>(star) : end;
}

namespace {
const ByteSet kAfterSlash("*/");
}  // namespace

bool holds_doc_opener(std::string_view t) {
  const char* p = t.data();
  const char* end = p + t.size();
  while (end - p >= 3) {
    // A "/" before a "*" or "/", with a byte after those.
    const char* slash = kAfterSlash.find_before('/', p, end - 1);
    if (slash == end - 1) return false;
    char a = slash[1], b = slash[2];
    if ((a == '*' && (b == '*' || b == '!')) || (a == '/' && (b == '/' || b == '!'))) return true;
    p = slash + 1;
  }
  return false;
}

namespace {

// Whether the rules need to run over `t`: flex counts a buffer's size in an
// int, and most texts hold no opener.
bool worth_scanning(std::string_view t) {
  return t.size() <= size_t(INT_MAX) - 2 && holds_doc_opener(t);
}

}  // namespace

std::vector<FoundComment> find_doc_comments_in_place(char* text, size_t size) {
  std::vector<FoundComment> out;
  if (!worth_scanning({text, size})) return out;
  CCommentScan ctx;
  ctx.text = {text, size};
  ctx.out = &out;
  c_comments_rules(ctx, text);
  return out;
}

std::vector<FoundComment> find_doc_comments(std::string_view file_text) {
  if (!worth_scanning(file_text)) return {};
  std::string copy;
  copy.reserve(file_text.size() + 2);
  copy.append(file_text);
  copy.append(2, '\0');
  return find_doc_comments_in_place(copy.data(), file_text.size());
}
