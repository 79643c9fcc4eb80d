// driver: the program entry and the fixed order of the run.
#pragma once

#include <cstddef>
#include <span>

#include "comment_form.h"

/// Longest directory argument that the root path may be built from.
inline constexpr size_t kMaxArgument = 4093;

/// The comment forms a run may choose from.
struct FormTable {
  /// The forms; the first is the default.
  std::span<const CommentForm> forms;
  /// The scanner that reads a file when several forms are chosen.
  const ScanRules* several;
};

/// Runs kivra with the comment forms of `forms`; returns the exit status.
int kivra_main(int argc, char** argv, const FormTable& forms);
