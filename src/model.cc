// model: filing entities and tagged comments into the tree, and routing
// texts to the main, library and module pages.
#include "model.h"

#include <algorithm>

#include "vocabulary.h"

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

// Routes `entry` onto the main, library and module pages that `has_tag`
// finds among its tags, in this order.
template <typename HasTag>
void add_page_docs(RunModel* model, FileTarget* target, HasTag&& has_tag,
                   const std::shared_ptr<const DocEntry>& entry) {
  if (has_tag(kMainPageTag)) model->root.entries.push_back(entry);
  if (has_tag(kLibraryTag)) target->library()->entries.push_back(entry);
  if (has_tag(kModuleTag)) target->module()->entries.push_back(entry);
}

void file_entity(RunModel* model, FileTarget* target, const ScanEvent& e) {
  DocNode* module = target->module();
  const DocEntry& entry = *e.entry;
  DocNode* node =
      entry.name.empty() ? add_unnamed_child(module) : find_or_add_child(module, entry.name);
  node->entries.push_back(e.entry);
  for (const std::string& tag : entry.tags) {
    node->tags.add(tag);
    model->all_tags.add(tag);
  }
  // The entry's own tags route it, not those its node has from others.
  auto own_tag = [&entry](std::string_view name) {
    return std::find(entry.tags.begin(), entry.tags.end(), name) != entry.tags.end();
  };
  add_page_docs(model, target, own_tag, e.entry);
}

void file_comment(RunModel* model, FileTarget* target, const ScanEvent& e) {
  DocNode* node = add_unnamed_child(target->module());
  node->entries.push_back(e.entry);
  for (const std::string& tag : e.entry->tags) node->tags.add(tag);
  for (const std::string& tag : e.entry->tags) model->all_tags.add(tag);
  add_page_docs(model, target, [node](std::string_view name) { return node->tags.contains(name); }, e.entry);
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
        model->all_tags.add(e.tag);
        break;
      case ScanEvent::Kind::kEntity:
        file_entity(model, &target, e);
        break;
      case ScanEvent::Kind::kComment:
        file_comment(model, &target, e);
        break;
      case ScanEvent::Kind::kWarning:
        break;
    }
  }
}
