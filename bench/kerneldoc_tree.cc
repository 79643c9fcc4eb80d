// kerneldoc_tree: the kernel-doc reader over source files on its own, with a
// crude finder of comments and declarations of its own, printing what it
// read as kivra's --json does. It lets bench/kerneldoc_compare.py measure
// the reader against scripts/kernel-doc before the scanner feeds it.
// usage: kerneldoc_tree [-v] [FILE...]   (paths from standard input when
// none are given, one a line; -v asks for the Return: check)
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "kerneldoc.h"

namespace {

// The cast matters: isalnum is undefined for negative values, which a plain char can hold for
// bytes of 0x80 and above.
bool is_word(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string json_string(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(char(c));
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out.push_back(char(c));
    }
  }
  return out + "\"";
}

// Flattens a text to one string, taking the spans, list items and code of a block in that order,
// with no separator added between them.
std::string text_of(const DocText& text) {
  std::string out;
  for (const DocBlock& b : text) {
    for (const DocSpan& s : b.spans) out += s.text;
    for (const DocSpans& item : b.items)
      for (const DocSpan& s : item) out += s.text;
    out += b.code;
  }
  return out;
}

// The source with comments blanked (newlines kept), and strings left.
std::string without_comments(const std::string& s) {
  std::string out = s;
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] == '/' && out[i + 1] == '*') {
      size_t end = out.find("*/", i + 2);
      end = end == std::string::npos ? out.size() : end + 2;
      for (size_t k = i; k < end; ++k)
        if (out[k] != '\n') out[k] = ' ';
      i = end - 1;
    } else if (out[i] == '/' && out[i + 1] == '/') {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    }
  }
  return out;
}

// A word that starts with a digit is passed over whole, so 0x10 doesn't yield x10, nor 3UL yield
// UL.
std::vector<std::string> identifiers(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    if (is_word(s[i]) && !std::isdigit(static_cast<unsigned char>(s[i]))) {
      size_t e = i;
      while (e < s.size() && is_word(s[e])) ++e;
      out.push_back(s.substr(i, e - i));
      i = e;
    } else if (is_word(s[i])) {
      while (i < s.size() && is_word(s[i])) ++i;
    } else {
      ++i;
    }
  }
  return out;
}

// Splits at `sep` outside brackets.
std::vector<std::string> split_top(const std::string& s, char sep) {
  // The result has at least one piece: "" gives one empty string, and "a,b," gives "a", "b" and
  // "". Callers have to expect empty pieces, as after an enum's last comma.
  std::vector<std::string> out;
  int depth = 0;
  std::string cur;
  for (char c : s) {
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') --depth;
    if (c == sep && depth == 0) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  out.push_back(cur);
  return out;
}

// The name a declarator declares: "(*name)" of a function pointer, else
// the last identifier before any "[" or ":".
std::string declarator_name(std::string d) {
  size_t fp = d.find("(*");
  if (fp != std::string::npos) {
    // Takes the last word up to the first ")", so `(*const cb[4])(int)` gives cb: the qualifier
    // comes earlier and 4 is no identifier.
    std::vector<std::string> ids = identifiers(d.substr(fp + 2, d.find(')', fp) - fp - 2));
    return ids.empty() ? "" : ids.back();
  }
  // Without the cut, `char buf[SIZE]` would be named SIZE and `unsigned flags:WIDTH` would be
  // named WIDTH.
  size_t cut = d.find_first_of("[:");
  if (cut != std::string::npos) d = d.substr(0, cut);
  std::vector<std::string> ids = identifiers(d);
  return ids.empty() ? "" : ids.back();
}

// Members of a struct body, nested ones under `prefix`.
void struct_members(const std::string& body, const std::string& prefix, std::vector<std::string>* out) {
  // Semicolons inside braces don't split, so a nested record arrives as one statement with its
  // body whole, ready for the recursive call.
  for (std::string stmt : split_top(body, ';')) {
    size_t open = stmt.find('{');
    if (open != std::string::npos) {
      size_t close = stmt.rfind('}');
      if (close == std::string::npos || close < open) continue;
      std::string inner = stmt.substr(open + 1, close - open - 1);
      std::string head = stmt.substr(0, open);
      std::string names = stmt.substr(close + 1);
      // The enumerators of a nested enum are not members of the struct; the variables declared
      // after its brace are.
      if (head.find("enum") != std::string::npos) {
        for (const std::string& d : split_top(names, ',')) {
          std::string n = declarator_name(d);
          if (!n.empty()) out->push_back(prefix + n);
        }
        continue;
      }
      std::vector<std::string> ids;
      for (const std::string& d : split_top(names, ',')) {
        std::string n = declarator_name(d);
        if (!n.empty()) ids.push_back(n);
      }
      // With no name after the brace, the inner members belong to the enclosing level and keep its
      // prefix. Otherwise `struct { int x; } a, b;` gives a, a.x, b and b.x.
      if (ids.empty()) {
        struct_members(inner, prefix, out);
      } else {
        for (const std::string& n : ids) {
          out->push_back(prefix + n);
          struct_members(inner, prefix + n + ".", out);
        }
      }
      continue;
    }
    // Preprocessor lines inside the body.
    std::string clean;
    std::istringstream lines(stmt);
    for (std::string l; std::getline(lines, l);) {
      size_t f = l.find_first_not_of(" \t");
      if (f != std::string::npos && l[f] == '#') continue;
      clean += l + " ";
    }
    std::vector<std::string> decls = split_top(clean, ',');
    for (const std::string& d : decls) {
      std::string n = declarator_name(d);
      std::vector<std::string> ids = identifiers(d);
      // The first declarator needs a type and a name, so a macro alone, such as `PAD;`, is no
      // member. In `int a, b` the second has one word and passes by its position. That test
      // compares addresses, so `d` must stay a reference into decls.
      if (!n.empty() && (ids.size() > 1 || &d != &decls[0])) out->push_back(prefix + n);
    }
  }
}

// Strips the private: parts of a struct body.
std::string without_private(const std::string& body) {
  std::string out;
  size_t at = 0;
  bool priv = false;
  while (at < body.size()) {
    size_t c = body.find("/*", at);
    if (c == std::string::npos) {
      if (!priv) out += body.substr(at);
      break;
    }
    size_t e = body.find("*/", c);
    e = e == std::string::npos ? body.size() : e + 2;
    if (!priv) out += body.substr(at, c - at);
    bool p;
    if (kerneldoc_visibility_marker(std::string_view(body).substr(c, e - c), &p)) priv = p;
    at = e;
  }
  return out;
}

struct File {
  std::string path;
  std::string text;
  std::vector<size_t> line_starts;
  unsigned line_at(size_t off) const {
    return unsigned(std::upper_bound(line_starts.begin(), line_starts.end(), off) - line_starts.begin());
  }
};

// Reads the declaration after a comment ending at `from`; `doc` gathers
// the member comments of a struct body.
KdDecl read_decl(const File& f, size_t from, const KernelDocComment& doc_in, KernelDocComment* doc) {
  // Returned as it stands when no declaration can be made out, for instance at the end of the
  // text. scan passes the same object as doc_in and doc, so fields added through `doc` show in
  // both.
  KdDecl d;
  const std::string& s = f.text;
  size_t i = s.find_first_not_of(" \t\r\n", from);
  if (i == std::string::npos) return d;
  if (s.compare(i, 3, "/**") == 0 && doc_in.kind != "function") {
    // a member comment can't come first
  }
  if (doc_in.kind == "function") {
    // A macro is documented with the function form too; `define` has to come before the end of the
    // line that starts with "#".
    if (s.compare(i, 1, "#") == 0 && s.find("define", i) < s.find('\n', i)) {
      size_t end = i;
      for (;;) {
        size_t nl = s.find('\n', end);
        if (nl == std::string::npos) { end = s.size(); break; }
        // Looks for the backslash behind trailing blanks and a carriage return, so continued lines
        // are also joined in files with CRLF line ends.
        size_t last = nl;
        while (last > end && (s[last - 1] == ' ' || s[last - 1] == '\t' || s[last - 1] == '\r')) --last;
        if (last > end && s[last - 1] == '\\') { end = nl + 1; continue; }
        end = nl;
        break;
      }
      std::string text = without_comments(s.substr(i, end - i));
      // `end` is at a newline or the end of the text, so the character before it is on the macro's
      // last line; that is the line reported for a continued macro.
      d.line = f.line_at(end > i ? end - 1 : i);
      d.text = text;
      size_t def = text.find("define");
      size_t n0 = text.find_first_not_of(" \t", def + 6);
      size_t n1 = n0;
      while (n1 < text.size() && is_word(text[n1])) ++n1;
      d.name = text.substr(n0, n1 - n0);
      if (n1 < text.size() && text[n1] == '(') {
        d.kind = "macro";
        size_t close = text.find(')', n1);
        for (std::string p : split_top(text.substr(n1 + 1, close - n1 - 1), ',')) {
          size_t a = p.find_first_not_of(" \t\\\r\n");
          size_t b = p.find_last_not_of(" \t\\\r\n");
          if (a == std::string::npos) continue;
          p = p.substr(a, b - a + 1);
          // Holds for both `...` and `args...`. The parameter is still listed, under its text as
          // written.
          if (p.ends_with("...")) d.variadic = true;
          d.params.push_back(p);
        }
      } else {
        d.kind = "define";
      }
      return d;
    }
    // Reaches the end of a prototype or the start of a body, whichever comes first, so a
    // function's body is never read.
    size_t end = s.find_first_of("{;", i);
    if (end == std::string::npos) return d;
    std::string text = without_comments(s.substr(i, end - i));
    d.line = f.line_at(end);
    d.text = text;
    size_t open = text.find('(');
    if (open == std::string::npos) return d;
    // int (*name)(args): the name inside
    std::string head = text.substr(0, open);
    size_t close = text.rfind(')');
    std::vector<std::string> ids = identifiers(head);
    if (ids.empty()) return d;
    d.kind = "function";
    d.name = ids.back();
    d.return_type = head.substr(0, head.rfind(d.name));
    if (close == std::string::npos || close < open) return d;
    for (const std::string& p : split_top(text.substr(open + 1, close - open - 1), ',')) {
      std::string t = p;
      size_t a = t.find_first_not_of(" \t\r\n");
      if (a == std::string::npos) continue;
      t = t.substr(a);
      if (t.starts_with("...")) { d.variadic = true; d.params.push_back("..."); continue; }
      std::string n = declarator_name(t);
      // A parameter of one word has a type and no name. For `(void)` the list holds "void" and is
      // not empty.
      if (identifiers(t).size() == 1 && t.find("(*") == std::string::npos) n = identifiers(t)[0] == "void" ? "void" : n;
      d.params.push_back(n);
    }
    return d;
  }
  // A type: up to the ";" outside braces, gathering member comments.
  int depth = 0;
  size_t k = i;
  std::string text;
  for (; k < s.size(); ++k) {
    if (s.compare(k, 3, "/**") == 0) {
      size_t e = s.find("*/", k + 3);
      if (e == std::string::npos) break;
      size_t ls = s.rfind('\n', k);
      ls = ls == std::string::npos ? 0 : ls + 1;
      std::string comment = s.substr(k, e + 2 - k);
      // Member comments go to `doc` as they are met. The jump over the comment keeps its braces
      // and semicolons from being counted, while its text is still copied.
      if (auto m = parse_kerneldoc_member(comment, f.line_at(k))) doc->fields.push_back(*m);
      text += s.substr(k, e + 2 - k);
      k = e + 1;
      continue;
    }
    char c = s[k];
    text.push_back(c);
    if (c == '{') ++depth;
    if (c == '}') --depth;
    // A semicolon within the body is at depth 1 or more, so the one that stops the loop comes
    // after the closing brace, or ends a type that has no body.
    if (c == ';' && depth <= 0) break;
  }
  if (k >= s.size()) return d;
  d.line = f.line_at(k);
  d.text = text;
  // The order matters: the private and public markers are themselves comments, so blanking
  // comments first would erase them and private members would be listed.
  std::string clean = without_comments(without_private(text));
  size_t open = clean.find('{');
  std::string head = clean.substr(0, open == std::string::npos ? clean.size() : open);
  std::vector<std::string> hid = identifiers(head);
  if (hid.empty()) return d;
  bool is_typedef = hid[0] == "typedef";
  // The word that tells the sort of type: the second one in `typedef struct foo {`, the first in
  // `struct foo {`. It still selects how the body is read when the kind is given as "typedef".
  std::string tag = is_typedef && hid.size() > 1 ? hid[1] : hid[0];
  if (open != std::string::npos && (tag == "struct" || tag == "union" || tag == "enum")) {
    size_t close = clean.rfind('}');
    std::string body = clean.substr(open + 1, close - open - 1);
    d.kind = is_typedef ? "typedef" : tag;
    if (is_typedef) {
      std::vector<std::string> tail = identifiers(clean.substr(close + 1));
      d.name = tail.empty() ? "" : tail.back();
    } else {
      // The last word before the brace, so an attribute between keyword and tag, as in `struct
      // __packed foo {`, doesn't become the name. With the keyword alone the name is empty.
      d.name = hid.size() > 1 ? hid.back() : "";
    }
    if (tag == "enum") {
      for (const std::string& e : split_top(body, ',')) {
        std::string clean_e;
        std::istringstream ls(e);
        for (std::string l; std::getline(ls, l);) {
          size_t fnb = l.find_first_not_of(" \t");
          if (fnb != std::string::npos && l[fnb] == '#') continue;
          clean_e += l + " ";
        }
        std::vector<std::string> ids = identifiers(clean_e);
        // The first word is the enumerator, so `B = A + 1` gives B; the empty piece after a last
        // comma adds nothing.
        if (!ids.empty()) d.members.push_back(ids[0]);
      }
    } else {
      struct_members(body, "", &d.members);
    }
    return d;
  }
  if (is_typedef) {
    d.kind = "typedef";
    size_t fp = clean.find("(*");
    if (fp != std::string::npos) {
      d.name = declarator_name(clean);
      // In `typedef int (*cb)(int a, void *b);` the first ")" after "(*" closes the name, so the
      // next "(" opens the arguments, giving a and b.
      size_t args = clean.find('(', clean.find(')', fp));
      size_t close = clean.rfind(')');
      if (args != std::string::npos && close > args)
        for (const std::string& p : split_top(clean.substr(args + 1, close - args - 1), ',')) {
          std::string n = declarator_name(p);
          // A lone word here is a type: "void" is kept as the parameter, while another, as in
          // `(int)`, is left out.
          if (identifiers(p).size() <= 1) n = identifiers(p).empty() ? "" : (identifiers(p)[0] == "void" ? "void" : "");
          if (!n.empty()) d.params.push_back(n);
        }
    } else {
      std::string t = clean.substr(0, clean.rfind(';'));
      d.name = declarator_name(t);
    }
  }
  return d;
}

void scan(const std::string& path, bool returns, std::string* objects, std::string* warnings) {
  File f;
  f.path = path;
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  f.text = ss.str();
  f.line_starts.push_back(0);
  for (size_t i = 0; i < f.text.size(); ++i)
    if (f.text[i] == '\n') f.line_starts.push_back(i + 1);
  auto warn = [&](const DocWarning& w) {
    *warnings += std::string(warnings->empty() ? "" : ",\n") + "{\"file\":" + json_string(path) +
                 ",\"line\":" + std::to_string(w.pos.line) + ",\"class\":" + json_string(w.cls) +
                 ",\"text\":" + json_string(w.text) + "}";
  };
  size_t at = 0;
  while ((at = f.text.find("/**", at)) != std::string::npos) {
    // Accepts a comment only at the very start of a line, which passes over indented member
    // comments here; read_decl gathers those as part of their type.
    if (at > 0 && f.text[at - 1] != '\n') {
      at += 3;
      continue;
    }
    size_t end = f.text.find("*/", at + 3);
    if (end == std::string::npos) break;
    std::string comment = f.text.substr(at, end + 2 - at);
    unsigned line = f.line_at(at);
    // Comes before the claim test, so a comment that the reader then turns down can still get a
    // warning about its shape.
    if (auto w = kerneldoc_shape_warning(comment, path, line)) warn(*w);
    if (!kerneldoc_claims(comment)) {
      at = end + 2;
      continue;
    }
    KernelDocComment doc = parse_kerneldoc(comment, line);
    size_t next = end + 2;
    KdDecl decl;
    // Must run before kerneldoc_check and kerneldoc_entry, since it also adds the member comments
    // of a type to `doc`. A "doc" section has no declaration and goes on with an empty one.
    if (doc.kind != "doc") decl = read_decl(f, end + 2, doc, &doc);
    for (const DocWarning& w : kerneldoc_check(doc, decl, path, {returns})) warn(w);
    DocEntry e = kerneldoc_entry(doc, decl, {path, line});
    std::string o = "{\"file\":" + json_string(path) + ",\"line\":" + std::to_string(line) +
                    ",\"kind\":" + json_string(e.kind) + ",\"name\":" + json_string(e.name);
    for (auto [key, fields] : {std::pair{"params", &e.params}, std::pair{"members", &e.members}}) {
      o += std::string(",\"") + key + "\":[";
      bool first = true;
      for (const DocField& fl : *fields) {
        o += std::string(first ? "" : ",") + "{\"name\":" + json_string(fl.name) + ",\"text\":" +
             json_string(text_of(fl.text)) + "}";
        first = false;
      }
      o += "]";
    }
    o += "}";
    *objects += std::string(objects->empty() ? "" : ",\n") + o;
    // Resumes right after the comment and not after the declaration, so the declaration's text is
    // searched for further comments as well.
    at = next;
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool returns = false;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "-v") {
      returns = true;
    } else {
      paths.push_back(argv[i]);
    }
  }
  if (paths.empty())
    for (std::string l; std::getline(std::cin, l);) paths.push_back(l);
  // Both strings grow over all the paths, because the output puts the objects of every file ahead
  // of the warnings; scan adds a comma when its string already holds something.
  std::string objects, warnings;
  for (const std::string& p : paths) scan(p, returns, &objects, &warnings);
  std::cout << "{\"objects\":[\n" << objects << "],\n\"warnings\":[\n" << warnings << "]}\n";
}
