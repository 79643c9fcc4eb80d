// tag_pages: the tag index tags.htm and one page per tag.
#include <unordered_map>
#include <vector>

#include "pages.h"

namespace {

// The tags that the lists leave out, and every non-empty beginning of
// them ("m", "lib", "func"). The first three get no page either.
constexpr std::string_view kReserved[] = {"mainpage", "library", "module", "function",
                                          "type",     "define",  "macro",  "global"};
constexpr int kPageWords = 3;

bool matches(std::string_view word, std::string_view tag) {
  return !tag.empty() && word.starts_with(tag);
}

bool begins_top(std::string_view tag) { return tag.starts_with("_top_"); }

// Without the test of the file name: what the lists and pages would do
// with a tag whose page can be created.
bool has_page_by_name(std::string_view tag) {
  for (int i = 0; i < kPageWords; ++i)
    if (matches(kReserved[i], tag)) return false;
  return !begins_top(tag);
}

constexpr std::string_view kFixedEntries[] = {
    "<li><a href=\"function.htm\">function</a> Functions</li>",
    "<li><a href=\"type.htm\">type</a> Data types such as typedefs</li>",
    "<li><a href=\"define.htm\">define</a> Preprocessor defines</li>",
    "<li><a href=\"macro.htm\">macro</a> Preprocessor macros</li>",
    "<li><a href=\"global.htm\">global</a> Global variables</li>",
};
static_assert(kFixedEntries[0].size() == 54);
static_assert(kFixedEntries[1].size() == 64);
static_assert(kFixedEntries[2].size() == 61);
static_assert(kFixedEntries[3].size() == 58);
static_assert(kFixedEntries[4].size() == 57);

// An object with the library and module it belongs to.
struct Placed {
  const DocNode* library;
  const DocNode* module;
  const DocNode* object;
};

// For every tag, the objects that carry it, in tree order: libraries,
// their modules, their objects, each in the order they were added.
std::unordered_map<std::string_view, std::vector<Placed>> objects_by_tag(const RunModel& model) {
  std::unordered_map<std::string_view, std::vector<Placed>> by_tag;
  for (const auto& lib : model.root.children)
    for (const auto& mod : lib->children)
      for (const auto& obj : mod->children)
        for (const std::string& tag : obj->tags.names())
          by_tag[tag].push_back({lib.get(), mod.get(), obj.get()});
  return by_tag;
}

// One tag page: its heading, the objects that carry the tag and "_top_"
// with their whole docs, then the list of the other objects that carry it.
std::optional<RunError> write_tag_page(const std::string& tag, const std::vector<Placed>& objects,
                                       PageWriter& pages) {
  Page page = pages.open(PageKind::kTag, nullptr, tag, true);
  std::string& out = page.text;
  out += "<h1>";
  emit_string(&out, tag);
  out += "</h1>";
  for (const Placed& p : objects) {
    if (!p.object->tags.contains("_top_")) continue;
    emit_docs(&out, *p.object, DocsMode::full);
    out += "<br>";
    emit_backref(&out, *p.library, *p.module);
    out += "<p>\n";
  }
  out += "<ul>";
  for (const Placed& p : objects) {
    if (p.object->tags.contains("_top_")) continue;
    out += "<li>\n";
    emit_entry(&out, *p.object);
    out += "<br>";
    emit_backref(&out, *p.library, *p.module);
    out += "<p></li>\n";
  }
  out += "</ul>";
  return pages.close(&page);
}

void report_unnamed_page(std::string_view tag) {
  std::fputs("kivra: tag '", stderr);
  std::fwrite(tag.data(), 1, tag.size(), stderr);
  std::fputs("' names no page file: it gets no page\n", stderr);
}

}  // namespace

bool tag_names_file(std::string_view tag) {
  // With ".htm" the name must fit one directory entry of 255 bytes.
  return tag.size() <= 255 - 4 && tag.find('/') == std::string_view::npos;
}

bool tag_is_listed(std::string_view tag) {
  for (std::string_view word : kReserved)
    if (matches(word, tag)) return false;
  return !begins_top(tag) && tag_names_file(tag);
}

bool tag_has_page(std::string_view tag) { return has_page_by_name(tag) && tag_names_file(tag); }

void emit_tag_list(std::string* out, const TagList& all_tags) {
  out->append("<h2>tags:</h2><ul>");
  for (std::string_view entry : kFixedEntries) out->append(entry);
  for (const std::string& tag : all_tags.names()) {
    if (!tag_is_listed(tag)) continue;
    out->append("<li><a href=\"");
    out->append(tag);
    out->append(".htm\">");
    out->append(tag);
    out->append("</a></li>");
  }
  out->append("</ul>");
}

std::optional<RunError> write_tag_pages(const RunModel& model, PageWriter& pages) {
  Page index = pages.open(PageKind::kTagIndex, nullptr, "tags", true);
  emit_tag_list(&index.text, model.all_tags);
  if (auto failure = pages.close(&index)) return failure;

  const auto by_tag = objects_by_tag(model);
  const std::vector<Placed> none;
  for (const std::string& tag : model.all_tags.names()) {
    if (!tag_has_page(tag)) {
      if (has_page_by_name(tag)) report_unnamed_page(tag);
      continue;
    }
    auto found = by_tag.find(tag);
    if (auto failure = write_tag_page(tag, found == by_tag.end() ? none : found->second, pages))
      return failure;
  }
  return std::nullopt;
}
