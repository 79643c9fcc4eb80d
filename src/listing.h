// listing: what the walk reads of one directory, in one go and by
// whichever thread: the entries of a level with the status of each, or the
// source files of a module directory. Reading one touches nothing else, so
// listings can be read ahead of the walk side by side.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

/// Where a directory lives, whatever path led to it.
struct DirId {
  dev_t dev;
  ino_t ino;
  bool operator==(const DirId&) const = default;
};

/// Status of an entry: whether it can be read, and what it is.
struct Status {
  bool ok = false;
  bool dir = false;
  DirId id{};
};

/// An entry of a level with what the walk needs to know of it.
struct Entry {
  std::string name;
  unsigned char type;  // as the listing reports it
  Status status;       // of the entry (links followed)
  // For a header X.h: the status of X.c and X beside it.
  Status source;
  Status module_dir;
  // For a directory D: whether D.h beside it can be read (D/D.h, which
  // makes D a library, is told by D's own level).
  bool has_module_header = false;
  // For a source Y.c, when every file is read: whether Y.h is beside it.
  bool has_header = false;
};

/// How reading a listing went.
enum class ListingOutcome {
  kRead,
  /// The directory can't be opened for want of access: the walk passes it
  /// over.
  kPassedOver,
  /// Opening or reading it failed otherwise: the walk stops there, with
  /// `error`.
  kFailed,
};

/// A level of the walk: the names of a directory that do not begin with
/// ".", in listing order, and the status of every entry the walk looks at.
struct Level {
  ListingOutcome outcome = ListingOutcome::kRead;
  int error = 0;
  /// Whether the directory's own identity could be read, and what it is.
  bool known = false;
  DirId self{};
  /// Whether the directory holds a header of its own name that can be
  /// read (D/D.h), which makes it a library.
  bool has_own_header = false;
  std::vector<Entry> entries;
};

/// A module directory: its .c files that have no readable header of their
/// own beside them, in listing order.
struct ModuleDir {
  ListingOutcome outcome = ListingOutcome::kRead;
  int error = 0;
  std::vector<std::string> sources;
};

/// Reads the level of the directory `dir`. With `every_file`, the .c
/// files are entries the walk looks at too.
Level read_level(const std::string& dir, bool every_file = false);

/// Reads the module directory `dir`.
ModuleDir read_module_dir(const std::string& dir);

/// Whether the walk reads the module directory of the entry `e` when it
/// comes to it: `e` is a readable header whose base name is a directory.
bool reads_module_dir(const Entry& e);

/// Whether the walk goes down into the entry `e` when it comes to it, with
/// `walk_path` the directories on the way down to it (links back to one of
/// them are passed over). Only with `every_file` does it go down into a
/// module directory too.
bool descends_into(const Entry& e, const std::vector<DirId>& walk_path, bool every_file = false);

/// The longest path an entry of the walk may have: a path as long as this
/// or longer stops the walk.
inline constexpr size_t kPathLimit = 4000;
