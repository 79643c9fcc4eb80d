// model: the run's documentation tree and tag list, and how the record of
// one file's scan is filed into them.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "docnode.h"
#include "scan_record.h"
#include "tags.h"

/// What a run has collected. Only the merge of scan records writes it; the
/// page writers only read it.
struct RunModel {
  /// Children: the libraries. Docs: the main page text.
  DocNode root;
  /// Every tag of the run, in order of first appearance. (The findings
  /// about the sources are not kept here: the merge hands them to the
  /// run's warning report.)
  TagList all_tags;
};

/// The library node named `libname`.
DocNode* library_node(RunModel* model, std::string_view libname);
/// The module node `modname` of library `libname`.
DocNode* module_node(RunModel* model, std::string_view libname, std::string_view modname);

/// What the record of one file adds to the model, made apart from it, so
/// that the scanning threads can make it side by side and the merge only
/// grafts it on, in walk order.
struct FilePart {
  /// The file's objects, as the children of its module, with their
  /// entries and tags.
  DocNode module;
  /// Whether the file documents anything, which makes its library and
  /// module nodes.
  bool documents = false;
  /// Every tag of the file, in order of first appearance.
  TagList tags;
  /// The texts routed onto the main, library and module pages, in order.
  std::vector<std::shared_ptr<const DocEntry>> main_docs, library_docs, module_docs;
};

/// The part of the model that `record` makes.
FilePart file_part(const FileRecord& record);
/// Grafts `part`, made of a file of module `modname` of library `libname`,
/// onto the model; what is left of `part` is empty after.
void graft_part(RunModel* model, std::string_view libname, std::string_view modname,
                FilePart* part);
/// Files the record of one file of module `modname` of library `libname`:
/// its part, grafted at once.
void file_record(RunModel* model, std::string_view libname, std::string_view modname,
                 const FileRecord& record);
