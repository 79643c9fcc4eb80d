// listing: a directory opened once, its whole listing read, and the status
// of the entries it needs read relative to it; closed before anything else
// is read. One descriptor at a time suffices for each thread that reads
// listings, and no status query resolves the whole path again.
#include "listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <algorithm>
#include <functional>
#include <utility>

#include "scan_file.h"

namespace {

// A directory opened for reading, its listing and its status queries
// through one descriptor; closed again at the end of the scope.
class OpenDir {
 public:
  explicit OpenDir(const std::string& path)
      : fd_(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~OpenDir() {
    if (listing_) closedir(listing_);
    else if (fd_ >= 0) close(fd_);
  }
  OpenDir(const OpenDir&) = delete;
  OpenDir& operator=(const OpenDir&) = delete;

  int fd() const { return fd_; }

  struct Name {
    std::string name;
    unsigned char type;
    ino_t ino;
  };
  using Names = std::vector<Name>;

  // Reads the names that do not begin with ".", with their types, in
  // listing order. Returns 0, or the error that made the listing fail.
  int list(Names* names) {
    listing_ = fdopendir(fd_);
    if (!listing_) return errno;
    for (;;) {
      errno = 0;
      const dirent* entry = readdir(listing_);
      if (!entry) break;
      if (entry->d_name[0] != '.') names->push_back({entry->d_name, entry->d_type, entry->d_ino});
    }
    return errno;
  }

 private:
  int fd_;
  DIR* listing_ = nullptr;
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

using Names = OpenDir::Names;

// The outcome of a directory that could not be opened, with errno.
template <typename Listing>
Listing unopened() {
  Listing l;
  l.error = errno;
  l.outcome = l.error == EACCES ? ListingOutcome::kPassedOver : ListingOutcome::kFailed;
  return l;
}

}  // namespace

Level read_level(const std::string& dir, bool every_file) {
  OpenDir level(dir);
  if (level.fd() < 0) return unopened<Level>();
  Level out;
  struct stat st;
  out.known = fstat(level.fd(), &st) == 0;
  out.self = {st.st_dev, st.st_ino};
  Names names;
  if (int error = level.list(&names)) {
    out.outcome = ListingOutcome::kFailed;
    out.error = error;
    return out;
  }
  std::vector<Entry>& entries = out.entries;
  std::vector<ino_t> inos;
  // The entries by the hash of their names, for the few names looked up.
  std::vector<std::pair<size_t, size_t>> index;
  entries.reserve(names.size());
  inos.reserve(names.size());
  for (auto& [name, type, ino] : names) {
    entries.push_back({std::move(name), type, {}, {}, {}});
    inos.push_back(ino);
  }
  index.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i)
    index.emplace_back(std::hash<std::string_view>{}(entries[i].name), i);
  std::sort(index.begin(), index.end());
  // The status of entry `i`. That of a regular file (not a link) follows
  // from the listing once a status query of one here has succeeded: the
  // directory can be searched, and such a query can't fail for another.
  bool searchable = false;
  auto status_of_entry = [&](size_t i) {
    const Entry& e = entries[i];
    if (e.type == DT_REG && searchable) return Status{true, false, {out.self.dev, inos[i]}};
    Status s = status_at(level.fd(), e.name.c_str());
    if (e.type == DT_REG && s.ok && !s.dir) searchable = true;
    return s;
  };
  auto status_of = [&](const std::string& name) {
    size_t hash = std::hash<std::string_view>{}(name);
    auto at = std::lower_bound(index.begin(), index.end(), std::pair<size_t, size_t>(hash, 0));
    for (; at != index.end() && at->first == hash; ++at)
      if (entries[at->second].name == name) return status_of_entry(at->second);
    // A name the listing does not hold has no status to read.
    return Status{};
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    Entry& e = entries[i];
    bool header = ends_with(e.name, ".h");
    bool source = every_file && ends_with(e.name, ".c");
    // A regular file that is no header plays no part in the walk.
    if (e.type == DT_REG && !header && !source) continue;
    e.status = status_of_entry(i);
    if (!e.status.ok) continue;
    if (header) {
      std::string base = e.name.substr(0, e.name.size() - 2);
      e.source = status_of(base + ".c");
      e.module_dir = status_of(base);
    }
    if (source) {
      std::string base = e.name.substr(0, e.name.size() - 2);
      e.has_header = status_of(base + ".h").ok;
    }
    if (e.status.dir) e.has_module_header = status_of(e.name + ".h").ok;
  }
  std::string_view own = dir;
  own.remove_prefix(own.rfind('/') + 1);
  if (!own.empty()) out.has_own_header = status_of(std::string(own) + ".h").ok;
  return out;
}

ModuleDir read_module_dir(const std::string& dir) {
  OpenDir level(dir);
  if (level.fd() < 0) return unopened<ModuleDir>();
  ModuleDir out;
  Names names;
  if (int error = level.list(&names)) {
    out.outcome = ListingOutcome::kFailed;
    out.error = error;
    return out;
  }
  for (auto& entry : names) {
    std::string& name = entry.name;
    if (!ends_with(name, ".c")) continue;
    std::string header = name;
    header.back() = 'h';
    if (int fd = open_regular(level.fd(), header.c_str()); fd >= 0) {
      close(fd);
      continue;
    }
    out.sources.push_back(std::move(name));
  }
  return out;
}

bool reads_module_dir(const Entry& e) {
  return e.status.ok && ends_with(e.name, ".h") && e.module_dir.ok && e.module_dir.dir;
}

bool descends_into(const Entry& e, const std::vector<DirId>& walk_path, bool every_file) {
  if (!e.status.ok || !e.status.dir || (e.has_module_header && !every_file)) return false;
  // A link back to a directory on the way down would make the walk go
  // round for ever.
  for (const DirId& id : walk_path)
    if (id == e.status.id) return false;
  return true;
}
