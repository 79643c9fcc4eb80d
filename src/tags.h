// tags: tag lists, the names that classify documented objects, in the order
// in which each name was first added.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

/// A set of tag names that keeps the order of first appearance. A name is
/// never empty and holds no comma; names compare byte for byte.
class TagList {
 public:
  TagList() = default;
  TagList(const TagList& other);
  TagList& operator=(const TagList& other);
  TagList(TagList&&) noexcept = default;
  TagList& operator=(TagList&&) noexcept = default;

  /// True when `name` is in the list. An empty name counts as present, so
  /// that it is never added.
  bool contains(std::string_view name) const;
  /// Adds `name` at the end unless it is present; true when it was added.
  bool add(std::string_view name);
  /// Adds every name of `text` (see for_each_tag_name) in order.
  void add_text(std::string_view text);

  const std::vector<std::string>& names() const { return names_; }
  bool empty() const { return names_.empty(); }
  size_t size() const { return names_.size(); }
  void clear();

 private:
  // Short lists are searched in place; from this size on a set keeps the
  // names, so that no list costs more than a lookup per name. The set is
  // made then: most lists (an object's) stay short.
  static constexpr size_t kLinearLimit = 8;
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Index = std::unordered_set<std::string, Hash, std::equal_to<>>;
  std::vector<std::string> names_;
  std::unique_ptr<Index> index_;
};

/// Calls `fn` with each name of a tag text: blanks, tabs, newlines and
/// commas at its very start are skipped, then the names run from comma to
/// comma; empty names are passed over. The text ends at its first zero byte.
template <typename Fn>
void for_each_tag_name(std::string_view text, Fn&& fn) {
  if (size_t zero = text.find('\0'); zero != std::string_view::npos) text = text.substr(0, zero);
  size_t at = text.find_first_not_of(", \t\n");
  if (at == std::string_view::npos) return;
  text.remove_prefix(at);
  for (;;) {
    size_t comma = text.find(',');
    std::string_view name = text.substr(0, comma);
    if (!name.empty()) fn(name);
    if (comma == std::string_view::npos) return;
    text.remove_prefix(comma + 1);
  }
}
