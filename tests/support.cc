// support: helpers shared by the tests.
#include "support.h"

#include <cstdlib>
#include <cstring>

#include "globals.h"
#include "text.h"

// Frees documentation trees and the shared vectors between tests, and converts between strings and
// byte vectors. The reset releases the nodes below the root first, then the root's own vectors,
// because the root is a global that is zeroed rather than freed.
void free_tree_below(docnode* node) {
  docnode* child = node->kv__treefirst;
  while (child) {
    // Read before the child is freed, since the sibling link lives in the child itself.
    docnode* next = child->kv__treenext;
    free_tree_below(child);
    vector_free(&child->name);
    vector_free(&child->docs);
    vector_free(&child->tags);
    std::free(child);
    child = next;
  }
  node->kv__treefirst = node->kv__treelast = nullptr;
}

void reset_run_state() {
  free_tree_below(&doc_root);
  vector_free(&doc_root.name);
  vector_free(&doc_root.docs);
  vector_free(&doc_root.tags);
  std::memset(&doc_root, 0, sizeof doc_root);
  for (vector* v : {&cur_file, &modname, &libname, &all_tags, &cur_decl, &cur_docs, &cur_tags})
    vector_free(v);
}

vector make_text(std::string_view s) {
  vector v;
  vector_init(&v);
  text_append(&v, s);
  return v;
}

std::string text_of(const vector& v) { return std::string(text_view(&v)); }
