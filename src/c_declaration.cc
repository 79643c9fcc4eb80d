// c_declaration: the declaration after a documentation comment, read from
// C tokens. The shape decides, not a list of known macros: a function's
// name is the identifier before the parameter list that has a result type
// before it, so that export and calling-convention macros and annotations
// fall into the result type or the attributes.
#include "c_declaration.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "byte_search.h"

namespace {

// Bounds against hostile input: a declaration of more tokens or a body of
// more bytes is not read.
constexpr size_t kMaxTokens = 1 << 21;
constexpr size_t kMaxBody = 64u << 20;
constexpr size_t kNpos = size_t(-1);
// The bytes that can matter in a body that is skipped; the rest is passed
// over sixteen bytes at a time.
const ByteSet kBodyStops("{}\"'/#");

struct Tok {
  enum Kind : unsigned char { kIdent, kNumber, kString, kPunct, kDoc, kPrivate, kPublic, kDirective, kEnd };
  Kind kind = kEnd;
  bool space_before = false;  // white space, a comment or a line before it
  char punct = 0;             // a punctuator of one byte: that byte
  size_t b = 0, e = 0;
  unsigned line = 0;
  size_t comment = 0;  // kDoc: index into the comment list
};

constexpr auto kIdentByte = [] {
  std::array<bool, 256> ident{};
  for (int c = 0; c < 256; ++c)
    ident[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '$' || c >= 0x80;
  return ident;
}();

bool ident_byte(unsigned char c) { return kIdentByte[c]; }

bool white_byte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Reads C tokens from an offset on, counting lines. Plain comments and, on
// request, preprocessor lines are skipped; documentation comments (found
// earlier) come as kDoc tokens, "private:" and "public:" marker comments as
// their own kinds.
class Lexer {
 public:
  Lexer(std::string_view text, size_t from, const std::vector<FoundComment>& comments)
      : t_(text), cs_(comments) {
    // Count lines from the last comment that begins before `from`.
    auto it = std::upper_bound(comments.begin(), comments.end(), from,
                               [](size_t at, const FoundComment& c) { return at < c.begin; });
    size_t base = 0;
    if (it != comments.begin()) {
      --it;
      base = it->begin;
      line_ = it->line;
    }
    from = std::min(from, text.size());
    base = std::min(base, from);
    line_ += unsigned(count_byte(t_.data() + base, t_.data() + from, '\n'));
    p_ = from;
    next_doc_ = size_t(it - comments.begin());
  }

  bool directives = true;  // report preprocessor lines as kDirective
  std::vector<std::pair<size_t, size_t>> comment_ranges;

  size_t pos() const { return p_; }
  unsigned line() const { return line_; }
  std::string_view text() const { return t_; }

  Tok next() {
    Tok tok;
    next(&tok);
    return tok;
  }

  // The next token, written into `*out` where it is kept: a token made
  // aside and copied there costs a stall for each, as the copy reads in
  // wide pieces what was just written in narrow ones.
  void next(Tok* out) {
    bool space = false;
    for (;;) {
      skip_white(&space);
      if (p_ >= t_.size()) {
        *out = Tok{Tok::kEnd, space, 0, p_, p_, line_, 0};
        return;
      }
      char c = t_[p_];
      if (c == '/' && p_ + 1 < t_.size() && (t_[p_ + 1] == '*' || t_[p_ + 1] == '/')) {
        size_t doc = doc_at(p_);
        size_t b = p_;
        if (doc != kNpos) {
          *out = Tok{Tok::kDoc, space, 0, b, cs_[doc].end, line_, doc};
          advance(cs_[doc].end);
          comment_ranges.emplace_back(b, p_);
          return;
        }
        Tok::Kind marker = skip_plain_comment();
        comment_ranges.emplace_back(b, p_);
        space = true;
        if (marker != Tok::kEnd) {
          *out = Tok{marker, true, 0, b, p_, line_, 0};
          return;
        }
        continue;
      }
      if (c == '#') {
        size_t b = p_;
        unsigned line = line_;
        if (directives) {
          *out = Tok{Tok::kDirective, space, 0, b, b + 1, line, 0};
          return;
        }
        skip_directive();
        space = true;
        continue;
      }
      Tok::Kind kind = Tok::kPunct;
      const size_t b = p_;
      size_t e = p_ + 1;
      unsigned char u = static_cast<unsigned char>(c);
      if (c >= '0' && c <= '9') {
        kind = Tok::kNumber;
        while (e < t_.size() && (ident_byte(static_cast<unsigned char>(t_[e])) || t_[e] == '.')) ++e;
      } else if (ident_byte(u)) {
        kind = Tok::kIdent;
        while (e < t_.size() && ident_byte(static_cast<unsigned char>(t_[e]))) ++e;
      } else if (c == '"' || c == '\'') {
        kind = Tok::kString;
        while (e < t_.size() && t_[e] != c && t_[e] != '\n') {
          if (t_[e] == '\\' && e + 1 < t_.size()) ++e;
          ++e;
        }
        if (e < t_.size() && t_[e] == c) ++e;
      } else if (c == '.' && t_.substr(p_, 3) == "...") {
        e = p_ + 3;
      }
      const char punct = kind == Tok::kPunct && e == b + 1 ? c : 0;
      *out = Tok{kind, space, punct, b, e, line_, 0};
      advance(e);
      return;
    }
  }

  // Past the rest of a preprocessor line, continuations and comments in it
  // included.
  void skip_directive() {
    while (p_ < t_.size()) {
      char c = t_[p_];
      if (c == '\n') return;
      if (c == '\\' && p_ + 1 < t_.size()) {
        advance(p_ + 2);
      } else if (c == '/' && p_ + 1 < t_.size() && t_[p_ + 1] == '*') {
        size_t doc = doc_at(p_);
        if (doc != kNpos) advance(cs_[doc].end);
        else skip_plain_comment();
      } else if (c == '/' && p_ + 1 < t_.size() && t_[p_ + 1] == '/') {
        size_t nl = t_.find('\n', p_);
        advance(nl == std::string_view::npos ? t_.size() : nl);
      } else {
        advance(p_ + 1);
      }
    }
  }

  // Whether only blanks lie between the body's byte `i` and a line end
  // inside the body before it.
  bool first_on_line(size_t i) const {
    size_t j = i;
    while (j > p_ && (t_[j - 1] == ' ' || t_[j - 1] == '\t')) --j;
    return j > p_ && t_[j - 1] == '\n';
  }

  // Past a body of braces whose "{" was the last token: the offset past
  // its "}", or the end of the text when the body does not close. Of the
  // branches of a conditional ("#if" ... "#else" ... "#endif") the braces
  // of the last count, so that branches that each open a brace close once.
  size_t skip_body() {
    long depth = 1;
    std::vector<long> conditionals;
    size_t limit = std::min(t_.size(), p_ + kMaxBody);
    size_t i = p_;
    for (; i < limit; ++i) {
      i = size_t(kBodyStops.find(t_.data() + i, t_.data() + limit) - t_.data());
      if (i == limit) break;
      char c = t_[i];
      if (c == '{') {
        ++depth;
      } else if (c == '}') {
        if (--depth == 0) return i + 1;
      } else if (c == '"' || c == '\'') {
        for (++i; i < limit && t_[i] != c && t_[i] != '\n'; ++i)
          if (t_[i] == '\\') ++i;
        if (i < limit && t_[i] == '\n') --i;
      } else if (c == '/' && i + 1 < limit && t_[i + 1] == '*') {
        size_t close = t_.find("*/", i + 2);
        if (close == std::string_view::npos) break;
        i = close + 1;
      } else if (c == '/' && i + 1 < limit && t_[i + 1] == '/') {
        size_t nl = t_.find('\n', i);
        if (nl == std::string_view::npos) break;
        i = nl - 1;
      } else if (c == '#' && first_on_line(i)) {
        size_t w = i + 1;
        while (w < limit && (t_[w] == ' ' || t_[w] == '\t')) ++w;
        std::string_view d = t_.substr(w, 5);
        if (d.starts_with("if")) conditionals.push_back(depth);
        else if (!conditionals.empty() && (d.starts_with("el"))) depth = conditionals.back();
        else if (!conditionals.empty() && d.starts_with("endif")) conditionals.pop_back();
      }
    }
    return std::min(i, t_.size());
  }

 private:
  void advance(size_t to) {
    to = std::min(to, t_.size());
    line_ += unsigned(std::count(t_.begin() + p_, t_.begin() + to, '\n'));
    p_ = to;
  }

  void skip_white(bool* space) {
    while (p_ < t_.size()) {
      char c = t_[p_];
      if (c == '\n') {
        ++line_;
      } else if (c == '\\' && p_ + 1 < t_.size() && (t_[p_ + 1] == '\n' || t_[p_ + 1] == '\r')) {
        // a continued line outside a directive
      } else if (!white_byte(c)) {
        return;
      }
      *space = true;
      ++p_;
    }
  }

  // The documentation comment that covers offset `at`, or kNpos.
  size_t doc_at(size_t at) {
    while (next_doc_ < cs_.size() && cs_[next_doc_].end <= at) ++next_doc_;
    if (next_doc_ < cs_.size() && cs_[next_doc_].begin <= at) return next_doc_;
    return kNpos;
  }

  // Past a plain comment at p_; a "private:" or "public:" marker comment
  // gives its kind, any other kEnd.
  Tok::Kind skip_plain_comment() {
    size_t b = p_;
    size_t close;
    if (t_[p_ + 1] == '*') {
      close = t_.find("*/", p_ + 2);
      close = close == std::string_view::npos ? t_.size() : close + 2;
    } else {
      close = t_.find('\n', p_);
      if (close == std::string_view::npos) close = t_.size();
    }
    advance(close);
    size_t i = b + 2;
    while (i < close && (t_[i] == '*' || t_[i] == '!' || white_byte(t_[i]))) ++i;
    std::string_view body = t_.substr(i, close - i);
    if (body.starts_with("private:")) return Tok::kPrivate;
    if (body.starts_with("public:")) return Tok::kPublic;
    return Tok::kEnd;
  }

  std::string_view t_;
  const std::vector<FoundComment>& cs_;
  size_t p_ = 0;
  unsigned line_ = 1;
  size_t next_doc_ = 0;
};

// --- words -----------------------------------------------------------------

bool one_of(std::string_view w, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), w) != words.end();
}

bool storage_word(std::string_view w) {
  return one_of(w, {"static", "extern", "inline", "__inline", "__inline__", "register", "auto",
                    "typedef", "_Thread_local", "thread_local", "__thread"});
}

// Words whose parenthesised argument is never a parameter list.
bool attribute_word(std::string_view w) {
  return one_of(w, {"__attribute__", "__attribute", "__declspec", "_Alignas", "alignas", "asm",
                    "__asm__", "__asm", "__typeof__", "__typeof", "typeof", "_Static_assert",
                    "static_assert", "sizeof", "_Pragma", "__pragma", "_Alignof", "__alignof__"});
}

bool type_word(std::string_view w) {
  return one_of(w, {"void", "char", "short", "int", "long", "float", "double", "signed", "unsigned",
                    "_Bool", "bool", "_Complex", "const", "volatile", "restrict", "__restrict",
                    "__restrict__", "__const", "struct", "union", "enum"}) ||
         storage_word(w);
}

bool tag_word(std::string_view w) { return w == "struct" || w == "union" || w == "enum"; }

// An all-capitals word of two bytes or more: an export or calling-convention
// macro when the result type has other words.
bool capital_word(std::string_view w) {
  bool letter = false;
  for (char c : w) {
    if (c >= 'A' && c <= 'Z') letter = true;
    else if (!(c >= '0' && c <= '9') && c != '_') return false;
  }
  return letter && w.size() >= 2;
}

// --- the parser ------------------------------------------------------------

struct Parser {
  std::string_view t;
  std::vector<Tok> toks;        // the declaration's tokens, comments included
  std::vector<size_t> partner;  // the index of the bracket that matches, or kNpos
  CDecl* decl = nullptr;
  const std::vector<FoundComment>* comments = nullptr;  // the file's, for kDoc tokens
  std::vector<size_t> pending;  // comments for the next field
  std::vector<size_t> open_brackets;  // match_brackets' own, kept for its next call
  bool hidden = false;

  std::string_view word(size_t i) const { return t.substr(toks[i].b, toks[i].e - toks[i].b); }
  bool is(size_t i, char c) const { return i < toks.size() && toks[i].punct == c; }
  bool ident(size_t i) const { return i < toks.size() && toks[i].kind == Tok::kIdent; }
  bool real(size_t i) const { return toks[i].kind <= Tok::kPunct; }
  bool opener(size_t i) const { return is(i, '(') || is(i, '[') || is(i, '{'); }
  // The next real token at or after i, below `end`.
  size_t next_real(size_t i, size_t end) const {
    while (i < end && !real(i)) ++i;
    return i;
  }

  void match_brackets() {
    partner.assign(toks.size(), kNpos);
    std::vector<size_t>& stack = open_brackets;
    stack.clear();
    for (size_t i = 0; i < toks.size(); ++i) {
      if (opener(i)) {
        stack.push_back(i);
      } else if (is(i, ')') || is(i, ']') || is(i, '}')) {
        if (!stack.empty()) {
          partner[stack.back()] = i;
          partner[i] = stack.back();
          stack.pop_back();
        }
      }
    }
  }
  // Past the group that opens at i (or past i itself).
  size_t skip(size_t i) const { return opener(i) && partner[i] != kNpos ? partner[i] + 1 : i + 1; }

  // The tokens of [b, e) joined, white space folded, comments dropped.
  std::string fold(size_t b, size_t e) const {
    // Measured first, so that the text is made in one piece of its size.
    size_t size = 0;
    for (size_t i = b; i < e; ++i)
      if (real(i)) size += (size && toks[i].space_before) + (toks[i].e - toks[i].b);
    std::string out;
    out.reserve(size);
    for (size_t i = b; i < e; ++i) {
      if (!real(i)) continue;
      if (!out.empty() && toks[i].space_before) out += ' ';
      out += word(i);
    }
    return out;
  }

  // --- declarators -----------------------------------------------------

  // The name token of the declarator in [b, e): the identifier of a
  // "(*name)" group before a parameter list or an array, or else the last
  // identifier before an array, bit-field or initialiser that is no type
  // word and no macro call; kNpos when there is none. *params gets the
  // parameter group of a function pointer.
  size_t declarator_name(size_t b, size_t e, size_t* params = nullptr) const {
    for (size_t i = b; i < e; i = skip(i)) {
      if (!is(i, '(') || partner[i] == kNpos || partner[i] >= e) continue;
      size_t after = next_real(partner[i] + 1, e);
      if (!(is(after, '(') || is(after, '['))) continue;
      // "(*name)", or a macro that makes the pointer: "GIT_CALLBACK(name)"
      bool star = false;
      for (size_t j = i + 1; j < partner[i]; j = skip(j)) star |= is(j, '*') || is(j, '^');
      size_t before = i;
      while (before > b && !real(before - 1)) --before;
      bool macro = before > b && ident(before - 1) && !attribute_word(word(before - 1));
      if (!star && !macro) continue;
      if (params && is(after, '(')) *params = after;
      size_t inner = declarator_name(i + 1, partner[i], nullptr);
      if (inner != kNpos) return inner;
    }
    size_t last = kNpos;
    for (size_t i = b; i < e; i = skip(i)) {
      if (is(i, '[') || is(i, ':') || is(i, '=')) break;
      if (!ident(i)) continue;
      size_t after = next_real(i + 1, e);
      if (is(after, '(')) continue;  // a macro call or attribute
      std::string_view w = word(i);
      if (type_word(w)) {
        last = kNpos;
        continue;
      }
      size_t before = i;
      while (before > b && !real(before - 1)) --before;
      if (before > b && ident(before - 1) && tag_word(word(before - 1))) continue;
      last = i;
    }
    return last;
  }

  // The top-level commas of [b, e) split it into ranges.
  std::vector<std::pair<size_t, size_t>> split(size_t b, size_t e, char sep) const {
    std::vector<std::pair<size_t, size_t>> out;
    size_t s = b;
    for (size_t i = b; i < e; i = skip(i)) {
      if (is(i, sep)) {
        out.emplace_back(s, i);
        s = i + 1;
      }
    }
    out.emplace_back(s, e);
    return out;
  }

  // --- fields and their comments ---------------------------------------

  // Comments of the range [b, e) at its top level: before its first token
  // they are a trailing comment of the field before, or the next field's;
  // after it, the range's own, given to *own.
  void take_comments(std::vector<CField>* fields, size_t b, size_t e, std::vector<size_t>* own) {
    bool started = false;
    for (size_t i = b; i < e; i = skip(i)) {
      Tok::Kind k = toks[i].kind;
      if (k == Tok::kPrivate) hidden = true;
      if (k == Tok::kPublic) hidden = false;
      if (k != Tok::kDoc) {
        started |= real(i);
        continue;
      }
      size_t c = toks[i].comment;
      if (started) {
        own->push_back(c);
      } else if ((*comments)[c].trailing && !fields->empty()) {
        fields->back().comments.push_back(c);
      } else {
        pending.push_back(c);
      }
    }
  }

  CField& add_field(std::vector<CField>* fields, std::string name, std::string text, unsigned line,
                    std::vector<size_t>* own) {
    CField f;
    f.name = std::move(name);
    f.text = std::move(text);
    f.line = line;
    f.hidden = hidden;
    f.comments = std::move(pending);
    pending.clear();
    f.comments.insert(f.comments.end(), own->begin(), own->end());
    own->clear();
    fields->push_back(std::move(f));
    return fields->back();
  }

  // The parameters of the group that opens at g; with `bare_names`, an
  // identifier alone is a name (the arguments of a declaring macro), else a
  // type.
  void read_params(size_t g, std::vector<CField>* out, bool bare_names = false) {
    if (partner[g] == kNpos) return;
    auto ranges = split(g + 1, partner[g], ',');
    for (auto [b, e] : ranges) {
      std::vector<size_t> own;
      take_comments(out, b, e, &own);
      size_t first = next_real(b, e);
      if (first == e) {
        if (!own.empty() && !out->empty()) append(&out->back().comments, own);
        continue;
      }
      if (ranges.size() == 1 && next_real(first + 1, e) == e && word(first) == "void") break;
      std::string name;
      if (word(first) == "...") {
        name = "...";
      } else if (bare_names && ident(first) && next_real(first + 1, e) == e) {
        name = word(first);
      } else if (next_real(first + 1, e) != e) {
        size_t n = declarator_name(b, e);
        if (n != kNpos) name = word(n);
      }
      add_field(out, name, fold(b, e), toks[first].line, &own);
    }
  }

  static void append(std::vector<size_t>* to, const std::vector<size_t>& from) {
    to->insert(to->end(), from.begin(), from.end());
  }

  // True when the "{" at i opens a struct, union or enum body: only words
  // and attribute groups lie between it and the tag word before it.
  size_t tag_word_before(size_t b, size_t i) const {
    int words = 0;
    while (i > b) {
      --i;
      if (!real(i)) continue;
      if (is(i, ')')) {
        // an attribute: "__attribute__((packed))"
        if (partner[i] == kNpos) return kNpos;
        i = partner[i];
        size_t w = i;
        while (w > b && !real(w - 1)) --w;
        if (w == b || !ident(w - 1)) return kNpos;
        std::string_view a = word(w - 1);
        if (!attribute_word(a)) return kNpos;
        i = w - 1;
        continue;
      }
      if (ident(i)) {
        if (tag_word(word(i))) return i;
        if (++words > 2) return kNpos;
        continue;
      }
      if (is(i, ':')) continue;  // an enum's base type
      return kNpos;
    }
    return kNpos;
  }

  // The name of the declarator after a body that ends before a, up to e.
  std::string name_after_body(size_t a, size_t e) const {
    auto ranges = split(a, e, ',');
    size_t n = declarator_name(ranges[0].first, ranges[0].second);
    return n == kNpos ? std::string() : std::string(word(n));
  }

  // The members of the body [b, e), names after `prefix`.
  void read_members(size_t b, size_t e, const std::string& prefix, bool enumerators) {
    std::vector<CField>* out = &decl->members;
    for (auto [s, f] : split(b, e, enumerators ? ',' : ';')) {
      std::vector<size_t> own;
      take_comments(out, s, f, &own);
      size_t first = next_real(s, f);
      if (first == f) {
        if (!own.empty() && !out->empty()) append(&out->back().comments, own);
        continue;
      }
      if (enumerators) {
        if (ident(first)) add_field(out, prefix + std::string(word(first)), fold(s, f), toks[first].line, &own);
        continue;
      }
      // A nested struct or union (or enum).
      size_t brace = kNpos;
      for (size_t i = s; i < f; i = skip(i))
        if (is(i, '{')) {
          brace = i;
          break;
        }
      if (brace != kNpos && partner[brace] != kNpos && partner[brace] < f) {
        size_t kw = tag_word_before(s, brace);
        if (kw == kNpos) continue;
        std::string name = name_after_body(partner[brace] + 1, f);
        std::string inner = prefix;
        if (!name.empty()) {
          std::string head = fold(s, brace + 1) + " ... " + fold(partner[brace], f);
          add_field(out, prefix + name, head, toks[first].line, &own);
          inner += name + ".";
        }
        read_members(brace + 1, partner[brace], inner, word(kw) == "enum");
        continue;
      }
      // "MACRO(name, ...)" alone: a member named by its first argument.
      if (ident(first) && is(next_real(first + 1, f), '(')) {
        size_t g = next_real(first + 1, f);
        if (partner[g] != kNpos && next_real(partner[g] + 1, f) == f) {
          size_t arg = next_real(g + 1, partner[g]);
          if (ident(arg))
            add_field(out, prefix + std::string(word(arg)), fold(s, f), toks[first].line, &own);
          continue;
        }
      }
      auto ranges = split(s, f, ',');
      size_t base_end = kNpos;
      for (size_t k = 0; k < ranges.size(); ++k) {
        auto [db, de] = ranges[k];
        size_t n = declarator_name(db, de);
        if (n == kNpos) continue;
        std::string text;
        if (k == 0) {
          text = fold(db, de);
          base_end = n;
          while (base_end > db && (is(base_end - 1, '*') || is(base_end - 1, '(') || !real(base_end - 1)))
            --base_end;
        } else {
          text = (base_end != kNpos ? fold(s, base_end) + " " : std::string()) + fold(db, de);
        }
        add_field(out, prefix + std::string(word(n)), text, toks[n].line, &own);
      }
      if (!own.empty() && !out->empty()) append(&out->back().comments, own);
    }
    if (!pending.empty() && !out->empty()) {
      append(&out->back().comments, pending);
      pending.clear();
    }
  }

  // The source of [b, e) as written, less comments, CRs, trailing blanks
  // and the lines that held only a comment.
  std::string as_written(size_t b, size_t e, const std::vector<std::pair<size_t, size_t>>& comments) const {
    std::string raw;
    size_t at = b;
    for (auto [cb, ce] : comments) {
      if (ce <= at || cb >= e) continue;
      if (cb > at) raw.append(t.substr(at, cb - at));
      at = std::max(at, ce);
    }
    if (at < e) raw.append(t.substr(at, e - at));
    std::string out;
    size_t i = 0;
    while (i <= raw.size()) {
      size_t nl = raw.find('\n', i);
      if (nl == std::string::npos) nl = raw.size();
      std::string_view line(raw.data() + i, nl - i);
      while (!line.empty() && white_byte(line.back())) line.remove_suffix(1);
      bool blank = line.find_first_not_of(" \t\f\v") == std::string_view::npos;
      if (!blank) {
        if (!out.empty()) out += '\n';
        out.append(line);
      }
      i = nl + 1;
    }
    return out;
  }

  // A function's result type: the words before its name less storage
  // classes and attributes, an export macro's argument for the macro, and
  // without all-capitals words when other words remain.
  std::string result_type(size_t b, size_t e) const {
    std::vector<size_t> kept;
    for (size_t i = b; i < e; i = skip(i)) {
      if (!real(i)) continue;
      if (ident(i)) {
        std::string_view w = word(i);
        size_t after = next_real(i + 1, e);
        bool call = is(after, '(') && partner[after] != kNpos && partner[after] < e;
        if (call) {
          if (!attribute_word(w) && !numbers_only(after)) {
            for (size_t j = after + 1; j < partner[after]; ++j)
              if (real(j)) kept.push_back(j);
          }
          i = after;  // skip() steps over the group
          continue;
        }
        if (storage_word(w)) continue;
      }
      kept.push_back(i);
    }
    bool other = false;
    for (size_t k : kept)
      if (ident(k) && !capital_word(word(k))) other = true;
    std::string out;
    size_t prev = kNpos;
    for (size_t k : kept) {
      if (other && ident(k) && capital_word(word(k))) continue;
      if (!out.empty()) {
        bool wordy = ident(k) || toks[k].kind == Tok::kNumber;
        bool prev_wordy = ident(prev) || toks[prev].kind == Tok::kNumber;
        if (toks[k].space_before || (prev + 1 != k && wordy && prev_wordy) || (prev + 1 != k && is(k, '*')))
          out += ' ';
      }
      out += word(k);
      prev = k;
    }
    return out;
  }

  bool numbers_only(size_t g) const {
    for (size_t j = g + 1; j < partner[g]; ++j)
      if (real(j) && toks[j].kind != Tok::kNumber && !is(j, ',') && toks[j].kind != Tok::kString)
        return false;
    return true;
  }

};

// --- #define -----------------------------------------------------------------

// A #define whose "#" is at `hash`; kNone for any other directive.
CDecl read_define(std::string_view t, size_t hash, unsigned line) {
  CDecl d;
  size_t i = hash + 1;
  auto blanks = [&] {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  };
  blanks();
  if (t.substr(i, 6) != "define" || (i + 6 < t.size() && ident_byte(static_cast<unsigned char>(t[i + 6]))))
    return d;
  i += 6;
  blanks();
  size_t nb = i;
  while (i < t.size() && ident_byte(static_cast<unsigned char>(t[i]))) ++i;
  if (i == nb) return d;
  d.name = std::string(t.substr(nb, i - nb));
  d.line = line;
  // The logical line: continuations joined, comments dropped.
  std::string rest;
  bool params = i < t.size() && t[i] == '(';
  size_t j = i;
  while (j < t.size() && t[j] != '\n') {
    char c = t[j];
    if (c == '\\' && j + 1 < t.size() && (t[j + 1] == '\n' || t[j + 1] == '\r')) {
      j += t[j + 1] == '\r' && j + 2 < t.size() && t[j + 2] == '\n' ? 3 : 2;
      rest += ' ';
      continue;
    }
    if (c == '/' && j + 1 < t.size() && t[j + 1] == '*') {
      size_t close = t.find("*/", j + 2);
      j = close == std::string_view::npos ? t.size() : close + 2;
      rest += ' ';
      continue;
    }
    if (c == '/' && j + 1 < t.size() && t[j + 1] == '/') {
      while (j < t.size() && t[j] != '\n') ++j;
      break;
    }
    if (c == '"' || c == '\'') {
      size_t s = j++;
      while (j < t.size() && t[j] != c && t[j] != '\n') j += t[j] == '\\' ? 2 : 1;
      if (j < t.size() && t[j] == c) ++j;
      j = std::min(j, t.size());
      rest.append(t.substr(s, j - s));
      continue;
    }
    rest += c == '\r' || c == '\t' ? ' ' : c;
    ++j;
  }
  d.end = j < t.size() ? j + 1 : j;
  auto folded = [](std::string_view s) {
    std::string out;
    for (char c : s) {
      if (white_byte(c)) {
        if (!out.empty() && out.back() != ' ') out += ' ';
      } else {
        out += c;
      }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  };
  if (params) {
    size_t close = rest.find(')');
    if (close == std::string::npos) return CDecl();
    d.kind = CDecl::Kind::kMacro;
    std::string_view list(rest.data() + 1, close - 1);
    std::vector<std::string> names;
    size_t s = 0;
    std::string joined;
    while (s <= list.size()) {
      size_t comma = list.find(',', s);
      if (comma == std::string_view::npos) comma = list.size();
      std::string p = folded(list.substr(s, comma - s));
      if (!p.empty()) {
        CField f;
        f.text = p;
        f.name = p == "..." ? p : p.ends_with("...") ? folded(p.substr(0, p.size() - 3)) : p;
        f.line = line;
        if (!joined.empty()) joined += ", ";
        joined += p;
        d.params.push_back(std::move(f));
      }
      s = comma + 1;
    }
    d.text = "#define " + d.name + "(" + joined + ")";
  } else {
    d.kind = CDecl::Kind::kDefine;
    std::string value = folded(rest);
    d.text = "#define " + d.name + (value.empty() ? "" : " " + value);
  }
  return d;
}

// The rooms a reading fills and drops again: the tokens, their brackets'
// partners and the comments seen. Kept per thread from one declaration to
// the next, so that a reading costs no allocation for them once they have
// grown to the size of most declarations.
struct Rooms {
  std::vector<Tok> toks;
  std::vector<size_t> partner;
  std::vector<size_t> open_brackets;
  std::vector<std::pair<size_t, size_t>> comment_ranges;
};

// Lends a thread's rooms to a parser and its lexer for one reading, empty,
// and takes them back when it ends; a reading inside another (none today)
// would get rooms of its own.
class LentRooms {
 public:
  LentRooms(Parser* ps, Lexer* lx) : ps_(ps), lx_(lx) {
    if (lent_) return;
    lent_ = true;
    mine_ = true;
    swap_all();
    ps_->toks.clear();
    ps_->partner.clear();
    ps_->open_brackets.clear();
    lx_->comment_ranges.clear();
  }
  ~LentRooms() {
    if (!mine_) return;
    swap_all();
    lent_ = false;
    // A declaration of very many tokens leaves no room of its size behind.
    if (rooms_.toks.capacity() > kKeptTokens) rooms_ = Rooms();
  }
  LentRooms(const LentRooms&) = delete;
  LentRooms& operator=(const LentRooms&) = delete;

 private:
  void swap_all() {
    ps_->toks.swap(rooms_.toks);
    ps_->partner.swap(rooms_.partner);
    ps_->open_brackets.swap(rooms_.open_brackets);
    lx_->comment_ranges.swap(rooms_.comment_ranges);
  }

  static constexpr size_t kKeptTokens = 1 << 14;
  static thread_local Rooms rooms_;
  static thread_local bool lent_;
  Parser* ps_;
  Lexer* lx_;
  bool mine_ = false;
};

thread_local Rooms LentRooms::rooms_;
thread_local bool LentRooms::lent_ = false;

}  // namespace

CDecl read_declaration(std::string_view file_text, size_t from, const std::vector<FoundComment>& comments) {
  Lexer lx(file_text, from, comments);
  Parser ps;
  LentRooms rooms(&ps, &lx);
  Tok tok;
  for (;;) {
    tok = lx.next();
    if (tok.kind == Tok::kDirective) {
      CDecl d = read_define(file_text, tok.b, tok.line);
      if (d.kind != CDecl::Kind::kNone) return d;
      lx.skip_directive();
      continue;
    }
    if (tok.kind == Tok::kPrivate || tok.kind == Tok::kPublic) continue;
    break;
  }
  if (tok.kind == Tok::kDoc || tok.kind == Tok::kEnd) return {};
  if (tok.kind == Tok::kPunct && std::strchr("}),;]=", file_text[tok.b])) return {};

  ps.t = file_text;
  ps.comments = &comments;
  lx.directives = false;
  // Comments seen before the declaration's first token are not its own.
  lx.comment_ranges.clear();

  // Collect the tokens up to the ";" that ends the declaration, or up to a
  // function body's "{".
  int depth = 0;
  size_t head_end = kNpos;  // index of the closing ";" or the body's "{"
  size_t end = kNpos;
  unsigned open_line = 0;
  // Each token after the first is read where it is kept; kEnd is not kept.
  ps.toks.push_back(tok);
  for (;; lx.next(&ps.toks.emplace_back())) {
    const Tok& cur = ps.toks.back();
    if (cur.kind == Tok::kEnd) {
      ps.toks.pop_back();
      break;
    }
    if (ps.toks.size() > kMaxTokens) return {};
    if (cur.kind != Tok::kPunct) continue;
    char c = file_text[cur.b];
    if (open_line == 0 && depth == 0 && (c == '{' || c == ';')) open_line = cur.line;
    if (c == '(' || c == '[') {
      ++depth;
    } else if (c == ')' || c == ']') {
      if (--depth < 0) return {};
    } else if (c == '{') {
      if (depth == 0) {
        size_t i = ps.toks.size() - 1;
        ps.match_brackets();
        size_t prev = i;
        while (prev > 0 && !ps.real(prev - 1)) --prev;
        bool type_body = ps.tag_word_before(0, i) != kNpos || (prev > 0 && ps.is(prev - 1, '='));
        if (!type_body) {
          head_end = i;
          end = lx.skip_body();
          break;
        }
      }
      ++depth;
    } else if (c == '}') {
      if (--depth < 0) return {};
    } else if (c == ';' && depth == 0) {
      head_end = ps.toks.size() - 1;
      end = cur.e;
      break;
    }
  }
  if (head_end == kNpos) return {};
  ps.match_brackets();

  CDecl d;
  ps.decl = &d;
  d.end = end;
  d.head_line = ps.toks[head_end].line;
  d.open_line = open_line;
  size_t n = head_end;
  size_t first = ps.next_real(0, n);
  if (first == n) return {};
  d.line = ps.toks[first].line;
  for (size_t i = 0; i < n; i = ps.skip(i))
    if (ps.ident(i) && ps.word(i) == "typedef") d.is_typedef = true;

  // A struct, union or enum definition.
  for (size_t i = 0; i < n; i = ps.skip(i)) {
    if (!ps.is(i, '{')) continue;
    size_t kw = ps.tag_word_before(0, i);
    if (kw == kNpos || ps.partner[i] == kNpos) break;
    std::string_view k = ps.word(kw);
    d.kind = k == "struct" ? CDecl::Kind::kStruct : k == "union" ? CDecl::Kind::kUnion : CDecl::Kind::kEnum;
    for (size_t j = kw + 1; j < i; j = ps.skip(j))
      if (ps.ident(j) && !ps.is(ps.next_real(j + 1, i), '(') && !attribute_word(ps.word(j)))
        d.tag_name = std::string(ps.word(j));
    std::string declarator = ps.name_after_body(ps.partner[i] + 1, n);
    d.name = d.is_typedef || d.tag_name.empty() ? declarator : d.tag_name;
    ps.read_members(i + 1, ps.partner[i], "", d.kind == CDecl::Kind::kEnum);
    d.text = ps.as_written(ps.toks[first].b, ps.toks[n].e, lx.comment_ranges);
    return d;
  }

  d.text = ps.fold(0, n);

  // A declaration of a tag alone: "struct foo;".
  size_t second = ps.next_real(first + 1, n);
  if (ps.ident(first) && tag_word(ps.word(first)) && ps.ident(second) && ps.next_real(second + 1, n) == n) {
    std::string_view k = ps.word(first);
    d.kind = k == "struct" ? CDecl::Kind::kStruct : k == "union" ? CDecl::Kind::kUnion : CDecl::Kind::kEnum;
    d.name = d.tag_name = std::string(ps.word(second));
    return d;
  }

  // A function: the first identifier before a parameter list that has a
  // result type before it. A parameter list holds no bare numbers, and a
  // group that opens with "*" is a declarator.
  size_t fallback = kNpos;
  for (size_t i = 0; i < n; i = ps.skip(i)) {
    if (!ps.ident(i)) continue;
    size_t g = ps.next_real(i + 1, n);
    if (!ps.is(g, '(') || ps.partner[g] == kNpos || ps.partner[g] >= n) continue;
    std::string_view w = ps.word(i);
    size_t in = ps.next_real(g + 1, ps.partner[g]);
    if (attribute_word(w) || ps.is(in, '*') || ps.is(in, '^') || (in != ps.partner[g] && ps.numbers_only(g)))
      continue;
    // "GIT_CALLBACK(name)(params)": a macro that makes a declarator.
    if (ps.is(ps.next_real(ps.partner[g] + 1, n), '(')) continue;
    if (storage_word(w) || type_word(w)) continue;
    bool typed = false;
    for (size_t j = 0; j < i; j = ps.skip(j))
      if (ps.real(j) && !(ps.ident(j) && storage_word(ps.word(j)))) typed = true;
    if (!typed) {
      if (fallback == kNpos) fallback = i;
      continue;
    }
    // The group of a function pointer declarator comes first.
    size_t fp_params = kNpos;
    size_t fp = ps.declarator_name(0, n, &fp_params);
    if (fp != kNpos && fp_params != kNpos && fp < i) break;
    d.kind = d.is_typedef ? CDecl::Kind::kTypedef : CDecl::Kind::kFunction;
    d.name = std::string(w);
    d.return_type = ps.result_type(0, i);
    ps.read_params(g, &d.params);
    return d;
  }

  auto first_declarator = ps.split(0, n, ',')[0];
  size_t fp_params = kNpos;
  size_t name = ps.declarator_name(first_declarator.first, first_declarator.second, &fp_params);
  if (name != kNpos) {
    d.kind = d.is_typedef ? CDecl::Kind::kTypedef : CDecl::Kind::kVariable;
    d.name = std::string(ps.word(name));
    if (fp_params != kNpos) {
      // A function pointer, or a function that returns one.
      size_t g = ps.next_real(name + 1, n);
      if (ps.is(g, '(') && !d.is_typedef) {
        d.kind = CDecl::Kind::kFunction;
        ps.read_params(g, &d.params);
      } else {
        ps.read_params(fp_params, &d.params);
      }
    }
    if (d.is_typedef)
      for (size_t j = 0; j + 1 < n; ++j)
        if (ps.ident(j) && tag_word(ps.word(j)) && ps.ident(j + 1)) {
          d.tag_name = std::string(ps.word(j + 1));
          break;
        }
    return d;
  }
  if (fallback != kNpos) {
    // A macro that declares something: "DEFINE_MUTEX(name);".
    size_t g = ps.next_real(fallback + 1, n);
    d.kind = CDecl::Kind::kFunction;
    d.name = std::string(ps.word(fallback));
    ps.read_params(g, &d.params, true);
    return d;
  }
  return {};
}

CDecl read_declaration_before(std::string_view file_text, size_t comment,
                              const std::vector<FoundComment>& comments) {
  if (comment >= comments.size()) return {};
  size_t at = std::min(comments[comment].begin, file_text.size());
  auto line_start = [&](size_t i) {
    while (i > 0 && file_text[i - 1] != '\n') --i;
    return i;
  };
  size_t from = line_start(at);
  if (file_text.substr(from, at - from).find_first_not_of(" \t\r\f\v") == std::string_view::npos && from > 0)
    from = line_start(from - 1);
  // Read from just after the comment before, when it ends inside the line.
  if (comment > 0 && comments[comment - 1].end > from && comments[comment - 1].end <= at)
    from = comments[comment - 1].end;
  CDecl d = read_declaration(file_text, from, comments);
  if (d.kind == CDecl::Kind::kNone) return {};
  bool before = d.end <= at;
  bool define = (d.kind == CDecl::Kind::kDefine || d.kind == CDecl::Kind::kMacro) && d.end > at;
  return before || define ? d : CDecl();
}

const char* cdecl_kind_name(CDecl::Kind kind) {
  switch (kind) {
    case CDecl::Kind::kFunction: return "function";
    case CDecl::Kind::kMacro: return "macro";
    case CDecl::Kind::kDefine: return "define";
    case CDecl::Kind::kStruct: return "struct";
    case CDecl::Kind::kUnion: return "union";
    case CDecl::Kind::kEnum: return "enum";
    case CDecl::Kind::kTypedef: return "typedef";
    case CDecl::Kind::kVariable: return "variable";
    case CDecl::Kind::kNone: return "";
  }
  return "";
}
