// docnode: the documentation tree of libraries, modules and objects.
#pragma once

#include "zoka/vector/vector.h"

/// A node of the documentation tree. A zero-filled node is empty and unlinked.
struct docnode {
  vector name;  // library name, module name or normalised declaration
  vector docs;  // documentation text (HTML)
  vector tags;  // tag list ",a,b," (object nodes only)
  docnode* kv__treeparent;
  docnode* kv__treefirst;
  docnode* kv__treelast;
  docnode* kv__treenext;
  docnode* kv__treeprev;
};

/// The root: its children are the libraries, its docs the main page text.
extern docnode doc_root;

/// The child of `parent` named `name`, added as last child when missing;
/// with no name, always a new unnamed child.
docnode* find_or_add_child(docnode* parent, const vector* name);
/// The library node named `libname`.
docnode* library_node(const vector* libname);
/// The module node `modname` of library `libname`.
docnode* module_node(const vector* libname, const vector* modname);
/// The object node of `decl` in the module; a new unnamed one when `decl`
/// is absent or empty.
docnode* object_node(const vector* libname, const vector* modname, const vector* decl);
/// True when `node` is named and has at least one named child.
bool has_named_children(const docnode* node);
