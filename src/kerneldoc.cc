// kerneldoc: reading kernel-doc comments, checking them against their
// declarations, and building their entries. The rules follow what the
// kernel's own tool accepts, so that a tree documented for it reads the
// same here: the first line's forms, the section names it knows, where a
// field's text ends, and the line each finding names.
#include "kerneldoc.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <forward_list>
#include <span>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "byte_search.h"
#include "declaration.h"

namespace {


std::string_view trim(std::string_view s) {
  while (!s.empty() && is_white(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_white(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view trim_left(std::string_view s) {
  while (!s.empty() && is_white(s.front())) s.remove_prefix(1);
  return s;
}

// Appends the words of `s` to `out`, one space between each two. Words
// already joined by single blanks, as most text is, go out as one piece.
#ifdef __SSE2__
// The white space bytes of `v`: blanks and 9 to 13.
__m128i white_bytes(__m128i v) {
  return _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                      _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(8)), _mm_cmplt_epi8(v, _mm_set1_epi8(14))));
}
#endif

// The first byte from `p` on that collapsing changes: white space other
// than a blank, or a blank before more white space; `end` when none. The
// byte before `end` is no white space.
const char* collapse_point(const char* p, const char* end) {
#ifdef __SSE2__
  // Each byte with the one after it, sixteen at a time.
  for (; end - p >= 17; p += 16) {
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    __m128i blank = _mm_cmpeq_epi8(here, _mm_set1_epi8(' '));
    __m128i white = white_bytes(here);
    __m128i changed = _mm_or_si128(_mm_andnot_si128(blank, white), _mm_and_si128(blank, white_bytes(next)));
    if (int bits = _mm_movemask_epi8(changed)) return p + __builtin_ctz(unsigned(bits));
  }
#endif
  while (p != end && (!is_white(*p) || (*p == ' ' && !is_white(p[1])))) ++p;
  return p;
}

void append_collapsed(std::string* out, std::string_view s) {
  s = trim(s);
  const char* p = s.data();
  const char* const end = p + s.size();
  while (p != end) {
    // Trimmed, `s` ends in a word: a blank's next byte is in it.
    const char* q = collapse_point(p, end);
    out->append(p, size_t(q - p));
    if (q == end) break;
    while (is_white(*q)) ++q;
    out->push_back(' ');
    p = q;
  }
}

std::string collapse_spaces(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  append_collapsed(&out, s);
  return out;
}

// A line with its tabs expanded to columns of eight, as the kernel's tool
// sees it: indentation counts in columns.
std::string expand_tabs(std::string_view line) {
  size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return std::string(line);
  std::string out;
  out.reserve(line.size() + 8);
  size_t at = 0;
  for (; tab != std::string_view::npos; tab = line.find('\t', at)) {
    out.append(line.substr(at, tab - at));
    out.append(8 - out.size() % 8, ' ');
    at = tab + 1;
  }
  out.append(line.substr(at));
  return out;
}

// A comment's lines, CR LF or LF, tabs expanded: a line without a tab is
// a view of the comment itself, one with tabs a view of its expansion.
struct CommentLines {
  std::vector<std::string_view> lines;
  // A list, whose strings stay where they are as it grows, and which holds
  // no room at all for a comment without tabs.
  std::forward_list<std::string> expanded;
};

// The first `most` lines of `comment` (all of them by default).
CommentLines comment_lines(std::string_view comment, size_t most = size_t(-1)) {
  CommentLines out;
  size_t count = most;
  if (count == size_t(-1)) count = count_byte(comment.data(), comment.data() + comment.size(), '\n') + 1;
  out.lines.reserve(count);
  for (size_t at = 0; at != std::string_view::npos && out.lines.size() < count;) {
    size_t nl = comment.find('\n', at);
    std::string_view line = comment.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = nl == std::string_view::npos ? nl : nl + 1;
    if (line.find('\t') != std::string_view::npos) {
      out.expanded.push_front(expand_tabs(line));
      line = out.expanded.front();
    }
    out.lines.push_back(line);
  }
  return out;
}

// Whether the first line of a comment is "/**" with only white space after.
bool opener_alone(const std::vector<std::string_view>& lines) {
  std::string_view first = lines[0];
  return lines.size() > 1 && first.starts_with("/**") && trim(first.substr(3)).empty();
}

// The text of a comment line past its leading "*" and one blank; false
// when the line has no leading "*".
bool line_content(std::string_view line, std::string_view* content) {
  line = trim_left(line);
  if (line.empty() || line[0] != '*') {
    *content = line;
    return false;
  }
  line.remove_prefix(1);
  if (!line.empty() && line[0] == ' ') line.remove_prefix(1);
  *content = line;
  return true;
}

// The first line of a comment read: what it documents.
struct NameLine {
  bool ok = false;
  std::string kind;
  std::string name;
  bool has_purpose = false;  // a "-" or ":" gave a summary, perhaps empty
  std::string purpose;
};

size_t word_end(std::string_view s, size_t at) {
  while (at < s.size() && is_ident_char(s[at])) ++at;
  return at;
}
size_t space_end(std::string_view s, size_t at) {
  while (at < s.size() && is_white(s[at])) ++at;
  return at;
}

// Whether s[at..] is an optional "(word)", blanks, then its end or a "-"
// or ":" and anything.
bool name_tail(std::string_view s, size_t at) {
  if (at < s.size() && s[at] == '(') {
    size_t close = word_end(s, at + 1);
    if (close < s.size() && s[close] == ')') at = close + 1;
  }
  at = space_end(s, at);
  return at == s.size() || s[at] == '-' || s[at] == ':';
}

// The length of a "type *" before a function's name ("int *"), or 0.
size_t pointer_type(std::string_view s) {
  size_t at = word_end(s, 0);
  if (at == 0) return 0;
  at = space_end(s, at);
  if (at == s.size() || s[at] != '*') return 0;
  return space_end(s, at + 1);
}

// "name", "name()", "name - summary", "type *name() - summary": the name.
bool function_name_simple(std::string_view s, size_t from, std::string* name) {
  size_t end = word_end(s, from);
  if (end == from || !name_tail(s, space_end(s, end))) return false;
  *name = std::string(s.substr(from, end - from));
  return true;
}

// Any words up to the last "-" or ":" of the line: the whole run is the
// name, as the kernel's tool takes it (and then finds no such function).
bool function_name_loose(std::string_view s, size_t from, std::string* name) {
  if (from >= s.size() || !is_ident_char(s[from])) return false;
  size_t last = s.size();
  while (last > 0 && s[last - 1] != '-' && s[last - 1] != ':') --last;
  if (last-- == 0 || last <= from) return false;
  *name = std::string(trim(s.substr(from, last - from)));
  return true;
}

// `with_purpose` false: only what it documents, as whether a comment is
// kernel-doc is asked of every comment.
NameLine read_name_line(std::string_view line, bool with_purpose = true) {
  NameLine out;
  size_t close = line.find("*/");
  if (close != std::string_view::npos) line = line.substr(0, close);
  std::string_view s = trim_left(line);
  if (s.empty() || s[0] != '*') return out;
  s = trim_left(s.substr(1));
  if (s.starts_with("DOC:")) {
    out.ok = true;
    out.kind = "doc";
    out.name = std::string(trim(s.substr(4)));
    if (out.name.empty()) out.name = "Introduction";
    return out;
  }
  if (s.empty() || !is_ident_char(s[0])) return out;

  // The words before an optional "()" and the summary; else the first word.
  size_t run = 0;
  while (run < s.size() && (is_ident_char(s[run]) || is_white(s[run]))) ++run;
  std::string_view identifier =
      name_tail(s, run) ? trim(s.substr(0, run)) : s.substr(0, word_end(s, 0));

  for (std::string_view type : {"struct", "union", "enum", "typedef"}) {
    if (identifier.starts_with(type) && (identifier.size() == type.size() || !is_ident_char(identifier[type.size()]))) {
      out.kind = std::string(type);
      std::string_view rest = trim_left(identifier.substr(type.size()));
      size_t end = 0;
      while (end < rest.size() && !is_white(rest[end])) ++end;
      out.name = std::string(rest.substr(0, end));
      out.ok = !out.name.empty() || out.kind == "enum";
      break;
    }
  }
  if (out.kind.empty()) {
    size_t ptr = pointer_type(s);
    std::string name;
    if ((ptr && function_name_simple(s, ptr, &name)) || function_name_simple(s, 0, &name) ||
        (ptr && function_name_loose(s, ptr, &name)) || function_name_loose(s, 0, &name)) {
      if (name.starts_with("define") && name.size() > 6 && is_white(name[6]))
        name = std::string(trim_left(std::string_view(name).substr(6)));
      out.kind = "function";
      out.name = name;
      out.ok = true;
    }
  }
  // Looked for byte by byte: find_first_of asks memchr of each byte.
  size_t mark = 0;
  while (mark < s.size() && s[mark] != '-' && s[mark] != ':') ++mark;
  if (mark < s.size() && with_purpose) {
    out.has_purpose = true;
    out.purpose = collapse_spaces(s.substr(mark + 1));
  }
  return out;
}

// A section header at the head of a body line: "@name:", "@...:",
// "Return:", "Returns:", "Context:", "Note:", "Notes:", "Example:",
// "Examples:", "Description:" (any case), but not a "word::" that opens a
// literal block.
struct Header {
  bool param = false;
  std::string name;  // a field's name, or the section's title
  std::string_view rest;  // the text after the colon, in the line read
};

bool read_header(std::string_view line, Header* header) {
  std::string_view s = trim_left(line);
  if (s.empty() || s[0] != '*') return false;
  s = trim_left(s.substr(1));
  size_t end;
  if (!s.empty() && s[0] == '@') {
    end = 1;
    while (end < s.size() && (is_ident_char(s[end]) || s[end] == '.')) ++end;
    if (end == 1) return false;
  } else {
    end = word_end(s, 0);
  }
  std::string_view word = s.substr(0, end);
  size_t colon = space_end(s, end);
  if (colon == s.size() || s[colon] != ':') return false;
  if (colon + 1 < s.size() && s[colon + 1] == ':') return false;
  header->rest = trim_left(s.substr(colon + 1));
  if (!word.empty() && word[0] == '@') {
    if (word == "@return") {
      header->param = false;
      header->name = "Return";
      return true;
    }
    header->param = true;
    header->name = word.substr(1);
    // "@args...:" names the macro's variadic parameter "args".
    if (header->name.size() > 3 && header->name.ends_with("...") &&
        is_ident_char(header->name[header->name.size() - 4]))
      header->name.resize(header->name.size() - 3);
    return true;
  }
  // The section names in any case: `word` against one in lower case.
  auto is = [word](std::string_view lower) {
    return word.size() == lower.size() &&
           std::equal(word.begin(), word.end(), lower.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  };
  header->param = false;
  if (is("description")) {
    header->name = "";
  } else if (is("context")) {
    header->name = "Context";
  } else if (is("return") || is("returns")) {
    header->name = "Return";
  } else if (is("note") || is("notes")) {
    header->name = is("note") ? "Note" : "Notes";
  } else if (is("example") || is("examples")) {
    header->name = is("example") ? "Example" : "Examples";
  } else {
    return false;
  }
  return true;
}

// The text a comment is read into before it is rendered.
struct RawPart {
  enum class Kind { kDescription, kField, kSection } kind = Kind::kDescription;
  std::string name;
  std::vector<std::string_view> lines;  // views of the comment's lines
  unsigned line = 0;
  bool has_text() const {
    return std::any_of(lines.begin(), lines.end(), [](std::string_view l) { return !trim(l).empty(); });
  }
};

size_t indent_of(std::string_view line) {
  size_t n = 0;
  while (n < line.size() && line[n] == ' ') ++n;
  return n;
}

bool blank(std::string_view line) { return trim(line).empty(); }

// A bullet list item's marker: "- " or "* " after the indentation.
bool bullet(std::string_view line) {
  std::string_view s = trim_left(line);
  return s.size() >= 2 && (s[0] == '-' || s[0] == '*') && s[1] == ' ';
}

void append_text(DocSpans* spans, std::string_view text) {
  if (text.empty()) return;
  if (!spans->empty() && spans->back().kind == DocSpan::Kind::kText) {
    spans->back().text.append(text);
    return;
  }
  spans->push_back({DocSpan::Kind::kText, std::string(text), ""});
}

// Where the next byte that may begin a span is, from `at`: one of ` % @ &,
// or the "(" of a "name()"; the end of `s` when there is none. With SSE2,
// sixteen bytes at a time.
size_t next_mark(std::string_view s, size_t at) {
  const char* const begin = s.data();
  const char* p = begin + at;
  const char* const end = begin + s.size();
#ifdef __SSE2__
  const __m128i tick = _mm_set1_epi8('`'), percent = _mm_set1_epi8('%'), at_sign = _mm_set1_epi8('@'),
                amp = _mm_set1_epi8('&'), paren = _mm_set1_epi8('(');
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tick), _mm_cmpeq_epi8(v, percent)),
                                 _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, at_sign), _mm_cmpeq_epi8(v, amp)),
                                              _mm_cmpeq_epi8(v, paren)));
    if (int bits = _mm_movemask_epi8(marks)) return size_t(p - begin) + size_t(__builtin_ctz(unsigned(bits)));
  }
#endif
  for (; p != end; ++p)
    if (*p == '`' || *p == '%' || *p == '@' || *p == '&' || *p == '(') break;
  return size_t(p - begin);
}

// The spans of `s`; when `whole` holds `s` and all of it is plain text, the
// one span takes over its string instead of a copy.
DocSpans spans_of(std::string_view s, std::string* whole) {
  DocSpans spans;
  size_t i = 0;
  // Plain text goes out as one span from `text_from` up to `i`, whenever
  // another span comes and at the end: what it holds lies side by side in
  // `s`.
  size_t text_from = 0;
  auto push = [&](DocSpan span, size_t next) {
    append_text(&spans, s.substr(text_from, i - text_from));
    spans.push_back(std::move(span));
    i = text_from = next;
  };
  auto word_before = [&](size_t at) { return at > 0 && is_ident_char(s[at - 1]); };
  auto followed_by = [&](size_t at, std::string_view what) { return s.substr(at).starts_with(what); };
  // Text between the marks is plain: a word in it is no span unless a "()"
  // follows it. No span ends in the middle of a word, so the words from
  // `i` on begin where they seem to.
  while ((i = next_mark(s, i)) < s.size()) {
    char c = s[i];
    if (c == '(') {
      size_t name = i;
      while (name > text_from && is_ident_char(s[name - 1])) --name;
      if (name < i && followed_by(i, "()")) {
        const size_t open = i;
        i = name;
        std::string word(s.substr(name, open - name));
        push({DocSpan::Kind::kRef, word + "()", word}, open + 2);
        continue;
      }
    } else if (c == '`' && followed_by(i, "``")) {
      size_t close = s.find("``", i + 2);
      if (close != std::string_view::npos && close > i + 2) {
        push({DocSpan::Kind::kCode, std::string(s.substr(i + 2, close - i - 2)), ""}, close + 2);
        continue;
      }
    } else if (c == '%' && i + 1 < s.size() && is_ident_char(s[i + 1])) {
      size_t end = i + 1;
      while (end < s.size() && (is_ident_char(s[end]) || s[end] == '-')) ++end;
      push({DocSpan::Kind::kCode, std::string(s.substr(i + 1, end - i - 1)), ""}, end);
      continue;
    } else if (c == '@' && !word_before(i)) {
      size_t end = word_end(s, i + 1);
      for (;;) {
        if (end + 1 < s.size() && s[end] == '.' && is_ident_char(s[end + 1])) {
          end = word_end(s, end + 1);
        } else if (end + 2 < s.size() && s[end] == '-' && s[end + 1] == '>' && is_ident_char(s[end + 2])) {
          end = word_end(s, end + 2);
        } else {
          break;
        }
      }
      if (followed_by(end, "...")) end += 3;
      if (end > i + 1) {
        std::string name(s.substr(i + 1, end - i - 1));
        if (followed_by(end, "()")) {
          name += "()";
          end += 2;
        }
        push({DocSpan::Kind::kCode, std::move(name), ""}, end);
        continue;
      }
    } else if (c == '&' && i + 1 < s.size() && is_ident_char(s[i + 1])) {
      size_t end = word_end(s, i + 1);
      std::string_view word = s.substr(i + 1, end - i - 1);
      if (word == "struct" || word == "union" || word == "enum" || word == "typedef") {
        size_t name_at = space_end(s, end);
        size_t name_end = word_end(s, name_at);
        if (name_at > end && name_end > name_at) {
          std::string target(s.substr(name_at, name_end - name_at));
          push({DocSpan::Kind::kRef, std::string(word) + " " + target, target}, name_end);
          continue;
        }
      }
      // &name, &name.member, &name->member, &name->member()
      size_t member = end;
      if (end + 1 < s.size() && s[end] == '.' && is_ident_char(s[end + 1])) {
        member = word_end(s, end + 1);
      } else if (end + 2 < s.size() && s[end] == '-' && s[end + 1] == '>' && is_ident_char(s[end + 2])) {
        member = word_end(s, end + 2);
      }
      if (member > end && followed_by(member, "()")) member += 2;
      push({DocSpan::Kind::kRef, std::string(s.substr(i + 1, member - i - 1)), std::string(word)}, member);
      continue;
    }
    // A mark that begins nothing is plain text.
    ++i;
  }
  if (whole && spans.empty() && text_from == 0 && !s.empty()) {
    spans.push_back({DocSpan::Kind::kText, std::move(*whole), ""});
    return spans;
  }
  append_text(&spans, s.substr(text_from, s.size() - text_from));
  return spans;
}

DocSpans spans_of(std::string&& whole) { return spans_of(whole, &whole); }

}  // namespace

DocSpans kerneldoc_spans(std::string_view s) { return spans_of(s, nullptr); }

DocText kerneldoc_render(std::span<const std::string_view> lines) {
  DocText blocks;
  size_t i = 0;
  auto paragraph_of = [&](size_t from, size_t to) {
    std::string text;
    size_t size = 0;
    for (size_t k = from; k < to; ++k) size += lines[k].size() + 1;
    text.reserve(size);
    for (size_t k = from; k < to; ++k) {
      std::string_view l = lines[k];
      if (!text.empty()) text.push_back(' ');
      append_collapsed(&text, l);
    }
    return text;
  };
  while (i < lines.size()) {
    if (blank(lines[i])) {
      ++i;
      continue;
    }
    if (bullet(lines[i])) {
      DocBlock list;
      list.kind = DocBlock::Kind::kBulletList;
      std::string item;
      auto end_item = [&] {
        if (!item.empty()) list.items.push_back(spans_of(std::move(item)));
        item.clear();
      };
      while (i < lines.size()) {
        if (blank(lines[i])) {
          size_t next = i;
          while (next < lines.size() && blank(lines[next])) ++next;
          if (next == lines.size() || !bullet(lines[next])) break;
          i = next;
          continue;
        }
        std::string_view l = trim(lines[i]);
        if (bullet(lines[i])) {
          end_item();
          // A marker with nothing after it, trimmed, is shorter than "- ".
          item = collapse_spaces(l.substr(std::min<size_t>(2, l.size())));
        } else {
          item += ' ';
          append_collapsed(&item, l);
        }
        ++i;
      }
      end_item();
      blocks.push_back(std::move(list));
      continue;
    }
    // The paragraph: lines[para..i).
    const size_t para = i;
    size_t para_indent = indent_of(lines[i]);
    while (i < lines.size() && !blank(lines[i])) {
      para_indent = std::min(para_indent, indent_of(lines[i]));
      ++i;
      // A line ending in "::" opens a literal block right away when the
      // next line is indented past the paragraph.
      if (trim(lines[i - 1]).ends_with("::") && i < lines.size() && !blank(lines[i]) &&
          indent_of(lines[i]) > para_indent)
        break;
    }
    std::string text = paragraph_of(para, i);
    bool literal = text.ends_with("::");
    if (literal) {
      // "text::" shows as "text:"; a "::" after a blank or alone goes.
      text.resize(text.size() - 2);
      if (text.empty() || is_white(text.back())) {
        text = std::string(trim(text));
      } else {
        text.push_back(':');
      }
    }
    if (!text.empty()) {
      DocBlock p;
      p.spans = spans_of(std::move(text));
      blocks.push_back(std::move(p));
    }
    if (!literal) continue;
    // The literal block: the lines indented past the paragraph, and the
    // blank lines among them.
    size_t end = i;
    size_t last = i;
    size_t common = std::string::npos;
    while (end < lines.size() && (blank(lines[end]) || indent_of(lines[end]) > para_indent)) {
      if (!blank(lines[end])) {
        common = std::min(common, indent_of(lines[end]));
        last = end + 1;
      }
      ++end;
    }
    if (last == i) continue;
    DocBlock code;
    code.kind = DocBlock::Kind::kCode;
    for (size_t k = i; k < last; ++k) {
      if (k > i) code.code.push_back('\n');
      std::string_view l = lines[k];
      while (!l.empty() && is_white(l.back())) l.remove_suffix(1);
      if (!l.empty()) code.code.append(l.substr(std::min(common, l.size())));
    }
    // Blank lines before the first code line are not part of it.
    size_t first = code.code.find_first_not_of('\n');
    code.code.erase(0, first);
    blocks.push_back(std::move(code));
    i = last;
  }
  return blocks;
}

bool kerneldoc_claims(std::string_view comment) {
  // Only the first two lines count.
  CommentLines head = comment_lines(comment, 2);
  return opener_alone(head.lines) && read_name_line(head.lines[1], false).ok;
}

KernelDocComment parse_kerneldoc(std::string_view comment, unsigned first_line) {
  KernelDocComment doc;
  CommentLines read = comment_lines(comment);
  std::vector<std::string_view>& lines = read.lines;
  doc.line = first_line;
  doc.end_line = first_line + unsigned(lines.size()) - 1;
  if (lines.size() < 2) return doc;
  NameLine head = read_name_line(lines[1]);
  if (!head.ok) return doc;
  doc.kind = std::move(head.kind);
  doc.name = std::move(head.name);

  // The body lines past the name line, the closer cut off: lines[2..body_end),
  // taken in place.
  size_t body_end = 2;
  for (size_t k = 2; k < lines.size(); ++k) {
    std::string_view l = lines[k];
    size_t close = l.find("*/");
    bool last = close != std::string_view::npos;
    if (last) l = l.substr(0, close);
    if (!last || !trim(l).empty()) lines[body_end++] = l;
    if (last) break;
  }
  // Whether the name line itself closed the comment.
  if (lines[1].find("*/") != std::string::npos) body_end = 2;
  const std::span<const std::string_view> body(lines.data() + 2, body_end - 2);

  if (doc.kind == "doc") {
    std::vector<std::string_view> text;
    text.reserve(body.size());
    for (std::string_view l : body) {
      std::string_view content;
      line_content(l, &content);
      text.emplace_back(content);
    }
    doc.description = kerneldoc_render(text);
    return doc;
  }

  std::string purpose = std::move(head.purpose);
  std::vector<std::string_view> description;
  RawPart part;
  part.line = first_line + 2;
  auto flush = [&] {
    switch (part.kind) {
      case RawPart::Kind::kDescription:
        if (part.has_text()) {
          if (!description.empty()) description.emplace_back();
          description.insert(description.end(), part.lines.begin(), part.lines.end());
        }
        break;
      case RawPart::Kind::kField:
        // A field with no text describes nothing.
        if (part.has_text()) doc.fields.push_back({std::move(part.name), "", kerneldoc_render(part.lines), part.line});
        break;
      case RawPart::Kind::kSection: {
        if (!part.has_text()) break;
        DocText text = kerneldoc_render(part.lines);
        auto same = std::find_if(doc.sections.begin(), doc.sections.end(),
                                 [&](const DocSection& s) { return s.title == part.name; });
        if (same == doc.sections.end()) {
          doc.sections.push_back({std::move(part.name), std::move(text)});
        } else {
          same->text.insert(same->text.end(), text.begin(), text.end());
        }
        break;
      }
    }
    // The next part reuses the room of this one's lines.
    part.kind = RawPart::Kind::kDescription;
    part.name.clear();
    part.lines.clear();
    part.line = 0;
  };

  enum class State { kPurpose, kBody, kAfterBlank } state = head.has_purpose ? State::kPurpose : State::kBody;
  for (size_t k = 0; k < body.size(); ++k) {
    std::string_view l = body[k];
    unsigned line = first_line + 2 + unsigned(k);
    std::string_view content;
    bool starred = line_content(l, &content);
    // After a blank line, text at the margin ends a field or section: it
    // is the description again. Indented text goes on with it.
    if (state == State::kAfterBlank && starred && !content.empty() && !is_white(content[0])) {
      flush();
      part.line = line;
      state = State::kBody;
    }
    Header header;
    if (read_header(l, &header)) {
      flush();
      part.kind = header.param ? RawPart::Kind::kField
                               : header.name.empty() ? RawPart::Kind::kDescription : RawPart::Kind::kSection;
      part.name = header.name;
      part.line = line;
      part.lines.push_back(header.rest);
      state = State::kBody;
      continue;
    }
    if (blank(content)) {
      if (part.kind == RawPart::Kind::kSection && part.name == "Context") {
        // A blank line ends a Context: section.
        flush();
        part.line = line;
        state = State::kBody;
      } else {
        state = part.kind == RawPart::Kind::kDescription ? State::kBody : State::kAfterBlank;
        part.lines.emplace_back();
      }
      continue;
    }
    if (state == State::kPurpose) {
      // The summary is kept collapsed: each line adds its own words, so a
      // long one costs its length, not its square.
      if (!trim(content).empty()) {
        if (!purpose.empty()) purpose += ' ';
        append_collapsed(&purpose, content);
      }
      continue;
    }
    part.lines.emplace_back(content);
  }
  flush();
  doc.summary = spans_of(std::move(purpose));
  doc.description = kerneldoc_render(description);
  return doc;
}

std::optional<DocField> parse_kerneldoc_member(std::string_view comment, unsigned first_line) {
  CommentLines read = comment_lines(comment);
  const std::vector<std::string_view>& lines = read.lines;
  std::string_view first = lines[0];
  if (!first.starts_with("/**")) return std::nullopt;
  if (lines.size() == 1) {
    // "/** @name: text */"
    std::string_view s = trim_left(first.substr(3));
    size_t close = s.rfind("*/");
    if (close == std::string_view::npos || !trim(s.substr(close + 2)).empty() || s.empty() || s[0] != '@')
      return std::nullopt;
    s = s.substr(0, close);
    size_t colon = s.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string name(trim(s.substr(1, colon - 1)));
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return is_ident_char(c) || c == '.'; }))
      return std::nullopt;
    std::string text(trim(s.substr(colon + 1)));
    if (text.empty()) return std::nullopt;
    const std::string_view line[] = {text};
    return DocField{name, "", kerneldoc_render(line), first_line};
  }
  if (!opener_alone(lines)) return std::nullopt;
  Header header;
  if (!read_header(lines[1], &header) || !header.param) {
    // "@return:" reads as a section elsewhere; here only a member counts.
    return std::nullopt;
  }
  std::vector<std::string_view> text{header.rest};
  for (size_t k = 2; k < lines.size(); ++k) {
    std::string_view l = lines[k];
    size_t close = l.find("*/");
    if (close != std::string_view::npos) l = l.substr(0, close);
    std::string_view content;
    line_content(l, &content);
    text.emplace_back(content);
    if (close != std::string_view::npos) break;
  }
  if (std::all_of(text.begin(), text.end(), [](std::string_view l) { return blank(l); })) return std::nullopt;
  return DocField{header.name, "", kerneldoc_render(text), first_line + 1};
}

bool kerneldoc_visibility_marker(std::string_view comment, bool* private_from_here) {
  if (!comment.starts_with("/*")) return false;
  std::string_view s = trim_left(comment.substr(2));
  std::string head;
  for (char c : s.substr(0, 7)) head.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  if (head.starts_with("private")) {
    if (s.size() < 8 || s[7] != ':') return false;
    *private_from_here = true;
    return true;
  }
  if (head.starts_with("public")) {
    if (s.size() < 7 || s[6] != ':') return false;
    *private_from_here = false;
    return true;
  }
  return false;
}

std::optional<DocWarning> kerneldoc_shape_warning(std::string_view comment, const std::string& file,
                                                  unsigned first_line) {
  CommentLines head = comment_lines(comment, 2);
  if (!opener_alone(head.lines) || read_name_line(head.lines[1], false).ok) return std::nullopt;
  return DocWarning{{file, first_line + 1},
                    "not-kernel-doc",
                    "comment opens with '/**' but its first line does not name an item as kernel-doc does"};
}

namespace {

bool function_like(const std::string& kind) { return kind == "function" || kind == "macro" || kind == "define"; }

// A function pointer (a variable or a member of an ops struct) or a
// function type's typedef: a declaration whose parameters a comment
// describes although it is no function.
bool pointer_with_params(const KdDecl& decl) {
  return (decl.kind == "typedef" || decl.kind == "variable") && !decl.params.empty();
}

// Whether a declaration of `decl_kind` can be what a comment of
// `doc_kind` documents.
bool kinds_fit(const std::string& doc_kind, const KdDecl& decl) {
  const std::string& decl_kind = decl.kind;
  // A function comment also documents a typedef of a function type or of
  // a pointer to one, and a function pointer.
  if (doc_kind == "function") return function_like(decl_kind) || pointer_with_params(decl);
  if (doc_kind == "struct" || doc_kind == "union")
    return decl_kind == "struct" || decl_kind == "union" || decl_kind == "typedef";
  if (doc_kind == "enum") return decl_kind == "enum" || decl_kind == "typedef";
  if (doc_kind == "typedef") return decl_kind == "typedef" || decl_kind == "struct" || decl_kind == "union" ||
                                    decl_kind == "enum";
  return false;
}

// A parameter's name as the comment names it: "args..." is "args", an
// array's size goes.
std::string_view param_key(std::string_view p) {
  size_t bracket = p.find('[');
  if (bracket != std::string_view::npos) p = p.substr(0, bracket);
  p = trim(p);
  if (p.size() > 3 && p.ends_with("...") && is_ident_char(p[p.size() - 4])) p.remove_suffix(3);
  return p;
}

// Names looked up by the check: sorted views of strings that outlive it,
// in place of a set of copies.
// A few names, as most lists are, are looked through in order, unsorted.
// A few names are kept in place, with no allocation.
class NameSet {
 public:
  explicit NameSet(size_t most) : in_place_(most <= kFew) {
    if (!in_place_) names_.reserve(most);
  }
  void add(std::string_view name) {
    if (in_place_ && count_ < kFew) {
      few_[count_++] = name;
      return;
    }
    if (in_place_) {
      names_.assign(few_.begin(), few_.begin() + long(count_));
      in_place_ = false;
    }
    names_.push_back(name);
  }
  void seal() {
    if (!in_place_ && names_.size() > kFew) std::sort(names_.begin(), names_.end());
  }
  bool contains(std::string_view name) const {
    if (in_place_) return std::find(few_.begin(), few_.begin() + long(count_), name) != few_.begin() + long(count_);
    if (names_.size() > kFew) return std::binary_search(names_.begin(), names_.end(), name);
    return std::find(names_.begin(), names_.end(), name) != names_.end();
  }

 private:
  static constexpr size_t kFew = 8;
  bool in_place_;
  size_t count_ = 0;
  std::array<std::string_view, kFew> few_;
  std::vector<std::string_view> names_;
};

bool variadic_param(std::string_view p) { return p.ends_with("..."); }

// A return type that gives nothing back: one ending in "void" or in
// "void" and one more word; "void *" gives a pointer.
bool void_return(std::string_view type) {
  type = trim(type);
  size_t end = type.size();
  size_t start = end;
  while (start > 0 && is_ident_char(type[start - 1])) --start;
  if (type.substr(start, end - start) == "void") return true;
  std::string_view before = trim(type.substr(0, start));
  return start < end && before.ends_with("void") &&
         (before.size() == 4 || !is_ident_char(before[before.size() - 5]));
}

std::string shown_kind(const std::string& kind) { return kind == "function" ? "" : kind + " "; }

}  // namespace

std::vector<DocWarning> kerneldoc_check(const KernelDocComment& doc, const KdDecl& decl, const std::string& file,
                                        const KdCheckOptions& options) {
  std::vector<DocWarning> out;
  if (doc.kind.empty() || doc.kind == "doc") return out;
  // The findings' place, copied into each finding only when there is one.
  unsigned at = decl.line ? decl.line : doc.end_line + 1;
  auto warn = [&](const char* cls, std::string text) { out.push_back({{file, at}, cls, std::move(text)}); };
  if (decl.kind.empty() || !kinds_fit(doc.kind, decl)) {
    if (doc.kind == "function" && decl.open_line) at = decl.open_line;
    const std::string shown = shown_kind(doc.kind) + doc.name;
    warn("declaration-missing",
         "no declaration of the " + doc.kind + " '" + shown + "' follows its kernel-doc comment");
    return out;
  }
  NameSet described(doc.fields.size());
  for (const DocField& f : doc.fields) described.add(f.name);
  described.seal();
  auto missing_params = [&] {
    for (const std::string& p : decl.params) {
      std::string_view key = param_key(p);
      // A variadic parameter reads as described even when it is not.
      if (key.empty() || key == "void" || key[0] == '#' || variadic_param(p) || described.contains(key)) continue;
      warn("param-missing", "parameter '" + std::string(key) + "' of '" + decl.name + "' is not described");
    }
  };
  if (doc.name != decl.name) {
    // A function's parameters are weighed before its name, as the
    // kernel's tool does: both findings come.
    if (function_like(decl.kind) || (decl.kind == "variable" && pointer_with_params(decl))) missing_params();
    warn("name-mismatch",
         "kernel-doc comment for '" + doc.name + "' is followed by the declaration of '" + decl.name + "'");
    return out;
  }
  if (function_like(decl.kind) || pointer_with_params(decl)) {
    missing_params();
    NameSet declared(decl.params.size() + 1);
    for (const std::string& p : decl.params) declared.add(param_key(p));
    if (decl.variadic) declared.add("...");
    declared.seal();
    // A typedef's parameters are not checked for excess descriptions, as
    // the kernel's tool does not.
    if (decl.kind != "typedef") {
      for (const DocField& f : doc.fields)
        if (!declared.contains(f.name))
          warn("param-excess",
               "parameter '" + f.name + "' is described but '" + decl.name + "' has none of that name");
    }
    if (options.return_section && decl.kind == "function" && !decl.return_type.empty() &&
        !void_return(decl.return_type)) {
      bool has_return = std::any_of(doc.sections.begin(), doc.sections.end(),
                                    [](const DocSection& s) { return s.title == "Return"; });
      if (!has_return)
        warn("return-missing", "'" + decl.name + "' returns a value but its comment has no Return: section");
    }
    return out;
  }
  auto owner = [&] { return shown_kind(decl.kind == "typedef" ? doc.kind : decl.kind) + decl.name; };
  for (const std::string& m : decl.members) {
    // Nested members ("outer.inner") need no text of their own.
    if (m.find('.') != std::string::npos || described.contains(m)) continue;
    warn("member-missing", "member '" + m + "' of '" + owner() + "' is not described");
  }
  // Excess member texts are reported for enums only: a struct's nested
  // members are named in many ways the kernel's tool also accepts.
  if (decl.kind == "enum" || doc.kind == "enum") {
    NameSet declared(decl.members.size());
    for (const std::string& m : decl.members) declared.add(m);
    declared.seal();
    for (const DocField& f : doc.fields)
      if (!declared.contains(f.name))
        warn("member-excess", "member '" + f.name + "' is described but '" + owner() + "' has none of that name");
  }
  return out;
}

DocEntry kerneldoc_entry(KernelDocComment doc, KdDecl decl, SourcePos pos) {
  DocEntry e;
  e.form = "kernel-doc";
  e.pos = std::move(pos);
  e.summary = std::move(doc.summary);
  e.description = std::move(doc.description);
  e.sections = std::move(doc.sections);
  if (doc.kind == "doc") {
    e.kind = "doc";
    e.name = doc.name;
    e.title = doc.name;
    return e;
  }
  bool fits = !decl.kind.empty() && kinds_fit(doc.kind, decl) && decl.name == doc.name;
  // A function comment documents a function or a macro, as declared; a
  // function type's typedef is a typedef; a "struct" comment over a union
  // documents the union.
  e.kind = doc.kind;
  if (fits && (function_like(decl.kind) || (doc.kind == "function" && decl.kind == "typedef"))) e.kind = decl.kind;
  if (fits && (doc.kind == "struct" || doc.kind == "union") && (decl.kind == "struct" || decl.kind == "union"))
    e.kind = decl.kind;
  e.name = doc.name;
  e.decl = std::move(decl.text);
  // The first field of each name: looked through in order when there are
  // a few, by sorted lookup when more, so that a long list costs its length.
  // Its text moves into the first item it describes; an item of the same
  // name after that one gets a copy of that one's. The names are viewed
  // where they stay.
  struct Described {
    std::string_view name;
    DocField* field;
    size_t taken = size_t(-1);  // the index in `into` of the item that took it
  };
  constexpr size_t kFew = 8;
  std::vector<Described> fields;
  fields.reserve(doc.fields.size());
  for (DocField& f : doc.fields) fields.push_back({f.name, &f});
  auto by_name = [](const Described& a, const Described& b) { return a.name < b.name; };
  // Stable: of equal names, the first written comes first.
  if (fields.size() > kFew) std::stable_sort(fields.begin(), fields.end(), by_name);
  auto find = [&](std::string_view key) -> Described* {
    if (fields.size() <= kFew) {
      for (Described& d : fields)
        if (d.name == key) return &d;
      return nullptr;
    }
    auto at = std::lower_bound(fields.begin(), fields.end(), Described{key, nullptr}, by_name);
    return at != fields.end() && at->name == key ? &*at : nullptr;
  };
  // Appends to `into` the item `name` with the text of the field `key`.
  auto add = [&](std::vector<DocField>* into, std::string name, std::string_view key) {
    DocField f{std::move(name), "", {}, 0};
    if (Described* found = find(key)) {
      Described& d = *found;
      const DocField& from = d.taken == size_t(-1) ? *d.field : (*into)[d.taken];
      f.direction = from.direction;
      f.line = from.line;
      if (d.taken == size_t(-1)) {
        f.text = std::move(d.field->text);
        d.taken = into->size();
      } else {
        f.text = from.text;
      }
    }
    into->push_back(std::move(f));
  };
  if (fits && (function_like(decl.kind) || pointer_with_params(decl))) {
    for (const std::string& p : decl.params) {
      std::string_view key = param_key(p);
      if (key.empty() || key == "void") continue;
      add(&e.params, std::string(key), key);
    }
    if (decl.variadic && std::none_of(decl.params.begin(), decl.params.end(), variadic_param))
      add(&e.params, "...", "...");
    return e;
  }
  if (fits && (decl.kind == "enum" || doc.kind == "enum")) {
    for (const std::string& m : decl.members) add(&e.members, m, m);
    return e;
  }
  if (doc.kind == "function") {
    e.params = std::move(doc.fields);
  } else {
    e.members = std::move(doc.fields);
  }
  return e;
}
