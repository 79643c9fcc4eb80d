// docnode: lookups and links of the documentation tree.
#include "docnode.h"

#include <cstdlib>
#include <cstring>

#include "check.h"
#include "text.h"

docnode doc_root;

namespace {

// Links `ptr` in as the last child of `parent`.
void append_child(docnode* parent, docnode* ptr) {
  KV_CHECK("kivra", ptr);
  KV_CHECK("kivra", !(ptr)->kv__treeparent);
  KV_CHECK("kivra", (ptr) != (parent));
  ptr->kv__treeparent = parent;
  if (parent->kv__treelast) parent->kv__treelast->kv__treenext = ptr;
  ptr->kv__treeprev = parent->kv__treelast;
  ptr->kv__treenext = nullptr;
  parent->kv__treelast = ptr;
  if (!parent->kv__treefirst) parent->kv__treefirst = ptr;
}

}  // namespace

docnode* find_or_add_child(docnode* parent, const vector* name) {
  KV_CHECK("kivra", parent);
  if (name) {
    for (docnode* child = parent->kv__treefirst; child; child = child->kv__treenext) {
      if (child->name.len == name->len &&
          (name->len == 0 || std::memcmp(child->name.data, name->data, name->len) == 0))
        return child;
    }
  }
  auto* ptr = static_cast<docnode*>(std::calloc(1, sizeof(docnode)));
  KV_CHECK("kivra", ptr);
  if (name) text_append(&ptr->name, name->data, name->len);
  append_child(parent, ptr);
  return ptr;
}

docnode* library_node(const vector* libname) {
  KV_CHECK("kivra", libname);
  return find_or_add_child(&doc_root, libname);
}

docnode* module_node(const vector* libname, const vector* modname) {
  KV_CHECK("kivra", libname);
  KV_CHECK("kivra", modname);
  return find_or_add_child(library_node(libname), modname);
}

docnode* object_node(const vector* libname, const vector* modname, const vector* decl) {
  docnode* m = module_node(libname, modname);
  if (decl && decl->len != 0) return find_or_add_child(m, decl);
  return find_or_add_child(m, nullptr);
}

bool has_named_children(const docnode* node) {
  if (node->name.len == 0) return false;
  for (const docnode* child = node->kv__treefirst; child; child = child->kv__treenext)
    if (child->name.len != 0) return true;
  return false;
}
