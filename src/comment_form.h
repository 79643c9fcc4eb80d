// comment_form: a way of writing documentation comments. Each form has its
// own scanner, which finds the form's comments, reads them with what they
// document and hands documentation values to the merge. The program's table
// of forms is given to the driver, so the core links without any scanner.
#pragma once

#include <span>
#include <string_view>

struct ScanRules;

struct CommentForm {
  /// The name that --comments takes.
  std::string_view name;
  /// The scanner of the form.
  const ScanRules* rules;
};

/// The form named `name` among `forms`, or null.
inline const CommentForm* find_form(std::span<const CommentForm> forms, std::string_view name) {
  for (const CommentForm& f : forms)
    if (f.name == name) return &f;
  return nullptr;
}
