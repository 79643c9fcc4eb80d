// warning_classes: the table of warning classes, the names that -W and
// -Wno- take, with the comment form that reports each and whether the
// form reports it by default.
#pragma once

#include <span>
#include <string_view>

/// One class of warnings. No name begins with "no-", which -Wno- takes.
struct WarningClass {
  /// The name after -W, such as "param-missing".
  const char* name;
  /// The comment form whose reader reports it ("kernel-doc", "doxygen");
  /// empty for a warning of the run that belongs to no source line, which
  /// every form may report.
  const char* form;
  /// Whether a run that reads `form` reports it without a -W option. A
  /// class of the run is on by default in every form.
  bool by_default;
  /// What the class is about, and a line it prints, for the manual page.
  const char* about;
  const char* example;
};

/// Every class, those of kernel-doc first, then Doxygen's, then the run's.
std::span<const WarningClass> warning_classes();

/// The class named `name`, or null.
const WarningClass* find_warning_class(std::string_view name);
