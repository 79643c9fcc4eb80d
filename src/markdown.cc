// markdown: C-header Markdown into documentation values.
#include "markdown.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <vector>

#include "byte_search.h"
#include "declaration.h"

namespace {

// The punctuation a backslash makes plain text of.
constexpr std::string_view kEscapable = "\\`*_{}[]()#+-.!<>&$%@\"'|~=:;,/?^";

// The bytes of is_ident_char(), as a table for the scans.
constexpr auto kIdentByte = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  return table;
}();

bool ident_byte(char c) { return kIdentByte[static_cast<unsigned char>(c)]; }

// The bytes that end a run of other bytes: those that may open an inline
// form and a NUL, or a letter.
constexpr auto kEndsOther = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : std::string_view("\\@`*_[#:")) table[c] = true;
  table[0] = true;
  for (int c = 0; c < 256; ++c)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) table[c] = true;
  return table;
}();

// Whether "()" stands at `text[at]`.
bool call_after(std::string_view text, size_t at) {
  return at + 1 < text.size() && text[at] == '(' && text[at + 1] == ')';
}

size_t ident_end(std::string_view text, size_t at) {
  while (at < text.size() && ident_byte(text[at])) ++at;
  return at;
}

// The closers of emphasis and strong runs in one text, found in one pass:
// a closer of `mark` (one or two bytes) is a mark after a byte that is not
// white space, followed by no word byte and no further mark byte. A code
// span hides what it holds, so which closers a search from an opener sees
// depends on how the backticks after the opener pair up: those with an even
// count of backticks between the opener and them. Each search is a binary
// search, so a text of many openers without closers costs no square.
class Closers {
 public:
  explicit Closers(std::string_view text) : text_(text) {
    size_t ticks = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '`') {
        ticks_.push_back(i);
        ++ticks;
        continue;
      }
      if (text[i] != '*' && text[i] != '_') continue;  // what every mark opens with
      for (size_t m = 0; m < std::size(kMarks); ++m) {
        std::string_view mark = kMarks[m];
        if (i == 0 || i + mark.size() > text.size() || text.compare(i, mark.size(), mark) != 0) continue;
        if (is_white(text[i - 1])) continue;
        size_t after = i + mark.size();
        if (after < text.size() && (is_ident_char(text[after]) || text[after] == mark[0])) continue;
        at_[m][ticks % 2].push_back(i);
      }
    }
  }

  // The closer of `mark` for an opener whose text begins past `from`; npos
  // when there is none.
  size_t find(size_t from, std::string_view mark) const {
    size_t m = 0;
    while (m < std::size(kMarks) && kMarks[m] != mark) ++m;
    if (m == std::size(kMarks)) return std::string_view::npos;
    // The backticks up to `from`, and whether one after it is left alone:
    // a search that meets it ends there.
    const size_t before = size_t(std::upper_bound(ticks_.begin(), ticks_.end(), from) - ticks_.begin());
    const size_t stop = (ticks_.size() - before) % 2 ? ticks_.back() : text_.size();
    const std::vector<size_t>& at = at_[m][before % 2];
    auto found = std::upper_bound(at.begin(), at.end(), from);
    if (found == at.end() || *found >= stop) return std::string_view::npos;
    return *found;
  }

 private:
  static constexpr std::string_view kMarks[] = {"*", "**", "_", "__"};
  std::string_view text_;
  std::vector<size_t> ticks_;
  // For each mark, its closers after an even and after an odd count of
  // backticks.
  std::vector<size_t> at_[std::size(kMarks)][2];
};

// The first `c` at or after `from` in a text, remembered: the searches of
// one text come with growing starts, so each byte is looked at about once.
class NextOf {
 public:
  NextOf(std::string_view text, char c) : text_(text), c_(c) {}
  size_t find(size_t from) {
    if (!(from >= searched_ && from <= found_)) {
      searched_ = from;
      found_ = text_.find(c_, from);
    }
    return found_;
  }

 private:
  std::string_view text_;
  char c_;
  size_t searched_ = std::string_view::npos;
  size_t found_ = 0;
};

struct Line {
  size_t indent = 0;  // in columns, a tab to the next multiple of four
  std::string_view text;  // past the indentation
};

Line split_indent(std::string_view line) {
  Line l;
  size_t i = 0;
  for (; i < line.size() && (line[i] == ' ' || line[i] == '\t'); ++i)
    l.indent = line[i] == '\t' ? (l.indent / 4 + 1) * 4 : l.indent + 1;
  l.text = line.substr(i);
  while (!l.text.empty() && is_white(l.text.back())) l.text.remove_suffix(1);
  return l;
}

// A list item's marker at the start of `text`: its kind and the length of
// the marker with the blank after it; 0 when the line opens no item.
size_t item_marker(std::string_view text, DocBlock::Kind* kind, bool* starts_at_one) {
  *starts_at_one = false;
  auto blank_after = [&](size_t n) {
    return n == text.size() || text[n] == ' ' || text[n] == '\t';
  };
  if (text.size() >= 2 && text[0] == '-' && text[1] == '#' && blank_after(2)) {
    *kind = DocBlock::Kind::kNumberedList;
    *starts_at_one = true;
    return text.size() > 2 ? 3 : 2;
  }
  if (!text.empty() && (text[0] == '-' || text[0] == '*' || text[0] == '+') && text.size() > 1 &&
      blank_after(1)) {
    *kind = DocBlock::Kind::kBulletList;
    return 2;
  }
  size_t n = 0;
  while (n < text.size() && n < 9 && text[n] >= '0' && text[n] <= '9') ++n;
  if (n > 0 && n + 1 < text.size() && (text[n] == '.' || text[n] == ')') && blank_after(n + 1)) {
    *kind = DocBlock::Kind::kNumberedList;
    *starts_at_one = text.substr(0, n) == "1";
    return n + 2;
  }
  return 0;
}

// A fence line: its byte and length, or 0.
size_t fence(std::string_view text, char* mark) {
  if (text.empty() || (text[0] != '`' && text[0] != '~')) return 0;
  size_t n = 0;
  while (n < text.size() && text[n] == text[0]) ++n;
  if (n < 3) return 0;
  if (text[0] == '`' && text.find('`', n) != std::string_view::npos) return 0;
  *mark = text[0];
  return n;
}

// The bytes that a plain run stops at: those that may open an inline form
// (a command, an escape, code, emphasis, a link, a reference), which end
// it, and "(", which may close the name of a reference "name()", found by
// memchr. A NUL byte needs no stop: it opens nothing and is no part of a
// word, so the run it is in reads the same with or without a stop there.
const ByteSet kOpensInline("\\@`*_[#:");

// The first byte of a set at or after a place in one text, remembered: the
// searches of one text come with growing starts, so each byte is looked at
// about once.
class NextIn {
 public:
  NextIn(std::string_view text, const ByteSet& set) : text_(text), set_(set) {}
  size_t find(size_t from) {
    if (!(from >= searched_ && from <= found_)) {
      searched_ = from;
      found_ = set_.find(text_.data() + from, text_.data() + text_.size()) - text_.data();
    }
    return found_;
  }

 private:
  std::string_view text_;
  const ByteSet& set_;
  size_t searched_ = std::string_view::npos;
  size_t found_ = 0;
};

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The spans of one text as they are read: plain text gathers in `run` and
// goes out as one span before the next span of another kind, or at the
// end. Pieces that follow each other in the text being read gather as a
// view of it, copied to `run` only when a piece from elsewhere joins them.
class SpanWriter {
 public:
  SpanWriter(DocSpans* out, std::string* run) : out_(out), run_(run) {}
  void text(std::string_view t) {
    if (t.empty()) return;
    if (!run_->empty()) {
      run_->append(t);
    } else if (view_.empty()) {
      view_ = t;
    } else if (t.data() == view_.data() + view_.size()) {
      view_ = std::string_view(view_.data(), view_.size() + t.size());
    } else {
      run_->assign(view_);
      run_->append(t);
      view_ = {};
    }
  }
  void span(DocSpan s) {
    flush();
    out_->push_back(std::move(s));
  }
  void flush() {
    if (!view_.empty()) {
      append_text(out_, view_);
      view_ = {};
    } else if (!run_->empty()) {
      append_text(out_, *run_);
      run_->clear();
    }
  }

 private:
  DocSpans* out_;
  std::string* run_;
  std::string_view view_;
};

void add_word_text(std::string* text, std::string_view words) {
  if (words.empty()) return;
  if (!text->empty()) *text += ' ';
  *text += words;
}

}  // namespace

void append_text(DocSpans* out, std::string_view text) {
  if (text.empty()) return;
  if (!out->empty() && out->back().kind == DocSpan::Kind::kText)
    out->back().text += text;
  else
    out->emplace_back().text = std::string(text);  // a default span is plain text
}

void append_spans(DocSpans* out, const DocSpans& spans) {
  for (const DocSpan& s : spans) {
    if (s.kind == DocSpan::Kind::kText)
      append_text(out, s.text);
    else
      out->push_back(s);
  }
}

void append_spans(DocSpans* out, DocSpans&& spans) {
  if (out->empty()) {
    // The spans become the list, joined in place as the copy joins them:
    // no empty plain run, none right after another.
    *out = std::move(spans);
    DocSpans& list = *out;
    size_t kept = 0;
    for (size_t n = 0; n < list.size(); ++n) {
      const bool text = list[n].kind == DocSpan::Kind::kText;
      if (text && list[n].text.empty()) continue;
      if (text && kept > 0 && list[kept - 1].kind == DocSpan::Kind::kText) {
        list[kept - 1].text += list[n].text;
        continue;
      }
      if (kept != n) list[kept] = std::move(list[n]);
      ++kept;
    }
    list.resize(kept);
    return;
  }
  for (DocSpan& s : spans) {
    if (s.kind == DocSpan::Kind::kText)
      append_text(out, s.text);
    else
      out->push_back(std::move(s));
  }
}

namespace {

// The spans of `text` into `result`, through `scratch`.
void inline_spans(std::string_view text, InlineCommand command, MarkdownBuffers* scratch, DocSpans* result) {
  NextIn next_opener(text, kOpensInline);
  NextOf next_call(text, '(');
  if (std::min(next_opener.find(0), next_call.find(0)) >= text.size()) {
    // No byte of it opens anything: one plain run.
    result->clear();
    if (text.empty()) return;
    result->reserve(1);
    result->emplace_back().text = std::string(text);  // a default span is plain text
    return;
  }
  SpanWriter out(&scratch->spans, &scratch->run);
  size_t i = 0;
  std::optional<Closers> closers;
  NextOf next_bracket(text, ']'), next_paren(text, ')');
  auto word_before = [&](size_t at) { return at > 0 && ident_byte(text[at - 1]); };
  // Where the run of identifier bytes before `at` begins. The stops of the
  // plain runs come in order, and the last "_" one remembers its run, so
  // that each byte is looked at about once.
  size_t last_stop = std::string_view::npos, last_start = 0;
  auto word_start = [&](size_t at) {
    size_t k = at;
    while (k > 0 && ident_byte(text[k - 1])) {
      if (k - 1 == last_stop) {
        k = last_start;
        break;
      }
      --k;
    }
    if (text[at] == '_') {
      last_stop = at;
      last_start = k;
    }
    return k;
  };
  while (i < text.size()) {
    // Plain text goes out as a run at once: bytes that open nothing, and
    // words (a letter and the identifier bytes after it, from this run's
    // start on) but for a name that "()" follows. A byte that may open
    // something ends the run, but for a "_" inside a word, as does the
    // name of a "name()"; the cases below read it.
    size_t plain = i;
    while (true) {
      plain = std::min(next_opener.find(plain), next_call.find(plain));
      if (plain >= text.size()) break;
      char stop = text[plain];
      if (stop != '(' && stop != '_') break;
      if (stop == '(' && !call_after(text, plain)) {
        ++plain;
        continue;
      }
      size_t word = word_start(plain);
      bool in_word = word < plain && word >= i && is_letter(text[word]);
      if (stop == '_') {
        if (!in_word) break;
        // The rest of the word holds no stop but its own "_"s.
        plain = ident_end(text, plain);
        continue;
      }
      if (in_word) {
        plain = word;
        break;
      }
      ++plain;
    }
    if (plain > i) {
      out.text(text.substr(i, plain - i));
      i = plain;
      continue;
    }
    char c = text[i];
    if ((c == '\\' || c == '@') && i + 1 < text.size()) {
      char n = text[i + 1];
      if (command && !word_before(i) && (is_ident_start(n) || n == '{' || n == '}')) {
        out.flush();
        size_t took = command(text, i, &scratch->spans);
        if (took > 0) {
          i += took;
          continue;
        }
      }
      if (c == '\\' && kEscapable.find(n) != std::string_view::npos) {
        // "\::" is Doxygen's escape of the scope operator.
        size_t len = (n == ':' && i + 2 < text.size() && text[i + 2] == ':') ? 2 : 1;
        out.text(text.substr(i + 1, len));
        i += 1 + len;
        continue;
      }
      out.text(text.substr(i, 1));
      ++i;
      continue;
    }
    if (c == '`') {
      size_t run = 1;
      while (i + run < text.size() && text[i + run] == '`') ++run;
      std::string_view marks = text.substr(i, run);
      size_t close = text.find(marks, i + run);
      while (close != std::string_view::npos && close + run < text.size() && text[close + run] == '`')
        close = text.find(marks, close + run + 1);
      if (close == std::string_view::npos) {
        out.text(marks);
        i += run;
        continue;
      }
      std::string_view code = text.substr(i + run, close - i - run);
      if (code.size() >= 2 && code.front() == ' ' && code.back() == ' ') code = code.substr(1, code.size() - 2);
      out.span({DocSpan::Kind::kCode, std::string(code), ""});
      i = close + run;
      continue;
    }
    if ((c == '*' || c == '_') && !word_before(i)) {
      bool strong = i + 1 < text.size() && text[i + 1] == c;
      std::string_view mark = text.substr(i, strong ? 2 : 1);
      size_t start = i + mark.size();
      if (start < text.size() && !is_white(text[start]) && text[start] != c) {
        if (!closers) closers.emplace(text);
        size_t close = closers->find(start - 1, mark);
        if (close != std::string_view::npos) {
          out.span({strong ? DocSpan::Kind::kStrong : DocSpan::Kind::kEmphasis,
                         std::string(text.substr(start, close - start)), ""});
          i = close + mark.size();
          continue;
        }
      }
      out.text(mark);
      i += mark.size();
      continue;
    }
    if (c == '[') {
      size_t close = next_bracket.find(i + 1);
      if (close != std::string_view::npos && close + 1 < text.size() && text[close + 1] == '(') {
        size_t end = next_paren.find(close + 2);
        std::string_view url = end == std::string_view::npos ? "" : text.substr(close + 2, end - close - 2);
        if (end != std::string_view::npos && !url.empty() &&
            url.find_first_of(" \t\n") == std::string_view::npos) {
          out.span({DocSpan::Kind::kLink, std::string(text.substr(i + 1, close - i - 1)),
                         std::string(url)});
          i = end + 1;
          continue;
        }
      }
      out.text(text.substr(i, 1));
      ++i;
      continue;
    }
    if ((c == '#' || (c == ':' && i + 1 < text.size() && text[i + 1] == ':')) && !word_before(i) &&
        (i == 0 || (text[i - 1] != ':' && text[i - 1] != '#'))) {
      size_t start = i + (c == '#' ? 1 : 2);
      if (start < text.size() && is_ident_start(text[start])) {
        size_t end = ident_end(text, start);
        std::string name(text.substr(start, end - start));
        out.span({DocSpan::Kind::kRef, name, name});
        i = end;
        continue;
      }
      out.text(text.substr(i, start - i));
      i = start;
      continue;
    }
    if (is_ident_start(c) && !word_before(i)) {
      size_t end = ident_end(text, i);
      if (call_after(text, end)) {
        out.span({DocSpan::Kind::kRef, std::string(text.substr(i, end + 2 - i)),
                       std::string(text.substr(i, end - i))});
        i = end + 2;
      } else {
        out.text(text.substr(i, end - i));
        i = end;
      }
      continue;
    }
    size_t j = i + 1;
    while (j < text.size() && !kEndsOther[static_cast<unsigned char>(text[j])]) ++j;
    out.text(text.substr(i, j - i));
    i = j;
  }
  out.flush();
  result->assign(std::make_move_iterator(scratch->spans.begin()), std::make_move_iterator(scratch->spans.end()));
  scratch->spans.clear();
}

}  // namespace

DocSpans markdown_inline(std::string_view text, InlineCommand command) {
  MarkdownBuffers scratch;
  DocSpans out;
  inline_spans(text, command, &scratch, &out);
  return out;
}

DocText markdown_blocks(std::span<const std::string_view> lines, InlineCommand command,
                        MarkdownBuffers* buffers) {
  DocText blocks;
  markdown_append_blocks(lines, command, buffers, &blocks);
  return blocks;
}

void markdown_append_blocks(std::span<const std::string_view> lines, InlineCommand command,
                            MarkdownBuffers* buffers, DocText* out) {
  if (!buffers) {
    MarkdownBuffers own;
    markdown_append_blocks(lines, command, &own, out);
    return;
  }
  MarkdownBuffers& scratch = *buffers;
  DocText& blocks = *out;
  std::string& para = scratch.para;  // the open paragraph's words
  std::string& item = scratch.item;  // the open list item's words
  para.clear();
  item.clear();
  bool in_list = false;
  size_t item_indent = 0;  // where the open item's text begins
  bool blank_before = false;

  auto close_para = [&] {
    if (para.empty()) return;
    inline_spans(para, command, &scratch, &blocks.emplace_back().spans);  // a block is a paragraph until told
    para.clear();
  };
  auto close_item = [&] {
    if (!in_list) return;
    inline_spans(item, command, &scratch, &blocks.back().items.emplace_back());
    item.clear();
  };
  auto close_list = [&] {
    close_item();
    in_list = false;
  };

  for (size_t i = 0; i < lines.size(); ++i) {
    Line l = split_indent(lines[i]);
    if (l.text.empty()) {
      close_para();
      blank_before = true;
      continue;
    }
    char mark;
    size_t fence_len = fence(l.text, &mark);
    if (fence_len > 0) {
      close_para();
      close_list();
      std::string code;
      size_t j = i + 1;
      for (; j < lines.size(); ++j) {
        Line c = split_indent(lines[j]);
        char m2;
        size_t n2 = fence(c.text, &m2);
        if (n2 >= fence_len && m2 == mark && c.text.find_first_not_of(mark) == std::string_view::npos) break;
        std::string_view raw = lines[j];
        size_t cut = 0;
        while (cut < raw.size() && cut < l.indent && (raw[cut] == ' ' || raw[cut] == '\t')) ++cut;
        code.append(raw.substr(cut));
        code += '\n';
      }
      blocks.push_back({DocBlock::Kind::kCode, {}, {}, code});
      i = j;
      blank_before = false;
      continue;
    }
    DocBlock::Kind kind;
    bool at_one;
    size_t marker = item_marker(l.text, &kind, &at_one);
    bool nested = in_list && l.indent >= item_indent;
    if (marker > 0 && (in_list || para.empty() || kind == DocBlock::Kind::kBulletList || at_one)) {
      close_para();
      if (in_list && (blocks.back().kind == kind || nested)) {
        close_item();
      } else {
        close_list();
        blocks.push_back({kind, {}, {}, ""});
        in_list = true;
      }
      item_indent = l.indent + marker;
      std::string_view first = l.text.substr(marker);
      while (!first.empty() && is_white(first.front())) first.remove_prefix(1);
      add_word_text(&item, first);
      blank_before = false;
      continue;
    }
    if (in_list && (l.indent >= item_indent || (!blank_before && l.indent > 0) ||
                    (!blank_before && para.empty()))) {
      add_word_text(&item, l.text);
      blank_before = false;
      continue;
    }
    close_list();
    add_word_text(&para, l.text);
    blank_before = false;
  }
  close_para();
  close_list();
}
