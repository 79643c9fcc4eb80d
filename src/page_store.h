// page_store: writing pages into the output directory. A page goes to a new
// temporary file there, which then replaces the page's name: a link of that
// name is replaced, not followed, and a page that fails leaves the earlier
// one as it was. A page whose name no file has yet goes straight to that
// name (store, or a direct draft), and is removed again where it fails or
// the run stops before it; a page over an earlier file may change places
// with it (exchange), which leaves the earlier file to be removed later.
// Pages may be written side by side (draft) and put in place one after the
// other (place).
#pragma once

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "run_error.h"
#include "site_plan.h"
#include "theme.h"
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
  /// The permission bits of a new page: 0666 less the umask. The file is
  /// created with them, so bits the umask takes away stay away.
  unsigned mode = 0644;
  /// Whether pages written side by side may be unnamed files named when
  /// whole (see PageStore::draft); without, they go to temporary files, as
  /// where the file system can't make unnamed files.
  bool unnamed_pages = true;
};

/// How many temporary files may exist at once: the slots of the table that
/// the signal handler of PendingPageCleanup empties.
inline constexpr size_t kDraftSlots = 1024;

/// A page written to its temporary file and not yet in place, or in place
/// under its own name (`direct`), which `temp` is then.
struct Draft {
  std::string temp;
  size_t slot = 0;
  bool direct = false;
};

/// The directory of temporary files of one thread that drafts pages, made
/// when the thread first needs it (see PageStore::open_workspace).
struct Workspace {
  size_t index = 0;
  /// Empty for the output directory: not made, or not to be made.
  std::string path;
  bool tried = false;
};

class PageStore {
 public:
  explicit PageStore(StoreSettings settings);

  /// Prints what comes before page `index` of `plan` is written: its
  /// warnings, "Writing: FILE", and the warning when it replaces an
  /// earlier page.
  void announce(const SitePlan& plan, size_t index);
  /// Stores `text` as the file `name`, under that name from the start
  /// where it is free. A page that can't be created fails the check
  /// "stream"; a failed write reports "kivra: writing NAME: reason".
  /// For the thread that takes the stop signals: it blocks them while it
  /// makes the temporary file.
  std::optional<RunError> store(const std::string& name, std::string_view text);
  /// Stores what `render` writes into a sink as the file `name`, as it
  /// comes, and fails as store does; what `render` throws, a failed check
  /// among it, leaves no temporary file (see draft).
  std::optional<RunError> store_rendered(const std::string& name,
                                         const std::function<void(PageSink*)>& render);

  /// Notes the names the output directory holds, for the drafts to come:
  /// a page whose name is not among them is taken to be free without a
  /// look-up of its own (a name taken since is found when the page is
  /// named, see draft). Looking up a name the directory lacks takes the
  /// directory's lock, for which workers naming their pages wait: into an
  /// empty directory, the look-ups doubled the time of the pages. Without
  /// it, or where the directory can't be read, each name is looked up.
  /// Call it before pages are drafted.
  void note_names();
  /// The first half of store: `render` writes the text of the file `name`
  /// into a sink, which writes it into a new temporary file noted in `slot`
  /// (below kDraftSlots - 1, one draft at a time in each) as it comes. Safe
  /// on any thread, given that it has SIGINT and SIGTERM blocked and that
  /// another thread takes them. On a failure, or when `render` throws, no
  /// temporary file is left. The page fails as if it had been rendered whole
  /// first: what `render` throws comes before a file that can't be made or
  /// written, which still lets it render to its end.
  /// With `may_take_name` (no other page of the run has the name), a page
  /// whose name is free is written as an unnamed file and given the name
  /// when whole, a direct draft, which is in place then and which withdraw
  /// removes. A temporary file goes into `workspace`, which is made when
  /// first needed, or into the output directory when it can't be.
  std::optional<RunError> draft(const std::string& name,
                                const std::function<void(PageSink*)>& render, size_t slot,
                                bool may_take_name, Workspace* workspace, Draft* draft) const;
  /// The second half: `draft` becomes the file `name`; its slot is free
  /// again. The thread that takes the stop signals calls it.
  std::optional<RunError> place(const std::string& name, const Draft& draft) const;
  /// Where a file (not a directory) has the name `name`, the draft and
  /// it change places in one step: the earlier file is left at the draft's
  /// temporary name, in the draft's slot, for discard to remove, or for
  /// exchange_back to put back; its removal, which takes long on some file
  /// systems, need not be on the way. False, with nothing done, where the
  /// name is free or a directory's. Safe on any thread.
  bool exchange(const std::string& name, const Draft& draft) const;
  /// Undoes exchange: the earlier file has its name again, and the page is
  /// removed.
  void exchange_back(const std::string& name, const Draft& draft) const;
  /// As place, but through exchange where it can; `earlier_kept` tells
  /// whether it did.
  std::optional<RunError> place_over(const std::string& name, const Draft& draft,
                                     bool* earlier_kept) const;
  /// Removes the temporary file of a draft that is not to be placed.
  void discard(const Draft& draft) const;
  /// Removes the page of a direct draft, when the run stops before it.
  void withdraw(const std::string& name) const;

  /// Makes directory `index` (below kDraftSlots) of temporary files, in
  /// the output directory, for one thread that drafts pages: threads that
  /// each create files in a directory of their own don't wait for each
  /// other. Its path, or empty when it can't be made. Safe on any thread
  /// that has the stop signals blocked.
  std::string open_workspace(size_t index) const;
  /// Removes the directory `index` at `path`, which is empty again.
  void close_workspace(size_t index, const std::string& path) const;

 private:
  void warn(const char* cls, const std::string& line);
  // Makes a temporary file for a draft in `slot`, in `workspace` (made
  // now if it is not yet); the descriptor or -1.
  int temp_file(size_t slot, Workspace* workspace, Draft* draft) const;

  // Whether nothing has the name `name` in the output directory, as far
  // as is known before the page is named.
  bool name_looks_free(const std::string& name, const std::string& path) const;

  StoreSettings settings_;
  // The directory as paths begin with it: "." when none is set.
  std::string dir_;
  // The names the output directory held, once noted (note_names).
  bool names_noted_ = false;
  std::unordered_set<std::string> names_;
};

/// While it lives, SIGINT and SIGTERM first remove every temporary file of
/// the pages being stored, then end the program as they would have; a
/// signal that was ignored stays ignored. The handlers before are put back
/// at its end.
class PendingPageCleanup {
 public:
  PendingPageCleanup();
  ~PendingPageCleanup();
  PendingPageCleanup(const PendingPageCleanup&) = delete;
  PendingPageCleanup& operator=(const PendingPageCleanup&) = delete;

 private:
  struct sigaction* before_;
};

/// Blocks SIGINT and SIGTERM on the calling thread while it lives, so that
/// the threads it starts meanwhile never take them; the mask before is put
/// back at its end.
class StopSignalsBlocked {
 public:
  StopSignalsBlocked();
  ~StopSignalsBlocked();
  StopSignalsBlocked(const StopSignalsBlocked&) = delete;
  StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

 private:
  sigset_t before_;
};

/// The permission bits of new files under the process's umask, which is
/// read and left as it was.
unsigned new_file_mode();
