// scan_fixture: source texts through the real scanner, in-process, and the
// model they give.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "kivra_html.h"
#include "model.h"
#include "scan_file.h"
#include "scanner.h"

namespace scan_fixture {

/// The path that comments of the scanned texts link to.
inline constexpr const char* kPath = "src/a.h";

/// The source link that the pages show after a comment of `path`.
inline std::string link(const std::string& path = kPath) { return kivra_source_link(path, path); }

/// The texts of the pieces of each entry of `node`, joined, the entries
/// apart by "|".
inline std::string texts(const DocNode& node) {
  std::string out;
  for (size_t i = 0; i < node.entries.size(); ++i) {
    if (i) out += '|';
    for (const DocPart& p : node.entries[i]->parts) out += p.text;
  }
  return out;
}

/// The text of an object as the pages show it, its comments linking to
/// the files as named.
inline std::string html_of(const DocNode& node) {
  SiteInfo site;
  return kivra_object_html(node, site);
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

/// Scans `source` with `scanner` as the file `path`.
inline ScanResult scan_text(FileScanner& scanner, const std::string& source,
                            const std::string& path = kPath) {
  TempFile file(source);
  ScanResult result = scanner.scan(file.path());
  // The entries come from the file as named.
  for (ScanEvent& e : result.record) {
    if (!e.entry) continue;
    auto entry = std::make_shared<DocEntry>(*e.entry);
    entry->pos.file = path;
    e.entry = std::move(entry);
  }
  return result;
}

/// Scans `source` as the file `path` of module "m" of the library with the
/// empty name and files what it documents into `model`.
inline void scan_into(RunModel* model, const std::string& source, const std::string& path = kPath,
                      const ScanRules& rules = kivra_rules) {
  FileScanner scanner(rules);
  ScanResult result = scan_text(scanner, source, path);
  ASSERT_FALSE(result.failure) << result.failure->message;
  file_record(model, "", "m", result.record);
}

/// One object node as the tests compare it; tags as ",a,b,".
struct Obj {
  std::string decl;
  std::string docs;
  std::string tags;
  bool operator==(const Obj&) const = default;
};

/// The names of a tag list as ",a,b," (empty for no names).
inline std::string tag_text(const TagList& tags) {
  std::string s;
  for (const std::string& name : tags.names()) s += "," + name;
  return s.empty() ? s : s + ",";
}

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
inline const DocNode* child_named(const DocNode* parent, const std::string& name) {
  if (!parent) return nullptr;
  for (const auto& c : parent->children)
    if (c->name == name) return c.get();
  return nullptr;
}

/// The module node `mod` of library `lib`, or null.
inline const DocNode* module_of(const RunModel& model, const std::string& lib = "",
                                const std::string& mod = "m") {
  return child_named(child_named(&model.root, lib), mod);
}

/// The objects of module `mod` of library `lib`, in tree order.
inline std::vector<Obj> objects_of(const RunModel& model, const std::string& lib = "",
                                   const std::string& mod = "m") {
  std::vector<Obj> out;
  const DocNode* m = module_of(model, lib, mod);
  if (!m) return out;
  for (const auto& c : m->children) out.push_back({c->name, html_of(*c), tag_text(c->tags)});
  return out;
}

/// `o` with its docs trimmed the way the commit trims them.
inline Obj filed(Obj o) {
  o.docs = committed(o.docs);
  return o;
}

}  // namespace scan_fixture
