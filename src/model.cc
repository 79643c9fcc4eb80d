// model: the entity commit, the tagged-comment commit and page docs.
#include "model.h"

#include "globals.h"
#include "tags.h"
#include "text.h"

namespace {

bool is_white(unsigned char c) { return (c >= 9 && c <= 13) || c == ' '; }

// Swaps a space that stands before `c` behind it; true when anything moved.
bool sweep_space_before(vector* v, unsigned char c) {
  unsigned char* b = vector_bytes(v);
  bool changed = false;
  for (uint32_t i = 1; i < v->len; ++i) {
    if (b[i - 1] == ' ' && b[i] == c) {
      b[i - 1] = c;
      b[i] = ' ';
      changed = true;
    }
  }
  return changed;
}

// Removes the second of two spaces in a row, skipping the byte that moves up.
bool sweep_double_spaces(vector* v) {
  bool changed = false;
  for (uint32_t i = 1; i < v->len; ++i) {
    unsigned char* b = vector_bytes(v);
    if (b[i - 1] == ' ' && b[i] == ' ') {
      vector_remove(v, i, 1, 1);
      changed = true;
    }
  }
  return changed;
}

// Makes declarations that differ only in spacing the same text.
void normalise_declaration(vector* decl) {
  unsigned char* b = vector_bytes(decl);
  for (uint32_t i = 0; i < decl->len; ++i)
    if (is_white(b[i])) b[i] = ' ';
  while (decl->len > 1) {
    bool changed = sweep_space_before(decl, ',');
    changed |= sweep_space_before(decl, '*');
    changed |= sweep_double_spaces(decl);
    if (!changed) break;
  }
}

void append_page_docs(docnode* node, const vector* text) {
  if (node->docs.len != 0) text_append(&node->docs, "\n<p>\n");
  text_append(&node->docs, text->data, text->len);
}

}  // namespace

void trim_white(vector* v) {
  uint32_t lead = 0;
  while (lead < v->len && is_white(vector_bytes(v)[lead])) ++lead;
  vector_remove(v, 0, lead, 1);
  while (v->len != 0 && is_white(vector_bytes(v)[v->len - 1])) vector_remove(v, v->len - 1, 1, 1);
}

void add_page_docs(vector* tags, const vector* text) {
  if (tags_contain(tags, "mainpage", 8)) append_page_docs(&doc_root, text);
  if (tags_contain(tags, "library", 7)) append_page_docs(library_node(&libname), text);
  if (tags_contain(tags, "module", 6)) append_page_docs(module_node(&libname, &modname), text);
}

void commit_entity() {
  trim_white(&cur_decl);
  trim_white(&cur_docs);
  trim_white(&cur_tags);
  normalise_declaration(&cur_decl);
  if (cur_docs.len != 0) {
    docnode* node = object_node(&libname, &modname, &cur_decl);
    if (node->docs.len != 0) text_append(&node->docs, "<br>\n");
    text_append(&node->docs, cur_docs.data, cur_docs.len);
    text_append_byte(&cur_tags, 0);
    const char* names = static_cast<const char*>(cur_tags.data);
    tags_add(&node->tags, names);
    tags_add(&all_tags, names);
    add_page_docs(&cur_tags, &cur_docs);
  }
  text_clear(&cur_decl);
  text_clear(&cur_docs);
  text_clear(&cur_tags);
}

void commit_comment(vector* text, const char* tag_names) {
  trim_white(text);
  docnode* node = object_node(&libname, &modname, nullptr);
  text_append(&node->docs, text->data, text->len);
  tags_add(&node->tags, tag_names);
  tags_add(&all_tags, tag_names);
  add_page_docs(&node->tags, &node->docs);
}
