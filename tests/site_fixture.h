// site_fixture: documentation trees built in a test, filed the way the
// merge files a scan's records, for the tests of the site plan, the theme
// and the page writing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "kivra_html.h"
#include "model.h"
#include "tags.h"

namespace site_fixture {

/// The file every comment of a built tree comes from, and the target that
/// the tests' source links give it.
inline const std::string kPath = "f.h";
inline std::string href_of(const std::string& path) { return "src/" + path; }
inline const std::string kHref = href_of(kPath);

/// The source link after a comment of kPath, as a text goes on after it.
inline const std::string kLink = kivra_source_link(kHref, kPath);
/// The same link where it ends a text, which is trimmed: without its
/// final newline.
inline const std::string kEndLink = kLink.substr(0, kLink.size() - 1);
/// The link without the blank and newline before it: what follows the
/// summary line of a one-line text.
inline const std::string kLinkAnchor = kEndLink.substr(2);

/// An entry of the kivra form from kPath: one piece of `kind` with `text`.
inline std::shared_ptr<DocEntry> entry_of(DocPart::Kind kind, std::string text,
                                          std::vector<std::string> tags, std::string name = "") {
  auto entry = std::make_shared<DocEntry>();
  entry->form = "kivra";
  entry->name = name;
  entry->decl = std::move(name);
  entry->tags = std::move(tags);
  entry->pos = {kPath, 1};
  entry->summary_line = text.starts_with('!');
  entry->parts.push_back({kind, std::move(text), {}, 1});
  return entry;
}

/// A tree built in the test.
class Site {
 public:
  /// A documented declaration (already in its normal form) in module
  /// `mod` of library `lib`, with the tag text `tags`.
  void document(const std::string& lib, const std::string& mod, std::string decl,
                std::string docs, std::string_view tags) {
    add(lib, mod,
        {ScanEvent::Kind::kEntity, {},
         entry_of(DocPart::Kind::kComment, std::move(docs), names_of(tags), std::move(decl))});
  }
  /// A tagged comment in module `mod` of library `lib`.
  void comment(const std::string& lib, const std::string& mod, std::string text,
               std::string_view tags) {
    add(lib, mod,
        {ScanEvent::Kind::kComment, {},
         entry_of(DocPart::Kind::kTagged, std::move(text), names_of(tags))});
  }
  /// A tag that only joins the run's list.
  void tag(std::string name) { add("", "", {ScanEvent::Kind::kRunTag, std::move(name), nullptr}); }

  RunModel model;

 private:
  static std::vector<std::string> names_of(std::string_view tags) {
    TagList list;
    list.add_text(tags);
    return list.names();
  }
  void add(const std::string& lib, const std::string& mod, ScanEvent e) {
    FileRecord record;
    record.push_back(std::move(e));
    file_record(&model, lib, mod, record);
  }
};

/// A small tree: a library io with module foo, the top-level module calc,
/// and a library empty whose only module has no named object; a run tag
/// that no object carries.
inline Site small_site() {
  Site site;
  site.comment("io", "foo", "!Input and output.", "library");
  site.comment("io", "foo", "!Reads files.\nAnd more.", "module");
  site.document("io", "foo", "int open(const char* name)", "!Opens a file.\nThe name is a path.",
                "function");
  site.document("io", "foo", "#define MAX", "Largest size.", "define");
  site.document("", "calc", "int add(int a, int b)", "!Adds.", "function,arith,_top_");
  site.document("", "calc", "int sub(int a, int b)", "Subtracts.", "function,arith,func");
  site.comment("", "calc", "!Example.\nText.", "mainpage");
  site.comment("", "calc", "Top note.", "arith,_top_");
  site.comment("empty", "bare", "Nothing named.", "module");
  site.tag("orphan");
  return site;
}

}  // namespace site_fixture
