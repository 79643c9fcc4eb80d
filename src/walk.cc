// walk: modules, module directories and libraries by their names.
//
// Each level opens its directory once, reads the whole listing and the
// status of the entries it needs relative to it, and closes it before the
// walk goes deeper: one descriptor at a time suffices at any depth, and no
// status query resolves the whole path again.
#include "walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "scan_file.h"

namespace {

// Where a directory lives, whatever path led to it.
struct DirId {
  dev_t dev;
  ino_t ino;
};

// Status of an entry: whether it can be read, and what it is.
struct Status {
  bool ok = false;
  bool dir = false;
  DirId id{};
};

// An entry of a listing with what the walk needs to know of it.
struct Entry {
  std::string name;
  unsigned char type;  // as the listing reports it
  Status status;       // of the entry (links followed)
  // For a header X.h: the status of X.c and X beside it.
  Status source;
  Status module_dir;
  // For a directory D: whether D.h beside it or D/D.h can be read.
  bool has_module_header = false;
  bool has_library_header = false;
};

// A directory opened for reading; closed again at the end of the scope.
class OpenDir {
 public:
  explicit OpenDir(const std::string& path)
      : fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~OpenDir() { close_now(); }
  OpenDir(const OpenDir&) = delete;
  OpenDir& operator=(const OpenDir&) = delete;

  int fd() const { return fd_; }
  void close_now() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

Status status_at(int dir_fd, const char* name) {
  Status s;
  struct stat st;
  if (fstatat(dir_fd, name, &st, 0) != 0) return s;
  s.ok = true;
  s.dir = S_ISDIR(st.st_mode);
  s.id = {st.st_dev, st.st_ino};
  return s;
}

bool ends_with(std::string_view name, std::string_view suffix) { return name.ends_with(suffix); }

class Walker {
 public:
  explicit Walker(WalkSink& sink) : sink_(sink) {}

  // Walks `dir`; false when the walk has stopped.
  bool walk(const std::string& dir) {
    std::vector<Entry> entries;
    DirId self{};
    bool known = false;
    if (!read_level(dir, &entries, &self, &known)) return false;
    if (known) walk_path_.push_back(self);
    bool going = walk_entries(dir, entries);
    if (known) walk_path_.pop_back();
    return going;
  }

 private:
  // Reads the listing of `dir` (the names that do not begin with ".", in
  // listing order) and the status of every entry that the walk looks at.
  // A directory that can't be read for want of access is passed over; any
  // other failure stops the walk.
  bool read_level(const std::string& dir, std::vector<Entry>* entries, DirId* self, bool* known) {
    OpenDir level(dir);
    if (level.fd() < 0) return errno == EACCES || stop_listing(dir, errno);
    struct stat st;
    *known = fstat(level.fd(), &st) == 0;
    *self = {st.st_dev, st.st_ino};
    std::vector<std::pair<std::string, unsigned char>> names;
    if (!list(dir, dup(level.fd()), &names)) return false;
    std::unordered_map<std::string_view, size_t> index;
    entries->reserve(names.size());
    for (auto& [name, type] : names) entries->push_back({std::move(name), type, {}, {}, {}});
    for (size_t i = 0; i < entries->size(); ++i) index.emplace((*entries)[i].name, i);
    auto status_of = [&](const std::string& name) {
      auto found = index.find(name);
      // A name the listing does not hold has no status to read.
      return found == index.end() ? Status{} : status_at(level.fd(), name.c_str());
    };
    for (Entry& e : *entries) {
      bool header = ends_with(e.name, ".h");
      // A regular file that is no header plays no part in the walk.
      if (e.type == DT_REG && !header) continue;
      e.status = status_at(level.fd(), e.name.c_str());
      if (!e.status.ok) continue;
      if (header) {
        std::string base = e.name.substr(0, e.name.size() - 2);
        e.source = status_of(base + ".c");
        e.module_dir = status_of(base);
      }
      if (e.status.dir) {
        e.has_module_header = status_of(e.name + ".h").ok;
        if (!e.has_module_header)
          e.has_library_header = status_at(level.fd(), (e.name + "/" + e.name + ".h").c_str()).ok;
      }
    }
    return true;
  }

  bool walk_entries(const std::string& dir, const std::vector<Entry>& entries) {
    std::string path;
    for (const Entry& e : entries) {
      if (!build_path(&path, dir, e.name)) return false;
      if (!e.status.ok) continue;
      if (ends_with(e.name, ".h") && !walk_module(path, e)) return false;
      if (!e.status.dir || on_walk_path(e.status.id)) continue;
      // A directory beside a header of its name is that module's: only the
      // module reads it.
      if (e.has_module_header) continue;
      if (e.has_library_header) {
        std::string outer = std::move(libname_);
        libname_ = e.name;
        bool going = walk(path);
        libname_ = std::move(outer);
        if (!going) return false;
      } else if (!walk(path)) {
        return false;
      }
    }
    return true;
  }

  // The files of the module whose header entry `header` has the path `path`.
  bool walk_module(std::string path, const Entry& header) {
    if (!sink_.take({WalkStep::Kind::kModule, header.name, {}, {}, {}})) return false;
    modname_.assign(header.name, 0, header.name.size() - 2);
    if (!take_file(path)) return false;
    path.back() = 'c';
    if (header.source.ok && !take_file(path)) return false;
    path.resize(path.size() - 2);
    if (!header.module_dir.ok || !header.module_dir.dir) return true;
    return walk_module_directory(path);
  }

  // The .c files of the module directory `dir` that have no readable
  // header of their own beside them.
  bool walk_module_directory(const std::string& dir) {
    OpenDir level(dir);
    if (level.fd() < 0) return errno == EACCES || stop_listing(dir, errno);
    std::vector<std::pair<std::string, unsigned char>> names;
    if (!list(dir, dup(level.fd()), &names)) return false;
    std::vector<std::string> sources;
    for (auto& entry : names) {
      const std::string& name = entry.first;
      if (!ends_with(name, ".c")) continue;
      std::string header = name;
      header.back() = 'h';
      if (int fd = open_regular(level.fd(), header.c_str()); fd >= 0) {
        close(fd);
        continue;
      }
      sources.push_back(name);
    }
    level.close_now();
    std::string path;
    for (const std::string& name : sources)
      if (!build_path(&path, dir, name) || !take_file(path)) return false;
    return true;
  }

  bool take_file(const std::string& path) {
    return sink_.take({WalkStep::Kind::kFile, std::string(shown_path(path)), libname_, modname_, {}});
  }

  // Reads the names of the directory open as `fd` that do not begin with
  // ".", with their types, in listing order; closes `fd`.
  bool list(const std::string& dir, int fd, std::vector<std::pair<std::string, unsigned char>>* names) {
    DIR* listing = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!listing) {
      int error = errno;
      if (fd >= 0) close(fd);
      return stop_listing(dir, error);
    }
    for (;;) {
      errno = 0;
      const dirent* entry = readdir(listing);
      if (!entry) break;
      if (entry->d_name[0] != '.') names->emplace_back(entry->d_name, entry->d_type);
    }
    int error = errno;
    closedir(listing);
    return error == 0 || stop_listing(dir, error);
  }

  bool stop_listing(const std::string& dir, int error) {
    sink_.take({WalkStep::Kind::kStop, {}, {}, {},
                RunError{"kivra: " + std::string(shown_path(dir)) + ": " + std::strerror(error) +
                             "\n",
                         1}});
    return false;
  }

  // Sets `path` to `dir`, "/" and `name`; a path of the length limit or
  // longer stops the walk.
  bool build_path(std::string* path, const std::string& dir, const std::string& name) {
    if (dir.size() + 1 + name.size() >= 4000) {
      sink_.take({WalkStep::Kind::kStop, {}, {}, {}, KV_CHECK_FAILURE("findmod", "len < 4000")});
      return false;
    }
    path->assign(dir);
    *path += '/';
    *path += name;
    return true;
  }

  // A link back to a directory on the way down would make the walk go
  // round for ever.
  bool on_walk_path(const DirId& dir) const {
    for (const DirId& id : walk_path_)
      if (id.dev == dir.dev && id.ino == dir.ino) return true;
    return false;
  }

  WalkSink& sink_;
  std::string libname_;
  std::string modname_;
  std::vector<DirId> walk_path_;
};

}  // namespace

std::string_view shown_path(std::string_view path) {
  if (path.starts_with("./")) {
    path.remove_prefix(2);
    while (path.starts_with('/')) path.remove_prefix(1);
  }
  return path;
}

void walk_tree(const std::string& root, WalkSink& sink) { Walker(sink).walk(root); }
