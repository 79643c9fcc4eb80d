// docnode: lookups and additions in the documentation tree.
#include "docnode.h"

namespace {

std::unordered_map<std::string_view, DocNode*>& children_by_name(DocNode* parent) {
  if (!parent->by_name) parent->by_name = std::make_unique<std::unordered_map<std::string_view, DocNode*>>();
  return *parent->by_name;
}

}  // namespace

DocNode* find_or_add_child(DocNode* parent, std::string_view name) {
  // A null index means these functions have added no child yet, so there is nothing to search.
  if (parent->by_name)
    if (auto found = parent->by_name->find(name); found != parent->by_name->end()) return found->second;
  parent->children.push_back(std::make_unique<DocNode>());
  DocNode* child = parent->children.back().get();
  child->name = name;
  // The key must view `child->name`, set just above, and not the argument `name`, whose bytes may
  // not outlive the call.
  children_by_name(parent).emplace(child->name, child);
  return child;
}

// Two calls make two children; find_or_add_child with an empty name then returns the first of
// them.
DocNode* add_unnamed_child(DocNode* parent) {
  parent->children.push_back(std::make_unique<DocNode>());
  DocNode* child = parent->children.back().get();
  // The empty name finds the first child without a name.
  children_by_name(parent).try_emplace(std::string_view(), child);
  return child;
}

DocNode* adopt_child(DocNode* parent, std::unique_ptr<DocNode> child) {
  // Taken before the move, which leaves `child` null.
  DocNode* adopted = child.get();
  parent->children.push_back(std::move(child));
  children_by_name(parent).emplace(adopted->name, adopted);
  return adopted;
}

bool has_named_children(const DocNode& node) {
  if (node.name.empty()) return false;
  // A non-empty index would not prove a named child: one unnamed child already puts the empty name
  // in it.
  for (const auto& child : node.children)
    if (!child->name.empty()) return true;
  return false;
}
