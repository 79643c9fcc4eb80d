// site_plan: the pages of a run in the order they are written, from the
// model alone.
#include "site_plan.h"

#include <string_view>
#include <unordered_map>

#include "vocabulary.h"

namespace {

const char* kind_name(PageKind kind) {
  switch (kind) {
    case PageKind::kTagIndex: return "tag index";
    case PageKind::kTag: return "tag";
    case PageKind::kModule: return "module";
    case PageKind::kLibrary: return "library";
    case PageKind::kMain: return "main";
  }
  return "";
}

// For every tag, the objects that carry it, in tree order: libraries,
// their modules, their objects, each in the order they were added. In the
// same walk over the objects, the named objects of the module pages go
// into `items`, the first of a name: a named object gives its module a
// page when the module is named too (has_named_children); and the tags of
// objects that carry "_top_" into `with_top`.
std::unordered_map<std::string_view, std::vector<PlacedObject>> objects_by_tag(
    const RunModel& model, std::unordered_map<std::string_view, PlacedObject>* items,
    std::unordered_set<std::string_view>* with_top) {
  size_t objects = 0;
  for (const auto& lib : model.root.children)
    for (const auto& mod : lib->children) objects += mod->children.size();
  items->reserve(objects);
  std::unordered_map<std::string_view, std::vector<PlacedObject>> by_tag;
  for (const auto& lib : model.root.children)
    for (const auto& mod : lib->children) {
      const bool paged = !mod->name.empty();
      for (const auto& obj : mod->children) {
        const PlacedObject placed{lib.get(), mod.get(), obj.get()};
        bool top = false;
        for (const std::string& tag : obj->tags.names()) {
          by_tag[tag].push_back(placed);
          top |= tag == kTopTag;
        }
        if (top)
          for (const std::string& tag : obj->tags.names()) with_top->insert(tag);
        if (paged && !obj->name.empty()) items->try_emplace(obj->name, placed);
      }
    }
  return by_tag;
}

class Planner {
 public:
  explicit Planner(SitePlan* plan) : plan_(plan) {}

  void add(PlannedPage page) {
    page.warnings_before = std::move(warnings_);
    warnings_.clear();
    if (page.subject.empty()) page.subject = page.name;
    auto [earlier, first] = by_file_.try_emplace(page.file, plan_->pages.size());
    if (!first) {
      page.replaces = earlier->second;
      earlier->second = plan_->pages.size();
    }
    plan_->pages.push_back(std::move(page));
  }

  // A warning printed before the next page.
  void warn(std::string line) { warnings_.push_back(std::move(line)); }

 private:
  SitePlan* plan_;
  std::unordered_map<std::string, size_t> by_file_;
  std::vector<std::string> warnings_;
};

PlannedPage page_of(PageKind kind, std::string name) {
  PlannedPage page;
  page.kind = kind;
  page.file = name + ".htm";
  page.name = std::move(name);
  return page;
}

// File names that no two pages share: a name that is taken gets a number.
class UniqueNames {
 public:
  // Takes `file` ("name.htm") for a page that must keep it.
  void reserve(const std::string& file) { taken_.insert(file); }

  // A free file name for the page named `name`: "/" and other bytes a file
  // name can't hold become "_", a name too long is cut, and a name taken
  // gets "-2", "-3"... before its ".htm".
  std::string take(std::string_view name) {
    std::string stem;
    for (char c : name) stem += c == '/' || c == '\0' ? '_' : c;
    if (stem.empty() || stem == "." || stem == "..") stem = "_" + stem;
    constexpr size_t kMostStem = 255 - 4 - 12;
    if (stem.size() > kMostStem) stem.resize(kMostStem);
    std::string file = stem + ".htm";
    for (unsigned n = 2; taken_.count(file); ++n) file = stem + "-" + std::to_string(n) + ".htm";
    taken_.insert(file);
    return file;
  }

 private:
  std::unordered_set<std::string> taken_;
};

}  // namespace

std::string clash_warning(const PlannedPage& page, const PlannedPage& earlier) {
  return "kivra: warning: " + page.file + " written twice: the " + kind_name(page.kind) +
         " page of " + page.subject + " replaces the " + kind_name(earlier.kind) + " page of " +
         earlier.subject;
}

std::string SitePlan::module_file(const DocNode& library, const DocNode& module) const {
  if (auto found = node_files.find(&module); found != node_files.end()) return found->second;
  return (library.name.empty() ? "" : library.name + "_") + module.name + ".htm";
}

std::string SitePlan::library_file(const DocNode& library) const {
  if (auto found = node_files.find(&library); found != node_files.end()) return found->second;
  return library.name + ".htm";
}

std::string SitePlan::tag_file(std::string_view tag) const {
  if (auto found = tag_files.find(std::string(tag)); found != tag_files.end()) return found->second;
  return std::string(tag) + ".htm";
}

SitePlan plan_site(const RunModel& model, const PlanOptions& options) {
  SitePlan plan;
  Planner planner(&plan);

  // With unique pages, the pages that keep their names take them first:
  // the index, the main page and the library pages; then the tag pages and
  // the module pages get free names in writing order.
  UniqueNames names;
  const bool unique = plan.unique_pages = options.unique_pages;
  if (unique) {
    names.reserve("tags.htm");
    names.reserve("kivra.htm");
    for (const auto& lib : model.root.children)
      if (!lib->name.empty()) plan.node_files[lib.get()] = names.take(lib->name);
  }

  planner.add(page_of(PageKind::kTagIndex, "tags"));
  std::unordered_set<std::string_view> with_top;
  auto by_tag = objects_by_tag(model, &plan.items, &with_top);
  for (const std::string& tag : model.all_tags.names()) {
    if (!tag_has_page(tag)) {
      if (tag_has_page_by_name(tag))
        planner.warn("kivra: tag '" + tag + "' names no page file: it gets no page");
      continue;
    }
    PlannedPage page = page_of(PageKind::kTag, tag);
    if (unique) page.file = plan.tag_files[tag] = names.take(tag);
    if (auto found = by_tag.find(tag); found != by_tag.end()) page.objects = std::move(found->second);
    page.has_top_objects = with_top.count(tag) != 0;
    planner.add(std::move(page));
  }

  for (const auto& lib : model.root.children) {
    for (const auto& mod : lib->children) {
      if (!has_named_children(*mod)) continue;
      PlannedPage page = page_of(PageKind::kModule, mod->name);
      page.library = lib.get();
      page.module = mod.get();
      if (!lib->name.empty()) {
        page.file = lib->name + "_" + page.file;
        page.subject = mod->name + " (library " + lib->name + ")";
      }
      if (unique) page.file = names.take((lib->name.empty() ? "" : lib->name + "_") + mod->name);
      plan.node_files[mod.get()] = page.file;
      planner.add(std::move(page));
    }
  }

  for (const auto& lib : model.root.children) {
    if (lib->name.empty()) continue;
    PlannedPage page = page_of(PageKind::kLibrary, lib->name);
    page.library = lib.get();
    if (unique) page.file = plan.node_files[lib.get()];
    planner.add(std::move(page));
  }

  planner.add(page_of(PageKind::kMain, "kivra"));
  return plan;
}
