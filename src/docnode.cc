// docnode: lookups and additions in the documentation tree.
#include "docnode.h"

DocNode* find_or_add_child(DocNode* parent, std::string_view name) {
  if (auto found = parent->by_name.find(name); found != parent->by_name.end())
    return found->second;
  DocNode* child = add_unnamed_child(parent);
  child->name = name;
  parent->by_name.emplace(child->name, child);
  return child;
}

DocNode* add_unnamed_child(DocNode* parent) {
  parent->children.push_back(std::make_unique<DocNode>());
  return parent->children.back().get();
}

bool has_named_children(const DocNode& node) {
  if (node.name.empty()) return false;
  for (const auto& child : node.children)
    if (!child->name.empty()) return true;
  return false;
}
