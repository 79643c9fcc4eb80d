// docnode: the documentation tree of libraries, modules and objects.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "doc.h"
#include "tags.h"

/// A node of the documentation tree. The root's children are the
/// libraries, theirs the modules, theirs the documented objects.
struct DocNode {
  std::string name;  // library name, module name or normalised declaration
  TagList tags;      // tags of an object node
  /// An object node: the entries that document it, in the order they came
  /// (comments with one declaration document one object). The root, a
  /// library or a module: the texts routed to its page.
  std::vector<std::shared_ptr<const DocEntry>> entries;
  /// The children in the order in which they were added.
  std::vector<std::unique_ptr<DocNode>> children;
  /// The children that were added by name, by name; made with the first
  /// child, since most nodes (the objects) have none. Keys view the names
  /// of the children, which never change and never move.
  std::unique_ptr<std::unordered_map<std::string_view, DocNode*>> by_name;
};

/// The first child of `parent` named `name` (the empty name included, which
/// unnamed children bear), added as the last child when there is none.
DocNode* find_or_add_child(DocNode* parent, std::string_view name);
/// A new unnamed child of `parent`, added as its last child.
DocNode* add_unnamed_child(DocNode* parent);
/// Makes `child` the last child of `parent`, found by its name unless a
/// child of that name is there already; the child, where it is now.
DocNode* adopt_child(DocNode* parent, std::unique_ptr<DocNode> child);
/// True when `node` is named and has at least one named child.
bool has_named_children(const DocNode& node);
