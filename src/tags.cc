// tags: adding to and searching tag lists.
#include "tags.h"

TagList::TagList(const TagList& other)
    : names_(other.names_), index_(other.index_ ? std::make_unique<Index>(*other.index_) : nullptr) {}

TagList& TagList::operator=(const TagList& other) {
  // The copy is complete before the noexcept move replaces this list, so a failed allocation
  // leaves the old names in place.
  if (this != &other) *this = TagList(other);
  return *this;
}

bool TagList::contains(std::string_view name) const {
  if (name.empty()) return true;
  if (!index_) {
    for (const std::string& n : names_)
      if (n == name) return true;
    return false;
  }
  return index_->find(name) != index_->end();
}

bool TagList::add(std::string_view name) {
  if (contains(name)) return false;
  names_.emplace_back(name);
  if (index_) {
    index_->insert(names_.back());
  } else if (names_.size() > kLinearLimit) {
    // The ninth name builds the set from all of names_, itself included; up to eight, contains
    // scans the vector.
    index_ = std::make_unique<Index>(names_.begin(), names_.end());
  }
  return true;
}

void TagList::add_text(std::string_view text) {
  for_each_tag_name(text, [this](std::string_view name) { add(name); });
}

void TagList::clear() {
  names_.clear();
  // A set left behind would make contains find dropped names and add refuse them.
  index_.reset();
}
