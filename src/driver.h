// driver: the program entry and the fixed order of the run.
#pragma once

#include <cstddef>
#include <span>

#include "comment_form.h"

/// Longest directory argument that the root path may be built from.
inline constexpr size_t kMaxArgument = 4093;

/// Runs kivra with the comment forms `forms` (the first is the default);
/// returns the exit status.
int kivra_main(int argc, char** argv, std::span<const CommentForm> forms);
