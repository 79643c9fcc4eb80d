// comment_form: a way of writing documentation comments. Each form has its
// scanner, which finds the form's comments, reads them with what they
// document and hands documentation values to the merge. The program's table
// of forms is given to the driver, so the core links without any scanner.
#pragma once

#include <span>
#include <string_view>

struct ScanRules;
class CommentReader;

struct CommentForm {
  /// The name that --comments takes.
  std::string_view name;
  /// The scanner that reads a file when this form is the only one.
  const ScanRules* rules;
  /// How one comment of this form reads among a C file's documentation
  /// comments: what the scanner of several forms asks each form in turn.
  const CommentReader* reader;
  /// The walk reads every .c and .h file, not only those of modules.
  bool every_file;
};

/// The form named `name` among `forms`, or null.
inline const CommentForm* find_form(std::span<const CommentForm> forms, std::string_view name) {
  for (const CommentForm& f : forms)
    if (f.name == name) return &f;
  return nullptr;
}
