// support: helpers shared by the tests.
#pragma once

#include <string>
#include <string_view>

#include "docnode.h"
#include "zoka/vector/vector.h"

/// Frees every node below `node` and leaves it without children.
void free_tree_below(docnode* node);

/// Frees the documentation tree and empties every shared global, so that
/// each test starts from the state of a fresh run.
void reset_run_state();

/// A byte vector holding `s` (the caller frees it with vector_free).
vector make_text(std::string_view s);

/// The bytes of `v` as a string.
std::string text_of(const vector& v);
