// site_plan: which pages a run writes, under which file names, with which
// objects, and which pages replace which. Made from the whole model; the
// theme renders each planned page and the page store writes it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model.h"

/// What a page is.
enum class PageKind { kTagIndex, kTag, kModule, kLibrary, kMain };

/// An object with the library and module it belongs to.
struct PlacedObject {
  const DocNode* library;
  const DocNode* module;
  const DocNode* object;
};

inline constexpr size_t kNoPage = size_t(-1);

/// One page of the site.
struct PlannedPage {
  PageKind kind = PageKind::kMain;
  /// The file name in the output directory: "io.htm", "lib_io.htm".
  std::string file;
  /// The page's name, as its title shows it: the tag, module or library
  /// name, "tags" or "kivra".
  std::string name;
  /// Library pages: the library. Module pages: the module's library.
  const DocNode* library = nullptr;
  /// Module pages: the module.
  const DocNode* module = nullptr;
  /// Tag pages: the objects that carry the tag, in the order of the tree.
  std::vector<PlacedObject> objects;
  /// Lines to print where warnings go before this page is written.
  std::vector<std::string> warnings_before;
  /// The earlier page of the same file name that this one replaces (an
  /// index into SitePlan::pages), or kNoPage.
  size_t replaces = kNoPage;
  /// What the page is of, for the warning when it replaces another: the
  /// name, and "(library L)" after a module's.
  std::string subject;
  /// Tag pages: whether one of `objects` also carries the tag "_top_".
  bool has_top_objects = false;
};

/// The pages of a run in the order they are written, and the file name of
/// each library, module and tag page, which links to them name.
struct SitePlan {
  std::vector<PlannedPage> pages;
  std::unordered_map<const DocNode*, std::string> node_files;
  std::unordered_map<std::string, std::string> tag_files;
  /// The named objects on module pages by name, the first of a name, for
  /// the references of the rendered comment forms.
  std::unordered_map<std::string_view, PlacedObject> items;
  /// Planned with unique pages (PlanOptions).
  bool unique_pages = false;

  /// The page file of `module` of `library`: the planned one, or for a
  /// module without a page the name it would have.
  std::string module_file(const DocNode& library, const DocNode& module) const;
  /// The planned page file of a library or module, where the plan names
  /// one: no copy, for the links that a theme writes for every object.
  const std::string* planned_file(const DocNode& node) const {
    auto found = node_files.find(&node);
    return found == node_files.end() ? nullptr : &found->second;
  }
  /// The page file of the named library `library`.
  std::string library_file(const DocNode& library) const;
  /// The page file of `tag`.
  std::string tag_file(std::string_view tag) const;
};

struct PlanOptions {
  /// No page replaces another: a page whose file name is taken gets a name
  /// of its own, and module names, which may hold "/", become file names.
  bool unique_pages = false;
};

/// Plans the pages of `model`: tags.htm, a page per tag that has one, a
/// page per module with a named object, a page per named library, then
/// kivra.htm.
SitePlan plan_site(const RunModel& model, const PlanOptions& options = {});

/// The warning printed when `page` replaces `earlier` (without newline).
std::string clash_warning(const PlannedPage& page, const PlannedPage& earlier);
