// tags: tag lists, byte vectors of the form ",a,b,c,".
#pragma once

#include <cstdint>

#include "zoka/vector/vector.h"

/// Adds each comma-separated name of the zero-terminated `text` to `list`
/// that is not in it yet, in order; empty names are passed over.
void tags_add(vector* list, const char* text);
/// 1 when the `length` bytes at `name` are a name of `list`, else 0. An
/// absent or empty name, or one that starts with a comma, counts as present.
int tags_contain(vector* list, const char* name, uint32_t length);
