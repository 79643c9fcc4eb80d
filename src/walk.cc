// walk: modules, module directories and libraries by their names.
//
// The walk takes the listings of the directories in its order, from the
// readers that read them ahead or, without readers, reading them itself;
// the steps it takes from them, and where it stops, are the same either
// way.
#include "walk.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "listing.h"
#include "read_ahead.h"

namespace {

// The line that the report of a path too long names, as it always has:
// kept apart from the line of the check in this file, so that edits here
// do not change what a run prints.
constexpr int kPathCheckLine = 236;

bool ends_with(std::string_view name, std::string_view suffix) { return name.ends_with(suffix); }

using Node = std::shared_ptr<ReadAhead::Node>;

class Walker {
 public:
  Walker(WalkSink& sink, ReadAhead* ahead, bool every_file)
      : sink_(sink), ahead_(ahead), every_file_(every_file) {}

  // Walks `dir`, read ahead as `node` (or null); false when the walk has
  // stopped. `module_dir` says that `dir` is a module directory, walked as
  // a level when every file is read; any other directory below the root
  // that holds a header of its own name is a library, named `name`.
  bool walk(const std::string& dir, const Node& node, bool module_dir = false,
            const std::string* name = nullptr) {
    Level level = node ? ahead_->take_level(*node) : read_level(dir, every_file_);
    switch (level.outcome) {
      case ListingOutcome::kPassedOver:
        return true;
      case ListingOutcome::kFailed:
        return stop_listing(dir, level.error);
      case ListingOutcome::kRead:
        break;
    }
    if (name && !module_dir && level.has_own_header) {
      std::string outer = std::move(libname_);
      std::string outer_dir = std::move(libdir_);
      libname_ = *name;
      libdir_ = dir;
      bool going = walk_level(dir, level, node.get(), false);
      libname_ = std::move(outer);
      libdir_ = std::move(outer_dir);
      return going;
    }
    return walk_level(dir, level, node.get(), module_dir);
  }

  bool walk_level(const std::string& dir, const Level& level, ReadAhead::Node* node,
                  bool module_dir) {
    if (level.known) walk_path_.push_back(level.self);
    bool going = walk_entries(dir, level.entries, node, module_dir);
    if (level.known) walk_path_.pop_back();
    return going;
  }

  // Starts the walk at `root`.
  void start(const std::string& root, const Node& node) {
    libdir_ = root;
    walk(root, node);
  }

 private:
  // The node that entry `index` of the level `parent` leads to, if any.
  Node child(ReadAhead::Node* parent, size_t index, bool module_dir) {
    return parent ? ahead_->child(*parent, index, module_dir) : nullptr;
  }

  bool walk_entries(const std::string& dir, const std::vector<Entry>& entries, ReadAhead::Node* node,
                    bool module_dir) {
    std::string path;
    for (size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      if (!build_path(&path, dir, e.name)) return false;
      if (!e.status.ok) continue;
      if (ends_with(e.name, ".h") && !walk_module(path, e, child(node, i, true))) return false;
      // When every file is read, a source with no header of its name is a
      // module of its own, unless its directory is a module's, whose
      // module took it.
      if (every_file_ && ends_with(e.name, ".c") && !e.status.dir && !e.has_header && !module_dir &&
          !walk_lone_source(path, e))
        return false;
      if (!descends_into(e, walk_path_, every_file_)) continue;
      // A directory beside a header of its name is that module's: only the
      // module reads it (descends_into passes it over), unless every file
      // is read.
      if (!walk(path, child(node, i, false), e.has_module_header, &e.name)) return false;
    }
    return true;
  }

  // The module of a header or lone source at `path`, named `base`: when
  // every file is read, modules are named by their path below their
  // library's directory, so that two of one name are two modules.
  void name_module(const std::string& path, std::string_view base) {
    if (!every_file_) {
      modname_.assign(base);
      return;
    }
    std::string_view below(path);
    below.remove_prefix(std::min(below.size(), libdir_.size()));
    while (below.starts_with('/')) below.remove_prefix(1);
    size_t slash = below.rfind('/');
    modname_.assign(slash == std::string_view::npos ? std::string_view() : below.substr(0, slash + 1));
    modname_ += base;
  }

  // A source that no module holds, read as a module of its own.
  bool walk_lone_source(const std::string& path, const Entry& source) {
    if (!sink_.take({WalkStep::Kind::kModule, source.name, {}, {}, {}})) return false;
    name_module(path, std::string_view(source.name).substr(0, source.name.size() - 2));
    return take_file(path);
  }

  // The files of the module whose header entry `header` has the path
  // `path`; `dir_node` is its module directory read ahead, or null.
  bool walk_module(std::string path, const Entry& header, const Node& dir_node) {
    if (!sink_.take({WalkStep::Kind::kModule, header.name, {}, {}, {}})) return false;
    name_module(path, std::string_view(header.name).substr(0, header.name.size() - 2));
    if (!take_file(path)) return false;
    path.back() = 'c';
    if (header.source.ok && !take_file(path)) return false;
    path.resize(path.size() - 2);
    if (!reads_module_dir(header)) return true;
    return walk_module_directory(path, dir_node);
  }

  // The .c files of the module directory `dir` that have no readable
  // header of their own beside them.
  bool walk_module_directory(const std::string& dir, const Node& node) {
    ModuleDir listing = node ? ahead_->take_module_dir(*node) : read_module_dir(dir);
    switch (listing.outcome) {
      case ListingOutcome::kPassedOver:
        return true;
      case ListingOutcome::kFailed:
        return stop_listing(dir, listing.error);
      case ListingOutcome::kRead:
        break;
    }
    std::string path;
    for (const std::string& name : listing.sources)
      if (!build_path(&path, dir, name) || !take_file(path)) return false;
    return true;
  }

  bool take_file(const std::string& path) {
    return sink_.take({WalkStep::Kind::kFile, std::string(shown_path(path)), libname_, modname_, {}});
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
    if (dir.size() + 1 + name.size() >= kPathLimit) {
      sink_.take({WalkStep::Kind::kStop, {}, {}, {},
                  RunError{check_report("findmod", kPathCheckLine, "len < 4000"), 1}});
      return false;
    }
    path->assign(dir);
    *path += '/';
    *path += name;
    return true;
  }

  WalkSink& sink_;
  ReadAhead* ahead_;
  const bool every_file_;
  std::string libname_;
  // The directory of the innermost library, or the root.
  std::string libdir_;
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

void walk_tree(const std::string& root, WalkSink& sink, unsigned readers, bool every_file) {
  if (readers == 0) {
    Walker(sink, nullptr, every_file).start(root, nullptr);
    return;
  }
  ReadAhead ahead(root, readers, every_file);
  Walker(sink, &ahead, every_file).start(root, ahead.root());
}
