// comment_reader: comment bodies, tag words, plain comments and member
// texts, read past the scanner's match. Each routine works through the
// bytes the scanner has buffered a stretch at a time, and reads on byte by
// byte only where the buffer is empty.
#include "comment_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "byte_search.h"
#include "declaration.h"
#include "scanner.h"

namespace {

// The index of the first byte of `text` in `stops`, or its size.
size_t first_of(const ByteSet& stops, std::string_view text) {
  return size_t(stops.find(text.data(), text.data() + text.size()) - text.data());
}

// Moves past the buffered bytes up to the first of `stops`.
void skip_text(ScanContext& ctx, const ByteSet& stops) {
  std::string_view buffered = scan_buffered(ctx);
  if (!buffered.empty()) scan_skip(ctx, first_of(stops, buffered));
}

}  // namespace

void skip_function_text(ScanContext& ctx) {
  static const ByteSet kStops("/{}");
  skip_text(ctx, kStops);
}

void skip_define_text(ScanContext& ctx) {
  static const ByteSet kStops("\\/\n");
  skip_text(ctx, kStops);
}

namespace {

// How much of `text` skip_plain_text passes over: up to its first "\n",
// "/", "{", "}" or "typedef" (near the end, up to a "t" that may begin
// one), less the blanks that stand right before a newline, a "typedef" or
// the end: a rule may begin at each of them.
size_t plain_text_length(std::string_view text) {
  static const ByteSet kStops("\n/{}t");
  constexpr std::string_view kKeyword = "typedef";
  size_t stop = 0;
  for (;; ++stop) {
    stop += first_of(kStops, text.substr(stop));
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

namespace {

constexpr size_t kNone = std::string_view::npos;

// Whether the "/" at `at` opens no comment: the byte after it is there and
// is no "*".
bool opens_nothing(std::string_view text, size_t at) {
  return at + 1 < text.size() && text[at + 1] != '*';
}

// The newline that ends the line from `at`, read between declarations,
// when no rule but those that drop bytes can begin inside it (no comment
// opener, brace, "typedef" or zero byte); else none. A rule may begin at
// its last blanks, but only with its newline: what the next line begins
// with tells what it matches.
size_t plain_line_end(std::string_view text, size_t at) {
  static const ByteSet kStops("\n/{}t\0");
  constexpr std::string_view kKeyword = "typedef";
  for (;; ++at) {
    at += first_of(kStops, text.substr(at));
    if (at == text.size()) return kNone;
    char c = text[at];
    if (c == '\n') return at;
    if (c == '/' && opens_nothing(text, at)) continue;
    if (c == 't' && text.size() - at >= kKeyword.size() &&
        text.compare(at, kKeyword.size(), kKeyword) != 0)
      continue;
    return kNone;
  }
}

// Where the name of a "#define NAME" begins, in the line from `at` that
// begins with "#": the head the define rule matches. kNone when the line
// holds no such head; 0 when the text ends before that can be told.
size_t define_name_start(std::string_view text, size_t at) {
  constexpr std::string_view kDefine = "define";
  size_t n = at + 1;
  while (n < text.size() && is_blank(text[n])) ++n;
  if (text.size() - n < kDefine.size() + 1) return 0;
  if (text.compare(n, kDefine.size(), kDefine) != 0) return kNone;
  n += kDefine.size();
  if (!is_blank(text[n])) return kNone;
  while (n < text.size() && is_blank(text[n])) ++n;
  if (n == text.size()) return 0;
  return is_ident_start(text[n]) ? n : kNone;
}

// The newline that ends a #define line whose name begins at `name`, when
// no parameter list follows the name and the line holds no backslash,
// comment opener or zero byte; else none.
size_t define_line_end(std::string_view text, size_t name) {
  static const ByteSet kStops("\n/\\\0(");
  for (size_t at = name + 1;; ++at) {
    at += first_of(kStops, text.substr(at));
    if (at == text.size()) return kNone;
    char c = text[at];
    if (c == '\n') return at;
    if (c == '/' && opens_nothing(text, at)) continue;
    if (c == '(') {
      // A parameter list when the name runs up to it.
      size_t k = at;
      while (k > name && is_ident_char(text[k - 1])) --k;
      if (k > name) continue;
    }
    return kNone;
  }
}

}  // namespace

size_t define_run_length(std::string_view text) {
  // `at` is the start of a line read between declarations, after a newline
  // that a rule took; `run` the end of the last such line break.
  size_t run = 0;
  for (size_t at = 0;;) {
    size_t end = plain_line_end(text, at);
    if (end == kNone || end + 1 == text.size()) return run;
    // At the newline that ends it, the next line's first bytes decide.
    size_t next = end + 1;
    char c = text[next];
    if (c == '#') {
      size_t name = define_name_start(text, next);
      if (name == 0) return run;
      if (name != kNone) {
        // The define rule takes the newline and the name; the rest of
        // the line is dropped, and its newline taken by itself.
        size_t line_end = define_line_end(text, name);
        if (line_end == kNone) return run;
        at = run = line_end + 1;
        continue;
      }
      // Another preprocessor line: the newline is dropped by itself.
    } else if (c == '/' || c == ' ' || c == '\t' || c == '\n') {
      // A line comment, or blank lines and an indented line before a "#"
      // or a line comment: no rule that begins at the newline gets past
      // the first other byte, so the newline is dropped by itself.
      size_t first = next;
      while (first < text.size() && (is_blank(text[first]) || text[first] == '\n')) ++first;
      if (first == text.size()) return run;
      if (text[first] != '#' && !(text[first] == '/' && opens_nothing(text, first))) return run;
    } else {
      return run;
    }
    at = run = next;
  }
}

void skip_define_run(ScanContext& ctx) {
  if (!ctx.run_tags.contains("define")) return;
  std::string_view buffered = scan_buffered(ctx);
  if (!buffered.empty()) scan_skip(ctx, define_run_length(buffered));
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
