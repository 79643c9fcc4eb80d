// driver: the program entry and the fixed order of the run.
#pragma once

#include <cstddef>

/// Longest directory argument that the root path may be built from.
inline constexpr size_t kMaxArgument = 4093;

/// Runs kivra; returns the exit status.
int kivra_main(int argc, char** argv);
