// model: filing entities and tagged comments into the tree, and routing
// texts to the main, library and module pages.
#include "model.h"

namespace {

// The nodes of the file's library and module, found when first needed, so
// that a file that commits nothing adds no node.
class FileTarget {
 public:
  FileTarget(RunModel* model, std::string_view libname, std::string_view modname)
      : model_(model), libname_(libname), modname_(modname) {}

  DocNode* library() {
    if (!library_) library_ = library_node(model_, libname_);
    return library_;
  }
  DocNode* module() {
    if (!module_) module_ = find_or_add_child(library(), modname_);
    return module_;
  }

 private:
  RunModel* model_;
  std::string_view libname_;
  std::string_view modname_;
  DocNode* library_ = nullptr;
  DocNode* module_ = nullptr;
};

void append_page_docs(DocNode* node, const std::string& text) {
  if (!node->docs.empty()) node->docs += "\n<p>\n";
  node->docs += text;
}

// Appends `text` to the main, library and module page docs that the tags
// name ("mainpage", "library", "module"), in this order.
template <typename HasTag>
void add_page_docs(RunModel* model, FileTarget* target, HasTag has_tag, const std::string& text) {
  if (has_tag("mainpage")) append_page_docs(&model->root, text);
  if (has_tag("library")) append_page_docs(target->library(), text);
  if (has_tag("module")) append_page_docs(target->module(), text);
}

void file_entity(RunModel* model, FileTarget* target, const ScanEvent& e) {
  DocNode* module = target->module();
  DocNode* node = e.decl.empty() ? add_unnamed_child(module) : find_or_add_child(module, e.decl);
  if (!node->docs.empty()) node->docs += "<br>\n";
  node->docs += e.text;
  for (const std::string& tag : e.tags) node->tags.add(tag);
  for (const std::string& tag : e.tags) model->all_tags.add(tag);
  auto has_tag = [&e](std::string_view name) {
    for (const std::string& tag : e.tags)
      if (tag == name) return true;
    return false;
  };
  add_page_docs(model, target, has_tag, e.text);
}

void file_comment(RunModel* model, FileTarget* target, const ScanEvent& e) {
  DocNode* node = add_unnamed_child(target->module());
  node->docs = e.text;
  for (const std::string& tag : e.tags) node->tags.add(tag);
  for (const std::string& tag : e.tags) model->all_tags.add(tag);
  auto has_tag = [node](std::string_view name) { return node->tags.contains(name); };
  add_page_docs(model, target, has_tag, node->docs);
}

}  // namespace

DocNode* library_node(RunModel* model, std::string_view libname) {
  return find_or_add_child(&model->root, libname);
}

DocNode* module_node(RunModel* model, std::string_view libname, std::string_view modname) {
  return find_or_add_child(library_node(model, libname), modname);
}

void file_record(RunModel* model, std::string_view libname, std::string_view modname,
                 const FileRecord& record) {
  FileTarget target(model, libname, modname);
  for (const ScanEvent& e : record) {
    switch (e.kind) {
      case ScanEvent::Kind::kRunTag:
        for (const std::string& tag : e.tags) model->all_tags.add(tag);
        break;
      case ScanEvent::Kind::kEntity:
        file_entity(model, &target, e);
        break;
      case ScanEvent::Kind::kComment:
        file_comment(model, &target, e);
        break;
    }
  }
}
