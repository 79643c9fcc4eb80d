// example_tree: a copy of an example tree under examples/ whose directory
// listings come in a known order, so that pages, whose order of modules and
// objects follows the listings, can be compared byte for byte.
//
// The copy is made on a tmpfs (/dev/shm), which lists a directory's
// entries newest first: each directory's entries are made in the reverse
// of the wanted order, and the listing is read back to make sure.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e.h"

namespace example_tree {

namespace fs = std::filesystem;

/// The wanted listing of each directory of a tree, by its path in the tree
/// ("" for the top); "." and ".." are not named.
using Listings = std::map<std::string, std::vector<std::string>>;

/// The listing of the example tree documented in the kivra form
/// (examples/kivra), in the order the expected pages were made in.
inline const Listings kKivraExample = {
    {"", {"calc.c", "calc.h", "geom"}},
    {"geom", {"shape.h", "shape.c", "geom.h"}},
};

/// The listing of the example tree of the Doxygen form (examples/doxygen).
inline const Listings kDoxygenExample = {
    {"", {"figures.h", "scene.h"}},
};

/// The listing of the example tree of the kernel-doc form
/// (examples/kernel-doc).
inline const Listings kKernelDocExample = {
    {"", {"ring.h", "ring.c"}},
};

/// The entries of `dir` in the order the file system lists them.
inline std::vector<std::string> listing(const fs::path& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

/// A fresh directory on a tmpfs, removed with all it holds.
class ShmDir {
 public:
  ShmDir() {
    char name[] = "/dev/shm/kivra-example-XXXXXX";
    if (mkdtemp(name)) path_ = name;
  }
  ~ShmDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  ShmDir(const ShmDir&) = delete;
  ShmDir& operator=(const ShmDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// What of the tree `from` the listings name otherwise than it holds, or ""
/// when every directory's entries are those its listing names.
inline std::string listing_mismatch(const fs::path& from, const Listings& listings,
                                    const std::string& at = "") {
  auto wanted = listings.find(at);
  if (wanted == listings.end()) return "no listing is given for " + (from / at).string();
  std::vector<std::string> have = listing(from / at);
  std::vector<std::string> sorted_have = have, sorted_want = wanted->second;
  std::sort(sorted_have.begin(), sorted_have.end());
  std::sort(sorted_want.begin(), sorted_want.end());
  if (sorted_have != sorted_want)
    return "the listing given for " + (from / at).string() + " names other entries than it holds";
  for (const std::string& name : wanted->second) {
    const std::string path = at.empty() ? name : at + "/" + name;
    if (!fs::is_directory(from / path)) continue;
    if (std::string why = listing_mismatch(from, listings, path); !why.empty()) return why;
  }
  return "";
}

/// Copies the tree `from` into the directory `to` (made when missing, and
/// empty), each directory's entries listed as `listings` says, which must
/// name the tree's entries (see listing_mismatch). Returns why it could not
/// be done, or "" when it was.
inline std::string copy_in_order(const fs::path& from, const fs::path& to,
                                 const Listings& listings, const std::string& at = "") {
  if (std::string why = listing_mismatch(from, listings, at); !why.empty()) return why;
  auto wanted = listings.find(at);
  if (at.empty()) fs::create_directories(to);
  for (auto name = wanted->second.rbegin(); name != wanted->second.rend(); ++name) {
    const std::string path = at.empty() ? *name : at + "/" + *name;
    if (fs::is_directory(from / path)) {
      fs::create_directory(to / path);
    } else {
      fs::copy_file(from / path, to / path);
    }
  }
  if (listing(to / at) != wanted->second)
    return (to / at).string() + " is not listed newest first, so no listing order can be made";
  for (const std::string& name : wanted->second) {
    const std::string path = at.empty() ? name : at + "/" + name;
    if (!fs::is_directory(from / path)) continue;
    // Entries made inside a directory leave its place in its parent's
    // listing as it is.
    if (std::string why = copy_in_order(from, to, listings, path); !why.empty()) return why;
  }
  return "";
}

}  // namespace example_tree
