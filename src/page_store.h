// page_store: writing pages into the output directory. A page goes to a new
// temporary file there, which then replaces the page's name: a link of that
// name is replaced, not followed, and a page that fails leaves the earlier
// one as it was.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "run_error.h"
#include "site_plan.h"
#include "warnings.h"

struct StoreSettings {
  /// The directory the pages go into; the current directory when empty.
  std::string dir;
  /// Where the "Writing: " lines go; none when null.
  std::FILE* progress = stderr;
  /// Where warnings go.
  std::FILE* warnings = stderr;
  /// When set, what takes the warnings instead, by their classes.
  WarningReport* report = nullptr;
  /// The permission bits of a new page: 0666 less the umask.
  unsigned mode = 0644;
};

class PageStore {
 public:
  explicit PageStore(StoreSettings settings) : settings_(std::move(settings)) {}

  /// Prints what comes before page `index` of `plan` is written: its
  /// warnings, "Writing: FILE", and the warning when it replaces an
  /// earlier page.
  void announce(const SitePlan& plan, size_t index);
  /// Stores `text` as the file `name`. A page that can't be created fails
  /// the check "stream"; a failed write reports "kivra: writing NAME: reason".
  std::optional<RunError> store(const std::string& name, std::string_view text);

 private:
  void warn(const char* cls, const std::string& line);

  StoreSettings settings_;
};

/// While it lives, SIGINT and SIGTERM first remove the temporary file of a
/// page being stored, then end the program as they would have; a signal
/// that was ignored stays ignored. The handlers before are put back at its
/// end.
class PendingPageCleanup {
 public:
  PendingPageCleanup();
  ~PendingPageCleanup();
  PendingPageCleanup(const PendingPageCleanup&) = delete;
  PendingPageCleanup& operator=(const PendingPageCleanup&) = delete;

 private:
  struct sigaction* before_;
};

/// The permission bits of new files under the process's umask, which is
/// read and left as it was.
unsigned new_file_mode();
