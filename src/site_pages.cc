// site_pages: the module pages, the library pages and the main page.
#include <cstdio>

#include "check.h"
#include "globals.h"
#include "pages.h"
#include "text.h"

namespace {

// An object in the lists of the library and main pages: a link to its
// anchor on the module page, then its summary line.
void emit_object_entry(const docnode* lib, const docnode* mod, const docnode* obj,
                       FILE* stream) {
  emit_text("<li><a href=\"", stream);
  emit_module_file(lib, mod, stream);
  if (text_view(&obj->name).front() != '#') emit_text("#", stream);
  emit_string(&obj->name, stream);
  emit_text("\">", stream);
  emit_string(&obj->name, stream);
  emit_text("</a>\n", stream);
  emit_docs(obj, stream, DocsMode::summary);
  emit_text("</li>\n", stream);
}

// The list of every named object of the modules of `lib`.
void emit_objects_of(const docnode* lib, FILE* stream) {
  for (const docnode* mod = lib->kv__treefirst; mod; mod = mod->kv__treenext)
    for (const docnode* obj = mod->kv__treefirst; obj; obj = obj->kv__treenext)
      if (obj->name.len != 0) emit_object_entry(lib, mod, obj, stream);
}

// The rest of a link entry: the name, the blank and newline, the summary
// line of the node.
void emit_link_end(const docnode* node, FILE* stream) {
  emit_text("\">", stream);
  emit_string(&node->name, stream);
  emit_text("</a> \n", stream);
  emit_docs(node, stream, DocsMode::summary);
  emit_text("</li>\n", stream);
}

}  // namespace

void write_module_pages() {
  for (docnode* lib = doc_root.kv__treefirst; lib; lib = lib->kv__treenext) {
    for (docnode* mod = lib->kv__treefirst; mod; mod = mod->kv__treenext) {
      if (!has_named_children(mod)) continue;
      FILE* stream = page_open(lib, &mod->name, true);
      KV_CHECK("kivra", stream);
      emit_title(mod, stream, "module: ");
      if (lib->name.len != 0) {
        emit_text("<p>Part of the <a href=\"", stream);
        emit_string(&lib->name, stream);
        emit_text(".htm\">", stream);
        emit_string(&lib->name, stream);
        emit_text("</a> library.", stream);
      }
      emit_text("<ul>", stream);
      for (docnode* obj = mod->kv__treefirst; obj; obj = obj->kv__treenext) {
        if (obj->name.len == 0) continue;
        emit_text("<li>\n", stream);
        emit_entry(obj, stream);
        emit_text("<p></li>\n", stream);
      }
      emit_text("</ul>", stream);
      page_close(stream);
    }
  }
}

void write_library_pages() {
  for (docnode* lib = doc_root.kv__treefirst; lib; lib = lib->kv__treenext) {
    if (lib->name.len == 0) continue;
    FILE* stream = page_open(nullptr, &lib->name, true);
    KV_CHECK("kivra", stream);
    emit_title(lib, stream, "library: ");
    emit_text("<h2>modules:</h2><ul>", stream);
    for (docnode* mod = lib->kv__treefirst; mod; mod = mod->kv__treenext) {
      if (!has_named_children(mod)) continue;
      // This link's target begins with a newline, unlike the main page's.
      emit_text("<li><a href=\"\n", stream);
      emit_module_file(lib, mod, stream);
      emit_link_end(mod, stream);
    }
    emit_text("</ul>", stream);
    emit_text("<h2>documented objects:</h2><ul>", stream);
    emit_objects_of(lib, stream);
    emit_text("</ul>", stream);
    page_close(stream);
  }
}

void write_main_page() {
  vector page;
  vector_init(&page);
  text_append(&page, "kivra");
  FILE* stream = page_open(nullptr, &page, false);
  KV_CHECK("kivra", stream);
  emit_entry(&doc_root, stream);

  bool any_library = false;
  for (docnode* lib = doc_root.kv__treefirst; lib; lib = lib->kv__treenext)
    any_library |= lib->name.len != 0;
  if (any_library) {
    emit_text("<h2>libraries:</h2><ul>", stream);
    for (docnode* lib = doc_root.kv__treefirst; lib; lib = lib->kv__treenext) {
      if (lib->name.len == 0) continue;
      emit_text("<li><a href=\"", stream);
      emit_string(&lib->name, stream);
      emit_text(".htm", stream);
      emit_link_end(lib, stream);
    }
    emit_text("</ul>", stream);
  }

  emit_tag_list(stream);

  emit_text("<h2>modules:</h2><ul>", stream);
  for (docnode* lib = doc_root.kv__treefirst; lib; lib = lib->kv__treenext) {
    for (docnode* mod = lib->kv__treefirst; mod; mod = mod->kv__treenext) {
      if (!has_named_children(mod)) continue;
      emit_text("<li><a href=\"", stream);
      emit_module_file(lib, mod, stream);
      emit_link_end(mod, stream);
    }
  }
  emit_text("</ul>", stream);

  emit_text("<h2>documented objects:</h2><ul>", stream);
  for (docnode* lib = doc_root.kv__treefirst; lib; lib = lib->kv__treenext)
    emit_objects_of(lib, stream);
  emit_text("</ul>", stream);
  page_close(stream);
  vector_free(&page);
}
