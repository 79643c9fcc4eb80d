// modern_index: the short names, kinds and anchors of the documented
// objects, found once over the whole model.
#include "modern_index.h"

#include "declaration.h"
#include "doc.h"
#include "vocabulary.h"

namespace {

// The identifier that ends at `end` (exclusive) in `text`, skipping blanks
// before it; empty when none ends there.
std::string_view ident_before(std::string_view text, size_t end) {
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\n')) --end;
  size_t start = end;
  while (start > 0 && is_ident_char(text[start - 1])) --start;
  while (start < end && !is_ident_start(text[start])) ++start;
  return text.substr(start, end - start);
}

// The identifier that starts at or after `at`, skipping blanks and `skip`.
std::string_view ident_after(std::string_view text, size_t at, std::string_view skip) {
  while (at < text.size() && skip.find(text[at]) != std::string_view::npos) ++at;
  size_t end = at;
  while (end < text.size() && is_ident_char(text[end])) ++end;
  if (at == end || !is_ident_start(text[at])) return {};
  return text.substr(at, end - at);
}

// The position after the parenthesis that closes the one at `open`, or
// the end of `text`.
size_t matching_paren(std::string_view text, size_t open) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i + 1;
  }
  return text.size();
}

// The anchor of a short name: the name where it is an identifier, since
// an id holds no blank; otherwise its identifier characters after an "x".
std::string anchor_base(std::string_view name) {
  bool plain = !name.empty() && is_ident_start(name.front());
  for (char c : name) plain = plain && is_ident_char(c);
  if (plain) return std::string(name);
  std::string anchor = "x";
  for (char c : name)
    if (is_ident_char(c)) anchor += c;
  return anchor;
}

}  // namespace

std::string declared_name(std::string_view decl) {
  std::string_view d = decl;
  while (!d.empty() && (d.front() == ' ' || d.front() == '\t' || d.front() == '\n')) d.remove_prefix(1);
  if (d.starts_with('#')) d.remove_prefix(1);
  if (d.starts_with("define") && d.size() > 6 && !is_ident_char(d[6])) {
    std::string_view name = ident_after(d, 6, " \t");
    if (!name.empty()) return std::string(name);
  }
  // The first parentheses that are no attribute: a parameter list, or
  // those around the pointer of "int (*handler)(int)".
  for (size_t paren = d.find('('); paren != std::string_view::npos;) {
    std::string_view before = ident_before(d, paren);
    if (before.starts_with("__attribute") || before == "__declspec" || before == "_Alignas" ||
        before == "alignas") {
      paren = d.find('(', matching_paren(d, paren));
      continue;
    }
    size_t after = d.find_first_not_of(" \t", paren + 1);
    if (after != std::string_view::npos && d[after] == '*') {
      std::string_view pointer = ident_after(d, after, " \t*");
      if (!pointer.empty()) return std::string(pointer);
    }
    if (!before.empty()) return std::string(before);
    break;
  }
  // "extern int table[10];", "} Point;", "typedef struct shape Shape;"
  size_t end = d.size();
  for (;;) {
    while (end > 0 && (d[end - 1] == ' ' || d[end - 1] == ';' || d[end - 1] == '\t' ||
                       d[end - 1] == '\n'))
      --end;
    if (end == 0 || d[end - 1] != ']') break;
    size_t open = d.rfind('[', end - 1);
    if (open == std::string_view::npos) break;
    end = open;
  }
  std::string_view name = ident_before(d, end);
  return name.empty() ? std::string(decl) : std::string(name);
}

std::string url_path(std::string_view file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr std::string_view kKept = "-._~!$&'()*+,;=:@/";
  std::string url;
  for (char c : file) {
    unsigned char b = static_cast<unsigned char>(c);
    if ((b < 0x80 && is_ident_char(c)) || kKept.find(c) != std::string_view::npos) {
      url += c;
    } else {
      url += '%';
      url += kHex[b >> 4];
      url += kHex[b & 15];
    }
  }
  return url;
}

std::string object_kind(const DocNode& object) {
  for (const auto& entry : object.entries)
    if (entry && !entry->kind.empty()) return entry->kind;
  return std::string(kind_of_tags(object.tags.names()));
}

ModernIndex::ModernIndex(const RunModel& model, const SitePlan& plan) {
  (void)model;
  std::vector<bool> replaced(plan.pages.size(), false);
  for (const PlannedPage& page : plan.pages)
    if (page.replaces != kNoPage && page.replaces < replaced.size()) replaced[page.replaces] = true;
  for (size_t i = 0; i < plan.pages.size(); ++i) {
    const PlannedPage& page = plan.pages[i];
    if (replaced[i]) continue;
    if (page.kind == PageKind::kTag) tag_pages_.insert(page.name);
    if (page.kind == PageKind::kLibrary && page.library) page_files_[page.library] = page.file;
    if (page.kind == PageKind::kModule && page.module) page_files_[page.module] = page.file;
    if (page.kind != PageKind::kModule || !page.module) continue;
    std::unordered_set<std::string> anchors;
    for (const auto& child : page.module->children) {
      if (child->name.empty()) continue;
      ObjectRef ref;
      ref.library = page.library;
      ref.module = page.module;
      ref.object = child.get();
      const DocEntry* first = child->entries.empty() ? nullptr : child->entries.front().get();
      if (first && first->form != "kivra" && !first->name.empty())
        ref.name = first->name;
      else
        ref.name = declared_name(child->name);
      ref.kind = object_kind(*child);
      ref.file = page.file;
      std::string base = anchor_base(ref.name);
      ref.anchor = base;
      for (unsigned n = 2; !anchors.insert(ref.anchor).second; ++n)
        ref.anchor = base + "-" + std::to_string(n);
      by_node_.emplace(ref.object, objects_.size());
      objects_.push_back(std::move(ref));
    }
  }
  // Keys view the names in objects_, which no longer grows.
  for (size_t i = 0; i < objects_.size(); ++i) by_name_.try_emplace(objects_[i].name, i);
}

const ObjectRef* ModernIndex::find(const DocNode* object) const {
  auto found = by_node_.find(object);
  return found == by_node_.end() ? nullptr : &objects_[found->second];
}

const ObjectRef* ModernIndex::find_name(std::string_view name) const {
  // "io_open()" names the function io_open.
  if (name.ends_with("()")) name.remove_suffix(2);
  auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : &objects_[found->second];
}

const std::string* ModernIndex::page_file(const DocNode* node) const {
  auto found = page_files_.find(node);
  return found == page_files_.end() ? nullptr : &found->second;
}
