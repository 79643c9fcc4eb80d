// modern_index: where each documented object stands on the pages of the
// modern theme (its page, its anchor, its short name and kind), and the
// lookup from a name to its entry that links between entries use. Made
// once from the whole model and the site plan.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "docnode.h"
#include "site_plan.h"

/// A documented object on its module page.
struct ObjectRef {
  const DocNode* library = nullptr;
  const DocNode* module = nullptr;
  const DocNode* object = nullptr;
  /// The short name: the identifier the declaration declares.
  std::string name;
  /// "function", "define", "type"...; empty when unknown.
  std::string kind;
  /// The module page's file name and the entry's anchor on it.
  std::string file;
  std::string anchor;
};

class ModernIndex {
 public:
  /// Indexes the named objects of every module page of `plan` that no
  /// later page replaces, in the order of the plan.
  ModernIndex(const RunModel& model, const SitePlan& plan);

  const std::vector<ObjectRef>& objects() const { return objects_; }
  /// The entry of `object`, or null when it has none (an unnamed object,
  /// or one whose module page a later page replaces).
  const ObjectRef* find(const DocNode* object) const;
  /// The first entry whose short name is `name` (a function's with or
  /// without "()" after it), or null.
  const ObjectRef* find_name(std::string_view name) const;
  /// The file of the page of a library or module node, or null when it
  /// has none that stays.
  const std::string* page_file(const DocNode* node) const;
  /// True when the tag `tag` has a page of its own.
  bool tag_has_page(std::string_view tag) const { return tag_pages_.count(std::string(tag)) != 0; }

 private:
  std::vector<ObjectRef> objects_;
  std::unordered_map<const DocNode*, size_t> by_node_;
  std::unordered_map<std::string_view, size_t> by_name_;
  std::unordered_map<const DocNode*, std::string> page_files_;
  std::unordered_set<std::string> tag_pages_;
};

/// The identifier that a declaration in its normal form declares: the
/// macro of a #define, the function before its parameter list, the
/// pointer of a function pointer type, otherwise the last identifier
/// before a closing ";" and any array bounds. The whole declaration when
/// it holds no identifier.
std::string declared_name(std::string_view decl);

/// A file name as a relative URL: the bytes that a URL's path can't hold
/// as they are ("<", blanks, "%", "#", "?", bytes past ASCII...) in percent
/// form, so that a tag or module of any name gets a valid link.
std::string url_path(std::string_view file);

/// The kind of an object: the kind of its first entry that names one, or
/// the first of its tags that is a kind ("function", "type", "define",
/// "macro", "global"); empty when neither says.
std::string object_kind(const DocNode& object);
