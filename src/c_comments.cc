// c_comments: the documentation comments of a C file, as the rules of
// c_comments.l find them.
#include "c_comments.h"

#include <algorithm>
#include <climits>
#include <cstring>
#ifdef __SSE2__
#include <immintrin.h>
#endif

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
const ByteSet kSlash("/");
}  // namespace

char* c_comments_code_stop(char* p, char* end) { return kCodeStops.find(p, end); }

char* c_comments_comment_stop(char* p, char* end) {
  // Stars that no "/" follows, as at the head of each line of a block
  // comment, would only stop the skip to be matched and dropped.
  return const_cast<char*>(kSlash.find_before('*', p, end));
}

namespace {

// Whether the three bytes at `p` open a documentation comment.
bool opener_at(const char* p) {
  return p[0] == '/' && ((p[1] == '*' && (p[2] == '*' || p[2] == '!')) ||
                         (p[1] == '/' && (p[2] == '/' || p[2] == '!')));
}

// The openers are looked for as whole triples, each position with the two
// bytes after it, so that a plain comment's "/*" or "//", of which C text
// holds many, costs nothing: the search runs to the first opener without a
// stop. Where the machine has AVX2, thirty-two positions at a time, else
// sixteen with SSE2; the last few positions one at a time. Each returns
// where it stopped: at an opener, or where too few bytes are left.
#ifdef __SSE2__
const char* find_opener_sse2(const char* p, const char* end) {
  const __m128i slash = _mm_set1_epi8('/'), star = _mm_set1_epi8('*'), bang = _mm_set1_epi8('!');
  for (; end - p >= 18; p += 16) {
    __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
    __m128i bang2 = _mm_cmpeq_epi8(v2, bang);
    __m128i block = _mm_and_si128(_mm_cmpeq_epi8(v1, star), _mm_or_si128(_mm_cmpeq_epi8(v2, star), bang2));
    __m128i line = _mm_and_si128(_mm_cmpeq_epi8(v1, slash), _mm_or_si128(_mm_cmpeq_epi8(v2, slash), bang2));
    __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(v0, slash), _mm_or_si128(block, line));
    if (int bits = _mm_movemask_epi8(hit)) return p + __builtin_ctz(unsigned(bits));
  }
  return p;
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define KIVRA_OPENER_AVX2 1
__attribute__((target("avx2"))) const char* find_opener_avx2(const char* p, const char* end) {
  const __m256i slash = _mm256_set1_epi8('/'), star = _mm256_set1_epi8('*'), bang = _mm256_set1_epi8('!');
  for (; end - p >= 34; p += 32) {
    __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    __m256i v2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2));
    __m256i bang2 = _mm256_cmpeq_epi8(v2, bang);
    __m256i block =
        _mm256_and_si256(_mm256_cmpeq_epi8(v1, star), _mm256_or_si256(_mm256_cmpeq_epi8(v2, star), bang2));
    __m256i line =
        _mm256_and_si256(_mm256_cmpeq_epi8(v1, slash), _mm256_or_si256(_mm256_cmpeq_epi8(v2, slash), bang2));
    __m256i hit = _mm256_and_si256(_mm256_cmpeq_epi8(v0, slash), _mm256_or_si256(block, line));
    if (unsigned bits = unsigned(_mm256_movemask_epi8(hit))) return p + __builtin_ctz(bits);
  }
  return p;
}

const bool kHasAvx2 = machine_has_avx2();
#endif

}  // namespace

bool holds_doc_opener(std::string_view t) {
  const char* p = t.data();
  const char* end = p + t.size();
#ifdef KIVRA_OPENER_AVX2
  if (kHasAvx2) p = find_opener_avx2(p, end);
#endif
#ifdef __SSE2__
  p = find_opener_sse2(p, end);
#endif
  for (; end - p >= 3; ++p)
    if (opener_at(p)) return true;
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
