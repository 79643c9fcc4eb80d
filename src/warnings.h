// warnings: which warnings a run prints and how, the baseline of known
// warnings, the count and the summary at the end of the run.
//
// A run prints in one of two layouts. The plain one is that of a run that
// reads the kivra form alone and has no warning option: it reports no
// finding about the sources and prints the run's own warnings (page
// clashes, tags without a page) as they always were, without a class and
// without a summary. Any warning option (-W..., --baseline) or another
// comment form chooses the classed layout: every warning ends with the
// class that switches it off, and the run ends with its summary.
#pragma once

#include <cstdio>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "doc.h"
#include "run_error.h"

/// The classes that a run reading `forms` prints, after the -W switches
/// `switches` ("all", "none", "CLASS", "no-CLASS", in the order given)
/// change the forms' default sets; "error" and "no-error" change none.
std::set<std::string> enabled_warning_classes(std::span<const std::string> forms,
                                              std::span<const std::string> switches);

/// Whether `name` is a -W switch (what follows -W): "all", "none", "error",
/// "no-error", a class or "no-" and a class.
bool is_warning_switch(std::string_view name);

/// A warning as the classed layout prints it, without newline:
/// "FILE:LINE: warning: TEXT [-WCLASS]", or "kivra: warning: TEXT [-WCLASS]"
/// for one of the run (an empty file).
std::string warning_text_line(const DocWarning& warning);

/// What a warning line is compared by against a baseline: the line without
/// its line number. None for a line that is no warning line of the classed
/// layout; `cls`, when given, receives its class.
std::optional<std::string> baseline_key(std::string_view line, std::string* cls = nullptr);

/// The key of `warning`: baseline_key of its line.
std::string warning_key(const DocWarning& warning);

/// The warnings of an earlier run, as a multiset of their keys: a warning
/// that occurs twice is known twice.
class Baseline {
 public:
  /// Reads the warning lines of the file `path`; other lines are ignored.
  static std::optional<RunError> read(const std::string& path, Baseline* baseline);
  /// Reads the warning lines of `text`.
  void add_lines(std::string_view text);
  /// Whether the baseline holds one more warning of `key`; takes it.
  bool take(const std::string& key);
  /// The warnings not taken whose class is in `enabled`: those fixed since.
  size_t left(const std::set<std::string>& enabled) const;

 private:
  struct Known {
    std::string cls;
    size_t count = 0;
  };
  std::unordered_map<std::string, Known> known_;
};

struct WarningSettings {
  std::set<std::string> enabled;
  /// The classed layout (see the top of this file).
  bool classed = false;
  /// -Werror: a printed warning makes the run fail.
  bool as_errors = false;
  std::optional<Baseline> baseline;
};

/// A warning the run reported: printed, or held by the baseline.
struct ReportedWarning {
  DocWarning warning;  // pos.file is empty for a warning of the run
  bool known = false;
};

/// Takes the run's warnings in the order they come, prints those to print
/// and counts them. Only one thread uses it.
class WarningReport {
 public:
  WarningReport(WarningSettings settings, std::FILE* out)
      : settings_(std::move(settings)), out_(out) {}

  /// A finding about the sources.
  void source(const DocWarning& warning);
  /// A warning of the run of class `cls`, which the plain layout prints as
  /// `plain_line` ("kivra: ..."), without newline.
  void run(const char* cls, const std::string& plain_line);
  /// Prints the lines that end the run (none in the plain layout) and
  /// returns the exit status they call for: 1 when -Werror met a printed
  /// warning, 0 otherwise.
  int finish();

  /// The warnings of the enabled classes in the order they came, in the
  /// classed layout; empty in the plain one.
  const std::vector<ReportedWarning>& reported() const { return reported_; }
  bool classed() const { return settings_.classed; }
  size_t printed() const { return printed_; }
  size_t known() const { return known_; }

 private:
  void take(DocWarning warning);

  WarningSettings settings_;
  std::FILE* out_;
  std::vector<ReportedWarning> reported_;
  size_t printed_ = 0;
  size_t known_ = 0;
};
