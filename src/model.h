// model: turning a gathered entity or tagged comment into tree content.
#pragma once

#include "zoka/vector/vector.h"

/// Removes leading, then trailing white space from `v`.
void trim_white(vector* v);
/// Files the pending entity under the current library and module when its
/// docs are not empty, then empties cur_decl, cur_docs and cur_tags.
void commit_entity();
/// Files `text` as a new unnamed object of the current module with the
/// comma-separated `tag_names`; trims `text` in place.
void commit_comment(vector* text, const char* tag_names);
/// Appends `text` to the main, library or module page docs that `tags`
/// route it to ("mainpage", "library", "module").
void add_page_docs(vector* tags, const vector* text);
