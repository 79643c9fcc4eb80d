// model: the run's documentation tree and tag list, and how the record of
// one file's scan is filed into them.
#pragma once

#include <string_view>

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

/// Files the record of one file of module `modname` of library `libname`.
void file_record(RunModel* model, std::string_view libname, std::string_view modname,
                 const FileRecord& record);
