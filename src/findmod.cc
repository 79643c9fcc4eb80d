// findmod: the walk over the source tree by the layout convention.
#include <dirent.h>
#include <sys/stat.h>

#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "globals.h"
#include "text.h"
#include "walk.h"

namespace {

// A directory listing, open only while its level of the walk runs.
struct ListingCloser {
  void operator()(DIR* listing) const { closedir(listing); }
};
using Listing = std::unique_ptr<DIR, ListingCloser>;

// Where a directory lives, whatever path led to it.
struct DirId {
  dev_t dev;
  ino_t ino;
};

// The directories from the root down to the level being walked. A link
// back to one of them would make the walk go round for ever.
std::vector<DirId> walk_path;

bool on_walk_path(const struct stat& st) {
  for (const DirId& id : walk_path)
    if (id.dev == st.st_dev && id.ino == st.st_ino) return true;
  return false;
}

// Keeps the directory of one level on the walk path while the level runs.
class WalkPathLevel {
 public:
  explicit WalkPathLevel(DIR* listing) {
    struct stat st;
    if (fstat(dirfd(listing), &st) == 0) {
      walk_path.push_back({st.st_dev, st.st_ino});
      pushed_ = true;
    }
  }
  ~WalkPathLevel() {
    if (pushed_) walk_path.pop_back();
  }
  WalkPathLevel(const WalkPathLevel&) = delete;
  WalkPathLevel& operator=(const WalkPathLevel&) = delete;

 private:
  bool pushed_ = false;
};

bool has_status(const char* path) {
  struct stat st;
  return stat(path, &st) == 0;
}

enum class Probe { kFound, kMissing, kNoMemory };

// Whether the path joined from `parts` exists. The probe's memory is held
// only for the test.
Probe probe(std::initializer_list<std::string_view> parts) {
  std::string path;
  try {
    for (std::string_view part : parts) path += part;
  } catch (const std::bad_alloc&) {
    return Probe::kNoMemory;
  }
  return has_status(path.c_str()) ? Probe::kFound : Probe::kMissing;
}

// Sets `path` to `dir`, "/" and `name`; a path of the length limit or
// longer ends the run before anything is written.
void build_path(std::string* path, std::string_view dir, std::string_view name) {
  size_t len = dir.size() + 1 + name.size();
  KV_CHECK("findmod", len < 4000);
  path->assign(dir);
  *path += '/';
  *path += name;
}

// The path as the scanner and the pages show it: without the leading "./"
// of the root path and the separators right behind it, so that a root such
// as ".//src" still gives a relative path.
const char* scanner_path(const std::string& path) {
  const char* p = path.c_str();
  if (p[0] == '.' && p[1] == '/') {
    p += 2;
    while (*p == '/') ++p;
  }
  return p;
}

void set_text(vector* v, std::string_view s) {
  text_clear(v);
  text_append(v, s);
}

// Scans the .c files of the module directory `dir` that have no readable
// header of their own beside them.
void scan_module_directory(const std::string& dir) {
  struct stat st;
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  Listing listing(opendir(dir.c_str()));
  if (!listing) return;
  std::string path;
  while (const dirent* entry = readdir(listing.get())) {
    std::string_view name = entry->d_name;
    if (name.front() == '.' || !name.ends_with(".c")) continue;
    std::string header = dir;
    header += '/';
    header += name;
    header.back() = 'h';
    if (FILE* file = open_readable(header.c_str())) {
      std::fclose(file);
      continue;
    }
    build_path(&path, dir, name);
    scan_file(scanner_path(path));
  }
}

// Scans the files of the module whose header `name` has the entry path `path`.
void scan_module(std::string path, std::string_view name) {
  std::fprintf(stderr, "module: %.*s\n", int(name.size()), name.data());
  set_text(&modname, name.substr(0, name.size() - 2));
  scan_file(scanner_path(path));
  path.back() = 'c';
  if (has_status(path.c_str())) scan_file(scanner_path(path));
  path.resize(path.size() - 2);
  scan_module_directory(path);
  text_clear(&modname);
}

// Walks the library directory `path` named `name` under its own name.
void walk_library(const std::string& path, std::string_view name) {
  vector saved;
  vector_init(&saved);
  text_append(&saved, libname.data, libname.len);
  set_text(&libname, name);
  findmod(path.c_str());
  set_text(&libname, text_view(&saved));
  vector_free(&saved);
}

}  // namespace

void findmod(const char* dir) {
  Listing listing(opendir(dir));
  if (!listing) return;
  WalkPathLevel level(listing.get());
  // The status query of this platform has no costly extras to switch off.
  std::string path;
  while (const dirent* entry = readdir(listing.get())) {
    std::string_view name = entry->d_name;
    if (name.front() == '.') continue;
    build_path(&path, dir, name);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) continue;
    if (name.ends_with(".h")) scan_module(path, name);
    if (!S_ISDIR(st.st_mode) || on_walk_path(st)) continue;
    if (probe({path, ".h"}) == Probe::kFound) continue;
    if (probe({path, "/", name, ".h"}) == Probe::kFound)
      walk_library(path, name);
    else
      findmod(path.c_str());
  }
}
