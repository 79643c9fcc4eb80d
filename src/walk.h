// walk: the walk over the source tree by the layout convention. It decides
// from names alone which files are scanned under which library and module,
// and yields its steps in the order of the directory listings.
#pragma once

#include <string>
#include <string_view>

#include "run_error.h"

/// One step of the walk.
struct WalkStep {
  enum class Kind {
    /// A module header was found: `text` is its file name ("foo.h").
    kModule,
    /// A file to scan: `text` is its path as shown and opened, `libname`
    /// and `modname` the library and module it belongs to.
    kFile,
    /// The walk stops here: `stop` says why.
    kStop,
  };
  Kind kind;
  std::string text;
  std::string libname;
  std::string modname;
  RunError stop;
};

/// Takes the steps of a walk, one at a time.
class WalkSink {
 public:
  virtual ~WalkSink() = default;
  /// Takes a step; false when the walk should end here.
  virtual bool take(WalkStep step) = 0;
};

/// The path of an entry as the progress lines and the scanner show it: a
/// relative root "./src" loses its "./" and the separators after it.
std::string_view shown_path(std::string_view path);

/// Walks the directory `root` ("." or "./" and a relative path, or an
/// absolute path) depth-first and hands every step to `sink`. With
/// `readers`, that many threads read the listings ahead of the walk; the
/// steps are the same whatever their number, and 0 reads them in the walk.
/// With `every_file`, every .c and .h file counts: a source that no module
/// holds is a module of its own, module directories are walked as levels
/// too, and a module is named by its path below its library's directory.
void walk_tree(const std::string& root, WalkSink& sink, unsigned readers = 0,
               bool every_file = false);
