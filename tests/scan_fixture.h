// scan_fixture: feeding source texts through the real scanner in-process.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "globals.h"
#include "model.h"
#include "scanner.h"
#include "support.h"
#include "text.h"

namespace scan_fixture {

/// The path that comments of the scanned texts link to.
inline constexpr const char* kPath = "src/a.h";

/// The source link that the comment reader appends for `path`.
inline std::string link(const std::string& path = kPath) {
  return " \n(<a href=\"" + path + "\">" + path + "</a>)\n";
}

/// `s` without leading and trailing white space, as a commit files texts.
inline std::string committed(const std::string& s) {
  const char* white = "\t\n\v\f\r ";
  size_t first = s.find_first_not_of(white);
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(white) - first + 1);
}

/// A temporary file holding `bytes`, removed again with the object.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    char name[] = "/tmp/kivra_scan_XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    path_ = name;
    FILE* f = fdopen(fd, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ~TempFile() { std::remove(path_.c_str()); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// Points the scanner at a temporary file holding `bytes`, for reading it
/// with the comment reader directly; closes the file again at the end.
class ScanInput {
 public:
  explicit ScanInput(const std::string& bytes) : file_(bytes) {
    text_clear(&cur_file);
    text_append(&cur_file, kPath);
    yyin = std::fopen(file_.path().c_str(), "r");
    EXPECT_TRUE(yyin);
    scanner_reset();
  }
  ~ScanInput() {
    std::fclose(yyin);
    yyin = nullptr;
  }
  ScanInput(const ScanInput&) = delete;
  ScanInput& operator=(const ScanInput&) = delete;

  /// The rest of the input, as scan_input delivers it.
  std::string rest() {
    std::string s;
    for (int c = scan_input(); c != kScanEof; c = scan_input()) s += char(c);
    return s;
  }

 private:
  TempFile file_;
};

/// Scans `source` as the file `path` of module "m" the way the walk does:
/// reset, yylex to the end, commit what is pending.
inline void scan_source(const std::string& source, const std::string& path = kPath) {
  if (modname.len == 0) text_append(&modname, "m");
  TempFile file(source);
  text_clear(&cur_file);
  text_append(&cur_file, path);
  yyin = std::fopen(file.path().c_str(), "r");
  ASSERT_TRUE(yyin);
  scanner_reset();
  yylex();
  commit_entity();
  std::fclose(yyin);
  yyin = nullptr;
}

/// One object node as the tests compare it.
struct Obj {
  std::string decl;
  std::string docs;
  std::string tags;
  bool operator==(const Obj&) const = default;
};

inline void PrintTo(const Obj& o, std::ostream* os) {
  auto show = [](const std::string& s) {
    std::string out;
    for (char c : s) {
      if (c == '\n') out += "\\n";
      else if (c == '\r') out += "\\r";
      else if (c == '\0') out += "\\0";
      else out += c;
    }
    return out;
  };
  *os << "{decl \"" << show(o.decl) << "\", docs \"" << show(o.docs) << "\", tags \""
      << show(o.tags) << "\"}";
}

/// The child of `parent` named `name`, or null.
inline const docnode* child_named(const docnode* parent, const std::string& name) {
  if (!parent) return nullptr;
  for (const docnode* c = parent->kv__treefirst; c; c = c->kv__treenext)
    if (text_of(c->name) == name) return c;
  return nullptr;
}

/// The module node `mod` of library `lib`, or null.
inline const docnode* module_of(const std::string& lib = "", const std::string& mod = "m") {
  return child_named(child_named(&doc_root, lib), mod);
}

/// The objects of module `mod` of library `lib`, in tree order.
inline std::vector<Obj> objects_of(const std::string& lib = "", const std::string& mod = "m") {
  std::vector<Obj> out;
  const docnode* m = module_of(lib, mod);
  if (!m) return out;
  for (const docnode* c = m->kv__treefirst; c; c = c->kv__treenext)
    out.push_back({text_of(c->name), text_of(c->docs), text_of(c->tags)});
  return out;
}

/// `o` with its docs trimmed the way the commit trims them.
inline Obj filed(Obj o) {
  o.docs = committed(o.docs);
  return o;
}

}  // namespace scan_fixture
