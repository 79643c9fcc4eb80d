// model: filing a file's entities and tagged comments into a part of the
// tree of its own, routing texts to the main, library and module pages,
// and grafting the parts onto the tree in walk order.
#include "model.h"

#include <algorithm>
#include <iterator>

#include "vocabulary.h"

namespace {

bool has_tag(const std::vector<std::string>& tags, std::string_view tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Routes `entry` onto the main, library and module pages whose tags `has`
// finds (among the entry's own, or its object's), in this order.
template <typename HasTag>
void add_page_docs(FilePart* part, const HasTag& has, const std::shared_ptr<const DocEntry>& entry) {
  if (has(kMainPageTag)) part->main_docs.push_back(entry);
  if (has(kLibraryTag)) part->library_docs.push_back(entry);
  if (has(kModuleTag)) part->module_docs.push_back(entry);
}

void file_entity(FilePart* part, const ScanEvent& e) {
  const DocEntry& entry = *e.entry;
  DocNode* node = entry.name.empty() ? add_unnamed_child(&part->module)
                                     : find_or_add_child(&part->module, entry.name);
  node->entries.push_back(e.entry);
  for (const std::string& tag : entry.tags) {
    node->tags.add(tag);
    part->tags.add(tag);
  }
  add_page_docs(part, [&](std::string_view tag) { return has_tag(entry.tags, tag); }, e.entry);
}

void file_comment(FilePart* part, const ScanEvent& e) {
  DocNode* node = add_unnamed_child(&part->module);
  node->entries.push_back(e.entry);
  for (const std::string& tag : e.entry->tags) node->tags.add(tag);
  for (const std::string& tag : e.entry->tags) part->tags.add(tag);
  add_page_docs(part, [&](std::string_view tag) { return node->tags.contains(tag); }, e.entry);
}

void append(std::vector<std::shared_ptr<const DocEntry>>* to,
            std::vector<std::shared_ptr<const DocEntry>>* from) {
  to->insert(to->end(), std::make_move_iterator(from->begin()), std::make_move_iterator(from->end()));
  from->clear();
}

}  // namespace

DocNode* library_node(RunModel* model, std::string_view libname) {
  return find_or_add_child(&model->root, libname);
}

DocNode* module_node(RunModel* model, std::string_view libname, std::string_view modname) {
  return find_or_add_child(library_node(model, libname), modname);
}

FilePart file_part(const FileRecord& record) {
  FilePart part;
  for (const ScanEvent& e : record) {
    switch (e.kind) {
      case ScanEvent::Kind::kRunTag:
        part.tags.add(e.tag);
        break;
      case ScanEvent::Kind::kEntity:
        part.documents = true;
        file_entity(&part, e);
        break;
      case ScanEvent::Kind::kComment:
        part.documents = true;
        file_comment(&part, e);
        break;
      case ScanEvent::Kind::kWarning:
        break;
    }
  }
  return part;
}

void graft_part(RunModel* model, std::string_view libname, std::string_view modname,
                FilePart* part) {
  for (const std::string& tag : part->tags.names()) model->all_tags.add(tag);
  part->tags.clear();
  if (!part->documents) return;
  DocNode* library = library_node(model, libname);
  DocNode* module = find_or_add_child(library, modname);
  if (module->children.empty()) {
    // The module's first file: its objects move over whole.
    module->children = std::move(part->module.children);
    module->by_name = std::move(part->module.by_name);
  } else {
    // An object that an earlier file of the module has gets this file's
    // entries and tags after its own; a new one joins at the end.
    for (std::unique_ptr<DocNode>& object : part->module.children) {
      if (!object->name.empty())
        if (auto found = module->by_name->find(object->name); found != module->by_name->end()) {
          DocNode* earlier = found->second;
          earlier->entries.insert(earlier->entries.end(), object->entries.begin(),
                                  object->entries.end());
          for (const std::string& tag : object->tags.names()) earlier->tags.add(tag);
          continue;
        }
      adopt_child(module, std::move(object));
    }
  }
  part->module = DocNode();
  append(&model->root.entries, &part->main_docs);
  append(&library->entries, &part->library_docs);
  append(&module->entries, &part->module_docs);
}

void file_record(RunModel* model, std::string_view libname, std::string_view modname,
                 const FileRecord& record) {
  FilePart part = file_part(record);
  graft_part(model, libname, modname, &part);
}
