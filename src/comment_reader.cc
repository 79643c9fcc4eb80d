// comment_reader: comment bodies, tag words, plain comments and member
// texts, read past the scanner's match. Each routine works through the
// bytes the scanner has buffered a stretch at a time, and reads on byte by
// byte only where the buffer is empty.
#include "comment_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "declaration.h"
#include "scanner.h"

namespace {

// The index of the first byte of `text` that is one of the `n` bytes of
// `stops` (at most five), or its size when there is none.
size_t find_first_of_bytes(std::string_view text, const char* stops, size_t n) {
  char s[5];
  for (size_t k = 0; k < 5; ++k) s[k] = stops[k < n ? k : 0];
  size_t i = 0;
#ifdef __SSE2__
  // Sixteen bytes at a time, compared with each stop byte at once.
  __m128i v0 = _mm_set1_epi8(s[0]), v1 = _mm_set1_epi8(s[1]), v2 = _mm_set1_epi8(s[2]),
          v3 = _mm_set1_epi8(s[3]), v4 = _mm_set1_epi8(s[4]);
  for (; i + 16 <= text.size(); i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, v0), _mm_cmpeq_epi8(v, v1)),
                               _mm_or_si128(_mm_cmpeq_epi8(v, v2), _mm_cmpeq_epi8(v, v3)));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, v4));
    if (int mask = _mm_movemask_epi8(hit)) return i + size_t(__builtin_ctz(unsigned(mask)));
  }
#endif
  for (; i < text.size(); ++i)
    for (size_t k = 0; k < 5; ++k)
      if (text[i] == s[k]) return i;
  return text.size();
}

}  // namespace

size_t find_first_of3(std::string_view text, std::string_view stops) {
  return find_first_of_bytes(text, stops.data(), std::min<size_t>(stops.size(), 3));
}

void skip_text(ScanContext& ctx, std::string_view stops) {
  std::string_view buffered = scan_buffered(ctx);
  if (!buffered.empty()) scan_skip(ctx, find_first_of3(buffered, stops));
}

namespace {

// How much of `text` skip_plain_text passes over: up to its first "\n",
// "/", "{", "}" or "typedef" (near the end, up to a "t" that may begin
// one), less the blanks that stand right before a newline, a "typedef" or
// the end: a rule may begin at each of them.
size_t plain_text_length(std::string_view text) {
  constexpr std::string_view kKeyword = "typedef";
  size_t stop = 0;
  for (;; ++stop) {
    stop += find_first_of_bytes(text.substr(stop), "\n/{}t", 5);
    if (stop == text.size()) break;
    char c = text[stop];
    if (c == '/' || c == '{' || c == '}') return stop;
    if (c == '\n') break;
    // A "t": a "typedef" here, or text too short to tell.
    if (text.size() - stop < kKeyword.size() || text.compare(stop, kKeyword.size(), kKeyword) == 0)
      break;
  }
  while (stop > 0 && (text[stop - 1] == ' ' || text[stop - 1] == '\t')) --stop;
  return stop;
}

}  // namespace

void skip_plain_text(ScanContext& ctx) {
  std::string_view buffered = scan_buffered(ctx);
  if (!buffered.empty()) scan_skip(ctx, plain_text_length(buffered));
}

void append_source_bytes(std::string* target, std::string_view bytes) {
  while (!bytes.empty()) {
    size_t zero = bytes.find('\0');
    target->append(bytes.substr(0, zero));
    if (zero == std::string_view::npos) return;
    bytes.remove_prefix(zero + 1);
  }
}

namespace {

// Drops the white space that stands next in the input.
void skip_white(ScanContext& ctx) {
  for (;;) {
    std::string_view buffered = scan_buffered(ctx);
    if (buffered.empty()) {
      int c = scan_input(ctx);
      if (c == kScanEof) return;
      if (!is_white(static_cast<unsigned char>(c))) {
        scan_unput(ctx, c);
        return;
      }
      continue;
    }
    size_t n = 0;
    while (n < buffered.size() && is_white(static_cast<unsigned char>(buffered[n]))) ++n;
    scan_skip(ctx, n);
    if (n < buffered.size()) return;
  }
}

}  // namespace

std::string read_doc_comment(ScanContext& ctx) {
  skip_white(ctx);
  std::string body;
  std::string* target = &body;
  // A "*" whose next byte has not been seen yet: it ends the body when a
  // "/" follows, and is copied otherwise.
  bool star = false;
  for (;;) {
    std::string_view buffered = scan_buffered(ctx);
    if (buffered.empty()) {
      int c = scan_input(ctx);
      if (c == kScanEof) {
        if (star) target->push_back('*');
        break;
      }
      if (star && c == '/') break;
      if (star) target->push_back('*');
      star = c == '*';
      if (!star && c != 0) target->push_back(char(c));
      continue;
    }
    size_t at = 0;
    if (star) {
      if (buffered[0] == '/') {
        scan_skip(ctx, 1);
        break;
      }
      target->push_back('*');
      star = false;
    }
    bool closed = false;
    while (at < buffered.size()) {
      size_t next = buffered.find('*', at);
      append_source_bytes(target, buffered.substr(at, next - at));
      if (next == std::string_view::npos) {
        at = buffered.size();
        break;
      }
      if (next + 1 == buffered.size()) {
        star = true;
        at = buffered.size();
        break;
      }
      if (buffered[next + 1] == '/') {
        at = next + 2;
        closed = true;
        break;
      }
      target->push_back('*');
      at = next + 1;
    }
    scan_skip(ctx, at);
    if (closed) break;
  }
  return body;
}

void read_tag_word(ScanContext& ctx, std::string* word) {
  for (;;) {
    std::string_view buffered = scan_buffered(ctx);
    if (buffered.empty()) {
      int c = scan_input(ctx);
      if (c == kScanEof) return;
      if (c == ' ' || c == '\t' || c == '\n') {
        scan_unput(ctx, c);
        return;
      }
      word->push_back(char(c));
      continue;
    }
    size_t end = buffered.find_first_of(" \t\n");
    word->append(buffered.substr(0, end));
    if (end != std::string_view::npos) {
      scan_skip(ctx, end);
      return;
    }
    scan_skip(ctx, buffered.size());
  }
}

namespace {

// Skips the rest of a plain comment; `seen(text)` is called with each
// stretch consumed.
template <typename Seen>
void skip_comment_seeing(ScanContext& ctx, Seen seen) {
  // The first byte after the opener can only be the "*" of a "*/".
  int prev = scan_input(ctx);
  if (prev == kScanEof) return;
  seen(std::string_view(reinterpret_cast<const char*>(&prev), 1));
  for (;;) {
    std::string_view buffered = scan_buffered(ctx);
    if (buffered.empty()) {
      int c = scan_input(ctx);
      if (c == kScanEof) return;
      char byte = char(c);
      seen(std::string_view(&byte, 1));
      if (c == '/' && prev == '*') return;
      prev = c;
      continue;
    }
    if (prev == '*' && buffered[0] == '/') {
      scan_skip(ctx, 1);
      return;
    }
    for (size_t at = 1;; ++at) {
      at = buffered.find('/', at);
      if (at == std::string_view::npos) break;
      if (buffered[at - 1] == '*') {
        seen(buffered.substr(0, at + 1));
        scan_skip(ctx, at + 1);
        return;
      }
    }
    seen(buffered);
    prev = static_cast<unsigned char>(buffered.back());
    scan_skip(ctx, buffered.size());
  }
}

}  // namespace

void skip_comment(ScanContext& ctx) {
  skip_comment_seeing(ctx, [](std::string_view) {});
}

bool skip_comment_through(ScanContext& ctx, std::string_view bytes) {
  bool held = false;
  skip_comment_seeing(ctx, [&](std::string_view text) {
    held = held || text.find_first_of(bytes) != std::string_view::npos;
  });
  return held;
}

namespace {

// Where a member text stands, byte by byte.
class MemberText {
 public:
  explicit MemberText(bool in_enum) : in_enum_(in_enum) {}

  enum class Step { kTake, kTakeAndEnd, kEndBefore };

  // What the byte `c` does to the text.
  Step next(char c) {
    if (c == ';') return Step::kTakeAndEnd;
    if (in_comment_) {
      if (prev_ == '*' && c == '/') {
        in_comment_ = false;
        c = 0;  // this "/" opens nothing
      }
    } else if (prev_ == '/' && c == '*') {
      in_comment_ = true;
      c = 0;  // this "*" closes nothing
    } else if (c == '{') {
      ++depth_;
    } else if (c == '}') {
      if (depth_ == 0) return Step::kEndBefore;
      --depth_;
    } else if (c == ',' && in_enum_ && depth_ == 0) {
      return Step::kTakeAndEnd;
    }
    prev_ = c;
    return Step::kTake;
  }

  int depth() const { return depth_; }

 private:
  bool in_enum_;
  bool in_comment_ = false;
  char prev_ = 0;
  int depth_ = 0;
};

}  // namespace

int read_member_text(ScanContext& ctx, std::string* target, bool in_enum) {
  // Past the rules: braces here count only as the text's own, and a
  // comment is copied.
  MemberText text(in_enum);
  for (;;) {
    std::string_view buffered = scan_buffered(ctx);
    if (buffered.empty()) {
      int c = scan_input(ctx);
      if (c == kScanEof) return text.depth();
      MemberText::Step step = text.next(char(c));
      if (step == MemberText::Step::kEndBefore) {
        scan_unput(ctx, c);
        return text.depth();
      }
      if (c != 0) target->push_back(char(c));
      if (step == MemberText::Step::kTakeAndEnd) return text.depth();
      continue;
    }
    size_t n = 0;
    MemberText::Step step = MemberText::Step::kTake;
    while (n < buffered.size()) {
      step = text.next(buffered[n]);
      if (step == MemberText::Step::kEndBefore) break;
      ++n;
      if (step == MemberText::Step::kTakeAndEnd) break;
    }
    append_source_bytes(target, buffered.substr(0, n));
    scan_skip(ctx, n);
    if (step != MemberText::Step::kTake) return text.depth();
  }
}
