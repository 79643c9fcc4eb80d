// options: the command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

/// What the command line asks for.
struct Options {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  /// The directory to document; the current directory when unset.
  std::optional<std::string> directory;
  /// The directory the pages go into; the current directory when unset.
  std::optional<std::string> output;
  /// No progress lines.
  bool quiet = false;
  /// Worker threads; 0 for one per hardware thread.
  unsigned jobs = 0;
  /// The comment forms, in the order they are tried; the default form
  /// alone when empty.
  std::vector<std::string> comments;
  /// Where the model goes as JSON ("-": standard output); nowhere when unset.
  std::optional<std::string> json;
  /// The theme of the pages ("classic", "modern"); classic when unset.
  std::optional<std::string> theme;
  /// The project's name on the pages of themes that show one; the name of
  /// the documented directory when unset.
  std::optional<std::string> title;
  /// The -W switches (what follows -W), in the order given.
  std::vector<std::string> warning_switches;
  /// -Werror.
  bool warnings_as_errors = false;
  /// --baseline: the warnings of an earlier run.
  std::optional<std::string> baseline;
};

/// Most worker threads that -j accepts.
inline constexpr unsigned kMaxJobs = 1024;

/// Reads the command line into `options`. On a usage error returns what is
/// wrong, as the text after "kivra: ".
std::optional<std::string> parse_options(int argc, char** argv, Options* options);

/// The text of --help.
extern const char* const kUsageText;
