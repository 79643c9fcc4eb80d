// globals: the state that the walk, the scanner, the model and the pages share.
#pragma once

#include "docnode.h"
#include "zoka/vector/vector.h"

/// Path of the file being scanned, no terminating zero. Written by
/// scan_file; read by the comment reader for the source link.
extern vector cur_file;
/// Name of the module whose files are scanned; empty between modules.
/// Written by findmod; read by the commits.
extern vector modname;
/// Name of the innermost library directory of the walk; empty outside all.
/// Written by findmod; read by the commits.
extern vector libname;
/// Every tag of the run, ",a,b,", in order of first appearance. Written by
/// the scanner actions and the commits; zero-terminated by the driver after
/// the walk; read by the page writers.
extern vector all_tags;
/// The entity being gathered, never linked into the tree. Its name, docs
/// and tags are cur_decl, cur_docs and cur_tags. Filled by the scanner
/// actions; committed and emptied by commit_entity.
extern docnode pending_entity;

inline vector& cur_decl = pending_entity.name;
inline vector& cur_docs = pending_entity.docs;
inline vector& cur_tags = pending_entity.tags;
