// vocabulary: which tags get pages and entries, by the reserved names.
#include "vocabulary.h"

// The lookups below depend on the page tags standing first.
static_assert(kTagWords[0].role == TagRole::kPage && kTagWords[0].name == kMainPageTag);
static_assert(kTagWords[1].role == TagRole::kPage && kTagWords[1].name == kLibraryTag);
static_assert(kTagWords[2].role == TagRole::kPage && kTagWords[2].name == kModuleTag);

namespace {

// True when `tag` is a non-empty beginning of `word` ("m", "lib", "func").
bool begins(std::string_view word, std::string_view tag) {
  return !tag.empty() && word.starts_with(tag);
}

}  // namespace

std::vector<TagWord> kind_tags() {
  std::vector<TagWord> kinds;
  for (const TagWord& w : kTagWords)
    if (w.role == TagRole::kKind) kinds.push_back(w);
  return kinds;
}

bool tag_names_file(std::string_view tag) {
  // With ".htm" the name must fit one directory entry of 255 bytes.
  return tag.size() <= 255 - 4 && tag.find('/') == std::string_view::npos;
}

bool tag_has_page_by_name(std::string_view tag) {
  for (const TagWord& w : kTagWords)
    if (w.role == TagRole::kPage && begins(w.name, tag)) return false;
  return !tag.starts_with(kTopTag);
}

bool tag_has_page(std::string_view tag) { return tag_has_page_by_name(tag) && tag_names_file(tag); }

bool tag_is_listed(std::string_view tag) {
  for (const TagWord& w : kTagWords)
    if (begins(w.name, tag)) return false;
  return !tag.starts_with(kTopTag) && tag_names_file(tag);
}

std::string_view kind_of_tags(const std::vector<std::string>& tags) {
  for (const std::string& tag : tags)
    for (const TagWord& w : kTagWords)
      if (w.role == TagRole::kKind && w.name == tag) return w.name;
  return {};
}

std::string_view kind_tag_of(std::string_view kind) {
  if (kind == "function" || kind == "macro" || kind == "define" || kind == "global") return kind;
  if (kind == "variable") return "global";
  if (kind == "doc" || kind.empty()) return {};
  return "type";
}
