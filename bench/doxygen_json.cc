// doxygen_json: reads C headers with the Doxygen comment form and prints
// what it documents as JSON, the shape `kivra --json` gives, for
// bench/doxygen_compare.py. Its comment and declaration finder is crude,
// a stand-in for the program's scanner: enough to check the reader
// against Doxygen on real headers.
// usage: doxygen_json FILE...
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "doxygen.h"

namespace {

bool is_ident_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
// Digits count here, so a number such as "42" becomes a kIdent token too. The name searches
// further on rely on bracket depth, ":" and "=" to keep such numbers out.
bool is_ident(char c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }

// A kPunct token is a single character or a whole quoted literal, so a test such as text == "{"
// can't match inside a string. The tokens that tokenize stores have at least one character, which
// lets callers read text[0] unchecked.
struct Tok {
  enum Kind { kIdent, kPunct, kComment, kPre, kEnd } kind = kEnd;
  std::string text;
  unsigned line = 0;
  unsigned end_line = 0;
};

std::vector<Tok> tokenize(const std::string& s) {
  std::vector<Tok> toks;
  unsigned line = 1;
  bool line_start = true;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == '\n') {
      ++line;
      line_start = true;
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
      continue;
    }
    Tok t;
    // Taken before the token is consumed, because a block comment or a continued directive moves
    // `line` on; end_line gets the later value.
    t.line = line;
    size_t start = i;
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t end = s.find("*/", i + 2);
      end = end == std::string::npos ? s.size() : end + 2;
      t.kind = Tok::kComment;
      t.text = s.substr(i, end - i);
      for (char x : t.text) line += x == '\n';
      i = end;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      size_t end = s.find('\n', i);
      if (end == std::string::npos) end = s.size();
      t.kind = Tok::kComment;
      t.text = s.substr(i, end - i);
      i = end;
    } else if (c == '#' && line_start) {
      size_t end = i;
      while (end < s.size() && s[end] != '\n') {
        // Steps over the newline of a continued directive, so a macro spread over several lines is
        // one token. The newline must be counted here, as the main loop never sees it.
        if (s[end] == '\\' && end + 1 < s.size() && s[end + 1] == '\n') ++line, ++end;
        if (s.compare(end, 2, "/*") == 0 || s.compare(end, 2, "//") == 0) break;
        ++end;
      }
      t.kind = Tok::kPre;
      t.text = s.substr(i, end - i);
      i = end;
    } else if (c == '"' || c == '\'') {
      size_t end = i + 1;
      while (end < s.size() && s[end] != c && s[end] != '\n') end += s[end] == '\\' ? 2 : 1;
      // An escape moves `end` by two, which keeps `"a\"b"` one literal, but a backslash as the
      // last character carries it past the text; the clamp holds `i` in range.
      i = std::min(end + 1, s.size());
      t.kind = Tok::kPunct;
      t.text = s.substr(start, i - start);
    } else if (is_ident(c)) {
      while (i < s.size() && is_ident(s[i])) ++i;
      t.kind = Tok::kIdent;
      t.text = s.substr(start, i - start);
    } else {
      t.kind = Tok::kPunct;
      t.text = std::string(1, c);
      ++i;
    }
    t.end_line = line;
    line_start = false;
    toks.push_back(std::move(t));
  }
  return toks;
}

bool is_trailing(const std::string& c) {
  return c.size() > 3 && c[3] == '<';
}

std::string json_str(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Tests for the absence of lower-case letters, so "GIT_EXTERN" passes, and so do "_" and "42".
bool all_caps(const std::string& s) {
  for (char c : s)
    if (c >= 'a' && c <= 'z') return false;
  return true;
}

struct Comment {
  std::string text;
  unsigned line = 0;
};

// A #define is stored even without a comment, so that a trailing one can fill it in later. A
// structural comment is the reverse case: a comment with an empty declaration.
struct Item {
  DoxygenDecl decl;
  Comment comment;
  bool has_comment = false;
};

// The methods share one cursor, at_, and leave it past what they have read. toks_ doesn't change
// after construction, so the token pointers that statement and body collect stay valid.
class Reader {
 public:
  Reader(std::string file, std::vector<Tok> toks) : file_(std::move(file)), toks_(std::move(toks)) {}

  void run(std::string* json, std::vector<DocWarning>* warnings) {
    while (at_ < toks_.size()) top_level();
    // Emission waits until the tokens are used up, since a trailing comment can still reach an
    // item after it is stored.
    for (Item& it : items_) emit(it, json, warnings);
  }

 private:
  const Tok& tok() { return toks_[at_]; }

  // A comment token, `///` runs joined; true when it is one this form reads.
  bool take_comment(Comment* c) {
    // The comment is consumed whether or not the result is true, so callers that ignore an
    // unclaimed one still move forward.
    c->text = tok().text;
    c->line = tok().line;
    ++at_;
    if (c->text.compare(0, 2, "//") == 0) {
      std::string opener = c->text.substr(0, 3);
      unsigned last = c->line;
      // `/// a` and `/// b` on adjoining lines join, while `///< a` followed by `/// b` stays two
      // comments. c->line keeps the first line of the run.
      while (at_ < toks_.size() && tok().kind == Tok::kComment && tok().line == last + 1 &&
             tok().text.compare(0, 3, opener) == 0 && is_trailing(tok().text) == is_trailing(c->text)) {
        c->text += "\n" + tok().text;
        last = tok().line;
        ++at_;
      }
    }
    return doxygen_claims(c->text);
  }

  // Whether a leading comment documents the declaration after it: not when
  // it names its item, documents the file or a group, or only opens or
  // closes one.
  bool documents_next(const Comment& c) {
    DoxygenComment parsed = doxygen_parse(c.text, {file_, c.line});
    if (!parsed.structural.empty()) {
      if (parsed.structural != "file" && parsed.structural != "page" && parsed.structural != "mainpage" &&
          parsed.structural != "dir") {
        // The comment names its own subject, so it is stored at once with an empty declaration.
        // This makes the method more than a test: a second call on the same comment would store it
        // twice.
        Item it;
        it.comment = c;
        it.has_comment = true;
        items_.push_back(std::move(it));
      }
      return false;
    }
    for (const DoxygenGroup& g : parsed.groups)
      if (g.kind == DoxygenGroup::Kind::kDefine || g.kind == DoxygenGroup::Kind::kAddTo) return false;
    return !(parsed.summary.empty() && parsed.description.empty() && parsed.params.empty() &&
             parsed.sections.empty());
  }

  void top_level() {
    const Tok& t = tok();
    if (t.kind == Tok::kComment) {
      Comment c;
      if (!take_comment(&c)) return;
      if (is_trailing(c.text)) {
        // Fills in the last stored item, and never replaces a comment that it already has.
        if (!items_.empty() && !items_.back().has_comment) {
          items_.back().comment = c;
          items_.back().has_comment = true;
        }
        return;
      }
      if (documents_next(c)) {
        // A later leading comment replaces one still waiting, while a comment that documents_next
        // turns down leaves the waiting one in place.
        pending_ = c;
        has_pending_ = true;
      }
      return;
    }
    if (t.kind == Tok::kPre) {
      std::string_view p = t.text;
      size_t k = 1;
      while (k < p.size() && (p[k] == ' ' || p[k] == '\t')) ++k;
      if (p.compare(k, 6, "define") == 0) {
        k += 6;
        while (k < p.size() && (p[k] == ' ' || p[k] == '\t')) ++k;
        size_t e = k;
        while (e < p.size() && is_ident(p[e])) ++e;
        Item it;
        // The "(" must touch the name: `#define SQ(x) x*x` is a macro, `#define N (4)` a plain
        // define.
        it.decl.kind = e < p.size() && p[e] == '(' ? "macro" : "define";
        it.decl.name = std::string(p.substr(k, e - k));
        it.decl.decl = std::string(p);
        if (it.decl.kind == "macro") {
          size_t close = p.find(')', e);
          std::string_view args = p.substr(e + 1, close == std::string_view::npos ? 0 : close - e - 1);
          std::string name;
          for (char ch : args) {
            if (ch == ',') {
              it.decl.params.push_back(name);
              name.clear();
            } else if (ch != ' ' && ch != '\t') {
              name += ch;
            }
          }
          if (!name.empty()) it.decl.params.push_back(name);
        }
        take_pending(&it);
        items_.push_back(std::move(it));
        ++at_;
        return;
      }
      // Other directives leave pending_ alone, so a comment above an `#ifdef` still reaches the
      // declaration below it.
      ++at_;
      return;
    }
    if (t.kind == Tok::kIdent && t.text == "extern" && at_ + 2 < toks_.size() && toks_[at_ + 1].text[0] == '"' &&
        toks_[at_ + 2].text == "{") {
      // Passes over `extern "C" {` so that its contents are read at file scope; the "}" that
      // closes it is dropped by the next test.
      at_ += 3;
      return;
    }
    if (t.text == "}" || t.text == ";") {
      ++at_;
      return;
    }
    statement();
  }

  void take_pending(Item* it) {
    if (!has_pending_) return;
    it->comment = pending_;
    it->has_comment = true;
    has_pending_ = false;
  }

  // One declaration at file scope, up to its ";" or a function body's "}".
  void statement() {
    Item it;
    // Taken at the start, so the comment is spent on this statement even if nothing gets stored;
    // the directive case below hands it back.
    take_pending(&it);
    std::vector<const Tok*> head;  // the tokens outside any body
    int depth = 0;                 // parentheses and brackets
    bool body_seen = false;
    std::string body_kind;
    while (at_ < toks_.size()) {
      const Tok& t = tok();
      // A macro that stands alone, such as GIT_BEGIN_DECL, is no
      // declaration's head: a directive or a leading comment after it
      // begins the next one.
      bool macros_only = depth == 0 && !head.empty();
      for (const Tok* h : head) macros_only = macros_only && h->kind == Tok::kIdent && all_caps(h->text);
      if (t.kind == Tok::kComment) {
        Comment c;
        bool claimed = take_comment(&c);
        if (claimed && is_trailing(c.text) && !it.has_comment) {
          it.comment = c;
          it.has_comment = true;
        } else if (claimed && !is_trailing(c.text) && macros_only && documents_next(c)) {
          // After GIT_BEGIN_DECL, a comment and `int f(void);`, the head starts again at `int` and
          // f gets the comment.
          head.clear();
          it.comment = c;
          it.has_comment = true;
        }
        continue;
      }
      if (t.kind == Tok::kPre) {
        if (macros_only || head.empty()) {
          // Hands the comment back and leaves the directive unread, so that top_level can give the
          // comment to a #define. In the middle of a declaration the directive is skipped instead,
          // and the tokens around it go on filling the same head.
          if (it.has_comment) {
            pending_ = it.comment;
            has_pending_ = true;
          }
          return;
        }
        ++at_;
        continue;
      }
      if (t.text == "(" || t.text == "[") ++depth;
      if (t.text == ")" || t.text == "]") --depth;
      if (depth == 0 && t.text == ";") {
        ++at_;
        break;
      }
      if (depth == 0 && t.text == "{") {
        bool record = false;
        for (const Tok* h : head)
          if (h->text == "struct" || h->text == "union" || h->text == "enum") {
            record = true;
            body_kind = h->text;
          }
        // A ")" right before the brace means a function even when the head holds a record keyword,
        // as in `struct node *next(void) {`.
        bool function = !head.empty() && head.back()->text == ")";
        ++at_;
        if (record && !function && !body_seen) {
          body(&it, body_kind == "enum");
          body_seen = true;
          // Marks where the body stood, so that classify can tell a tag before it from a name
          // after it. With body_seen set, a later brace is skipped, not read as members.
          head.push_back(&brace_);
          continue;
        }
        skip_braces();
        // A function body ends the declaration without a ";", whereas after an initializer such as
        // `= {1, 2}` the loop goes on to the ";".
        if (function) break;
        continue;
      }
      head.push_back(&t);
      ++at_;
    }
    if (!it.has_comment) return;
    classify(head, body_seen, body_kind, &it);
    if (!it.decl.kind.empty()) items_.push_back(std::move(it));
  }

  // Expects the opening brace to be consumed already, hence the starting depth of 1. Braces within
  // comments and literals don't count, being part of larger tokens.
  void skip_braces() {
    int depth = 1;
    while (at_ < toks_.size() && depth > 0) {
      if (tok().text == "{") ++depth;
      if (tok().text == "}") --depth;
      ++at_;
    }
  }

  // A struct, union or enum body, past its "{", up to and past its "}".
  void body(Item* it, bool is_enum) {
    std::vector<const Tok*> member;
    Comment lead;
    bool has_lead = false;
    int depth = 0;
    // Turns the gathered tokens into one member and resets for the next. An enumerator's name is
    // its first identifier; a field's is the last one that qualifies, so `void (*cb)(int x)` gives
    // cb, since x sits at depth 1 with no "*" before it.
    auto end_member = [&] {
      std::string name;
      int d = 0;
      for (size_t k = 0; k < member.size(); ++k) {
        const std::string& x = member[k]->text;
        if (x == "(" || x == "[" || x == "{") ++d;
        if (x == ")" || x == "]" || x == "}") --d;
        if (is_enum) {
          if (member[k]->kind == Tok::kIdent) {
            name = x;
            break;
          }
          continue;
        }
        // In `unsigned flags : 3` the width is an identifier token as well, and without this stop
        // it would replace flags as the name.
        if (x == ":" && d == 0) break;
        if (member[k]->kind == Tok::kIdent && (d == 0 || (k > 0 && member[k - 1]->text == "*" && d == 1)))
          name = x;
      }
      if (!name.empty()) {
        DoxygenMember m{name, {}, member.front()->line};
        if (has_lead) {
          m.comments.push_back(lead.text);
          m.line = lead.line;
        }
        it->decl.members.push_back(std::move(m));
      }
      member.clear();
      has_lead = false;
    };
    while (at_ < toks_.size()) {
      const Tok& t = tok();
      if (t.kind == Tok::kComment) {
        Comment c;
        if (!take_comment(&c)) continue;
        if (is_trailing(c.text)) {
          if (!member.empty() && is_enum) {
            lead = c;  // before the enumerator's comma
            has_lead = true;
          } else if (!it->decl.members.empty()) {
            DoxygenMember& m = it->decl.members.back();
            if (m.comments.empty()) m.line = c.line;
            m.comments.push_back(c.text);
          }
        } else {
          lead = c;
          has_lead = true;
        }
        continue;
      }
      if (t.kind == Tok::kPre) {
        ++at_;
        continue;
      }
      if (t.text == "{" || t.text == "(" || t.text == "[") ++depth;
      if (t.text == "}" || t.text == ")" || t.text == "]") {
        // A closer at depth 0 is the body's own. The last enumerator may have no comma after it,
        // so it is stored here.
        if (depth == 0) {
          if (!member.empty()) end_member();
          ++at_;
          return;
        }
        --depth;
      }
      // The depth test keeps `A = F(1, 2)` in one piece, and leaves the semicolons of a nested
      // record inside the outer member.
      if (depth == 0 && (t.text == ";" || (is_enum && t.text == ","))) {
        if (!member.empty()) end_member();
        ++at_;
        continue;
      }
      member.push_back(&t);
      ++at_;
    }
  }

  void classify(const std::vector<const Tok*>& head, bool body_seen, const std::string& body_kind, Item* it) {
    std::string decl;
    for (const Tok* t : head) {
      if (!decl.empty() && (is_ident(t->text[0]) && is_ident(decl.back()))) decl += ' ';
      decl += t->text;
    }
    it->decl.decl = decl;
    if (head.empty()) return;
    bool is_typedef = head[0]->text == "typedef";
    // The first name that a "(" follows, less "(*" and all-capital macros.
    int depth = 0;
    size_t fn = head.size(), fallback = head.size();
    for (size_t k = 0; k + 1 < head.size(); ++k) {
      const std::string& x = head[k]->text;
      if (x == "(") ++depth;
      if (x == ")") --depth;
      if (depth != 0 || head[k]->kind != Tok::kIdent || head[k + 1]->text != "(") continue;
      if (k + 2 < head.size() && head[k + 2]->text == "*") continue;
      if (x.compare(0, 2, "__") == 0) continue;
      // For `GIT_EXTERN(int) git_open(int fd)` the macro is kept as a fallback and the search goes
      // on to git_open. The fallback is used when no name with a lower-case letter turns up.
      if (fallback == head.size()) fallback = k;
      if (!all_caps(x)) {
        fn = k;
        break;
      }
    }
    if (fn == head.size()) fn = fallback;
    if (!is_typedef && fn < head.size() && !body_seen) {
      it->decl.kind = "function";
      it->decl.name = head[fn]->text;
      // The parameter names: the last name of each, or the one after "(*".
      size_t k = fn + 2;
      int d = 0;
      std::string name;
      for (; k < head.size(); ++k) {
        const std::string& x = head[k]->text;
        if ((x == ")" || x == ",") && d == 0) {
          if (!name.empty() && name != "void") it->decl.params.push_back(name);
          name.clear();
          if (x == ")") break;
          continue;
        }
        if (x == "(" || x == "[") ++d;
        if (x == ")" || x == "]") --d;
        // For `const char *s, void (*cb)(int), int a[3]` the names are s, cb and a: the inner
        // `int` and `3` are at depth 1 without a "*" before them.
        if (head[k]->kind == Tok::kIdent && (d == 0 || (d == 1 && head[k - 1]->text == "*"))) name = x;
      }
      return;
    }
    // The declared name: the first in "(*name)" or "MACRO(name)(", else
    // the last at depth 0.
    std::string name;
    for (size_t k = 0; k + 2 < head.size() && name.empty(); ++k) {
      if (head[k]->text == "*" && head[k + 1]->kind == Tok::kIdent && head[k + 2]->text == ")") {
        // Steps back over words between the "(" and the "*", so `(CALLBACK *fn)` gives fn just as
        // `(*fn)` does.
        size_t b = k;
        while (b > 0 && head[b - 1]->kind == Tok::kIdent) --b;
        if (b > 0 && head[b - 1]->text == "(") name = head[k + 1]->text;
      }
      if (k + 4 < head.size() && head[k]->kind == Tok::kIdent && all_caps(head[k]->text) &&
          head[k + 1]->text == "(" && head[k + 2]->kind == Tok::kIdent && head[k + 3]->text == ")" &&
          head[k + 4]->text == "(")
        name = head[k + 2]->text;
    }
    std::string last;
    depth = 0;
    for (size_t k = 0; k < head.size(); ++k) {
      const std::string& x = head[k]->text;
      if (x == "=") break;
      if (x == "(" || x == "[") ++depth;
      if (x == ")" || x == "]") --depth;
      if (head[k]->kind == Tok::kIdent && depth == 0) last = x;
      if (head[k] == &brace_ && is_typedef) last.clear();
    }
    if (name.empty()) name = last;
    if (is_typedef) {
      it->decl.kind = "typedef";
      it->decl.name = name;
      if (body_seen && !name.empty()) {
        // typedef struct tag { ... } name: the record documented under its
        // tag when it has one, as Doxygen does; the name too.
        std::string tag;
        for (size_t k = 1; k + 1 < head.size(); ++k)
          if (head[k]->text == body_kind && head[k + 1]->kind == Tok::kIdent) tag = head[k + 1]->text;
        if (tag.empty()) {  // an unnamed record goes by the typedef's name only
          it->decl.kind = body_kind;
          return;
        }
        // For `typedef struct point { int x; } point_t;` this stores struct point with member x,
        // and statement then stores typedef point_t without members. Both carry the same comment.
        Item record = *it;
        record.decl.kind = body_kind;
        record.decl.name = tag;
        it->decl.members.clear();
        items_.push_back(std::move(record));
      }
      return;
    }
    if (body_seen) {
      std::string tag;
      for (size_t k = 0; k + 1 < head.size(); ++k)
        if (head[k]->text == body_kind && head[k + 1]->kind == Tok::kIdent) tag = head[k + 1]->text;
      it->decl.kind = body_kind;
      it->decl.name = tag;
      return;
    }
    // The ";" is not part of the head, so `struct node;` is exactly two tokens; `struct node
    // *first` is longer and falls through to a global.
    if (head.size() == 2 && (head[0]->text == "struct" || head[0]->text == "union" || head[0]->text == "enum")) {
      it->decl.kind = head[0]->text;
      it->decl.name = head[1]->text;
      return;
    }
    it->decl.kind = "global";
    it->decl.name = name;
  }

  void emit(Item& it, std::string* json, std::vector<DocWarning>* warnings) {
    if (!it.has_comment) return;
    SourcePos pos{file_, it.comment.line};
    DoxygenComment c = doxygen_parse(it.comment.text, pos);
    DocEntry e = doxygen_entry(c, it.decl, pos, warnings);
    if (e.name.empty()) return;
    std::ostringstream o;
    o << "{\"file\":" << json_str(file_) << ",\"line\":" << pos.line << ",\"kind\":" << json_str(e.kind)
      << ",\"name\":" << json_str(e.name) << ",\"params\":[";
    for (size_t k = 0; k < e.params.size(); ++k)
      o << (k ? "," : "") << "{\"name\":" << json_str(e.params[k].name)
        << ",\"direction\":" << json_str(e.params[k].direction) << "}";
    o << "],\"members\":[";
    bool first = true;
    for (const DocField& m : e.members) {
      // Members without text are left out, while parameters are listed regardless. The comma
      // therefore depends on `first` and not on the index.
      if (m.text.empty()) continue;
      o << (first ? "" : ",") << "{\"name\":" << json_str(m.name) << "}";
      first = false;
    }
    o << "]}";
    if (!json->empty()) *json += ",\n";
    *json += o.str();
  }

  std::string file_;
  std::vector<Tok> toks_;
  size_t at_ = 0;
  Comment pending_;
  bool has_pending_ = false;
  std::vector<Item> items_;
  Tok brace_{Tok::kPunct, "}", 0, 0};  // stands for a record's body in a head
};

}  // namespace

int main(int argc, char** argv) {
  std::string objects;
  std::vector<DocWarning> warnings;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << "doxygen_json: cannot open " << argv[i] << "\n";
      // Leaves before anything is written to standard output, so a failed open never yields half a
      // JSON document.
      return 1;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = buf.str();
    // A new Reader per file keeps a comment still pending at the end of one file from attaching to
    // the next.
    Reader reader(argv[i], tokenize(text));
    reader.run(&objects, &warnings);
  }
  std::cout << "{\"objects\":[\n" << objects << "\n],\"warnings\":[\n";
  for (size_t k = 0; k < warnings.size(); ++k)
    std::cout << (k ? ",\n" : "") << "{\"file\":" << json_str(warnings[k].pos.file)
              << ",\"line\":" << warnings[k].pos.line << ",\"class\":" << json_str(warnings[k].cls)
              << ",\"text\":" << json_str(warnings[k].text) << "}";
  std::cout << "\n]}\n";
  return 0;
}
