// driver: the program entry and the fixed order of the run.
#pragma once

#include <string>

/// Longest directory argument that fits the root path buffer.
inline constexpr size_t kMaxArgument = 4093;

/// The root path of the walk for the command line: "." with no argument,
/// "./" and the first argument otherwise. False when the argument is longer
/// than kMaxArgument.
bool build_root_path(int argc, char** argv, std::string* root);
/// Runs kivra; returns the exit status.
int kivra_main(int argc, char** argv);
