// site_pages: the module pages, the library pages and the main page.
#include "pages.h"

namespace {

// An object in the lists of the library and main pages: a link to its
// anchor on the module page, then its summary line.
void emit_object_entry(std::string* out, const DocNode& lib, const DocNode& mod,
                       const DocNode& obj) {
  out->append("<li><a href=\"");
  emit_module_file(out, lib, mod);
  if (obj.name.front() != '#') out->push_back('#');
  emit_string(out, obj.name);
  out->append("\">");
  emit_string(out, obj.name);
  out->append("</a>\n");
  emit_docs(out, obj, DocsMode::summary);
  out->append("</li>\n");
}

// The list of every named object of the modules of `lib`.
void emit_objects_of(std::string* out, const DocNode& lib) {
  for (const auto& mod : lib.children)
    for (const auto& obj : mod->children)
      if (!obj->name.empty()) emit_object_entry(out, lib, *mod, *obj);
}

// The rest of a link entry: the name, the blank and newline, the summary
// line of the node.
void emit_link_end(std::string* out, const DocNode& node) {
  out->append("\">");
  emit_string(out, node.name);
  out->append("</a> \n");
  emit_docs(out, node, DocsMode::summary);
  out->append("</li>\n");
}

}  // namespace

std::optional<RunError> write_module_pages(const RunModel& model, PageWriter& pages) {
  for (const auto& lib : model.root.children) {
    for (const auto& mod : lib->children) {
      if (!has_named_children(*mod)) continue;
      Page page = pages.open(PageKind::kModule, lib.get(), mod->name, true);
      std::string& out = page.text;
      emit_title(&out, *mod, "module: ");
      if (!lib->name.empty()) {
        out += "<p>Part of the <a href=\"";
        emit_string(&out, lib->name);
        out += ".htm\">";
        emit_string(&out, lib->name);
        out += "</a> library.";
      }
      out += "<ul>";
      for (const auto& obj : mod->children) {
        if (obj->name.empty()) continue;
        out += "<li>\n";
        emit_entry(&out, *obj);
        out += "<p></li>\n";
      }
      out += "</ul>";
      if (auto failure = pages.close(&page)) return failure;
    }
  }
  return std::nullopt;
}

std::optional<RunError> write_library_pages(const RunModel& model, PageWriter& pages) {
  for (const auto& lib : model.root.children) {
    if (lib->name.empty()) continue;
    Page page = pages.open(PageKind::kLibrary, nullptr, lib->name, true);
    std::string& out = page.text;
    emit_title(&out, *lib, "library: ");
    out += "<h2>modules:</h2><ul>";
    for (const auto& mod : lib->children) {
      if (!has_named_children(*mod)) continue;
      // This link's target begins with a newline, unlike the main page's.
      out += "<li><a href=\"\n";
      emit_module_file(&out, *lib, *mod);
      emit_link_end(&out, *mod);
    }
    out += "</ul>";
    out += "<h2>documented objects:</h2><ul>";
    emit_objects_of(&out, *lib);
    out += "</ul>";
    if (auto failure = pages.close(&page)) return failure;
  }
  return std::nullopt;
}

std::optional<RunError> write_main_page(const RunModel& model, PageWriter& pages) {
  Page page = pages.open(PageKind::kMain, nullptr, "kivra", false);
  std::string& out = page.text;
  emit_entry(&out, model.root);

  bool any_library = false;
  for (const auto& lib : model.root.children) any_library |= !lib->name.empty();
  if (any_library) {
    out += "<h2>libraries:</h2><ul>";
    for (const auto& lib : model.root.children) {
      if (lib->name.empty()) continue;
      out += "<li><a href=\"";
      emit_string(&out, lib->name);
      out += ".htm";
      emit_link_end(&out, *lib);
    }
    out += "</ul>";
  }

  emit_tag_list(&out, model.all_tags);

  out += "<h2>modules:</h2><ul>";
  for (const auto& lib : model.root.children) {
    for (const auto& mod : lib->children) {
      if (!has_named_children(*mod)) continue;
      out += "<li><a href=\"";
      emit_module_file(&out, *lib, *mod);
      emit_link_end(&out, *mod);
    }
  }
  out += "</ul>";

  out += "<h2>documented objects:</h2><ul>";
  for (const auto& lib : model.root.children) emit_objects_of(&out, *lib);
  out += "</ul>";
  return pages.close(&page);
}
