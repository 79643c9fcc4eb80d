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
// their modules, their objects, each in the order they were added.
std::unordered_map<std::string_view, std::vector<PlacedObject>> objects_by_tag(
    const RunModel& model) {
  std::unordered_map<std::string_view, std::vector<PlacedObject>> by_tag;
  for (const auto& lib : model.root.children)
    for (const auto& mod : lib->children)
      for (const auto& obj : mod->children)
        for (const std::string& tag : obj->tags.names())
          by_tag[tag].push_back({lib.get(), mod.get(), obj.get()});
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
  PlannedPage page{kind, name + ".htm", std::move(name)};
  return page;
}

}  // namespace

std::string clash_warning(const PlannedPage& page, const PlannedPage& earlier) {
  return "kivra: warning: " + page.file + " written twice: the " + kind_name(page.kind) +
         " page of " + page.subject + " replaces the " + kind_name(earlier.kind) + " page of " +
         earlier.subject;
}

SitePlan plan_site(const RunModel& model) {
  SitePlan plan;
  Planner planner(&plan);

  planner.add(page_of(PageKind::kTagIndex, "tags"));
  auto by_tag = objects_by_tag(model);
  for (const std::string& tag : model.all_tags.names()) {
    if (!tag_has_page(tag)) {
      if (tag_has_page_by_name(tag))
        planner.warn("kivra: tag '" + tag + "' names no page file: it gets no page");
      continue;
    }
    PlannedPage page = page_of(PageKind::kTag, tag);
    if (auto found = by_tag.find(tag); found != by_tag.end()) page.objects = std::move(found->second);
    planner.add(std::move(page));
  }

  for (const auto& lib : model.root.children) {
    for (const auto& mod : lib->children) {
      if (!has_named_children(*mod)) continue;
      PlannedPage page{PageKind::kModule, mod->name + ".htm", mod->name, lib.get(), mod.get()};
      if (!lib->name.empty()) {
        page.file = lib->name + "_" + page.file;
        page.subject = mod->name + " (library " + lib->name + ")";
      }
      planner.add(std::move(page));
    }
  }

  for (const auto& lib : model.root.children) {
    if (lib->name.empty()) continue;
    PlannedPage page = page_of(PageKind::kLibrary, lib->name);
    page.library = lib.get();
    planner.add(std::move(page));
  }

  planner.add(page_of(PageKind::kMain, "kivra"));
  return plan;
}
