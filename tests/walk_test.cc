// Tests of the source tree walk: which files are scanned, in which module,
// under which paths, and where the walk stops the run.
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "collect.h"
#include "e2e.h"
#include "scan_fixture.h"
#include "scanner.h"
#include "walk.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ContainsRegex;
using ::testing::EndsWith;

// One module as the progress lines show it: the header's file name, the
// files scanned before its module directory (header, then the .c file
// beside it) in their order, and the files of the module directory, whose
// order is that of the listing.
struct Module {
  std::string header;
  std::vector<std::string> files;
  std::set<std::string> dir_files;
  bool operator==(const Module&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Module& m) {
  os << "module " << m.header << " [";
  for (const std::string& f : m.files) os << ' ' << f;
  os << " ] {";
  for (const std::string& f : m.dir_files) os << ' ' << f;
  return os << " }";
}

// The modules that a run announced, keyed by the path of the header (the
// first file after each "module: " line). Lines of other kinds are left out.
std::map<std::string, Module> modules_of(const std::string& err) {
  std::map<std::string, Module> modules;
  Module* current = nullptr;
  std::string dir_prefix;
  bool expect_header = false;
  std::string header_name;
  for (const std::string& line : e2e::lines_of(err)) {
    if (line.starts_with("module: ")) {
      header_name = line.substr(8);
      expect_header = true;
      current = nullptr;
    } else if (line.starts_with("file: ")) {
      std::string path = line.substr(6);
      if (expect_header) {
        current = &modules[path];
        current->header = header_name;
        current->files.push_back(path);
        dir_prefix = path.substr(0, path.size() - 2) + "/";
        expect_header = false;
      } else if (!current) {
        ADD_FAILURE() << "file line outside a module: " << line;
      } else if (path.starts_with(dir_prefix)) {
        current->dir_files.insert(path);
      } else {
        current->files.push_back(path);
      }
    }
  }
  return modules;
}

// The progress lines of the walk alone, in their order.
std::vector<std::string> walk_lines(const std::string& err) {
  std::vector<std::string> lines;
  for (const std::string& line : e2e::lines_of(err))
    if (line.starts_with("module: ") || line.starts_with("file: ")) lines.push_back(line);
  return lines;
}

const char* const kDoc = "/** !Doc. */\nint f(void);\n";

struct LayoutCase {
  const char* what;
  std::vector<e2e::Entry> tree;
  std::map<std::string, Module> modules;
};

TEST(Walk, LayoutConventionPicksTheModuleFiles) {
  const LayoutCase cases[] = {
      {"header, .c beside it and the .c files of its directory",
       {{"foo.h", kDoc}, {"foo.c", kDoc}, {"foo/bar.c", kDoc}, {"foo/baz.c", kDoc}},
       {{"foo.h", {"foo.h", {"foo.h", "foo.c"}, {"foo/bar.c", "foo/baz.c"}}}}},
      {"a .c file without a header is never scanned",
       {{"foo.c", kDoc}, {"sub/bar.c", kDoc}, {"lib/lib.h", kDoc}, {"lib/lone.c", kDoc}},
       {{"lib/lib.h", {"lib.h", {"lib/lib.h"}, {}}}}},
      {"a .c file of the module directory with its own header there",
       {{"foo.h", kDoc}, {"foo/qux.c", kDoc}, {"foo/qux.h", kDoc}, {"foo/other.c", kDoc}},
       {{"foo.h", {"foo.h", {"foo.h"}, {"foo/other.c"}}}}},
      {"the module directory is never descended into",
       {{"foo.h", kDoc},
        {"foo/sub/x.h", kDoc},
        {"foo/sub/x.c", kDoc},
        {"foo/sub/sub.h", kDoc},
        {"foo/note.txt", "x"},
        {"foo/y.h", kDoc}},
       {{"foo.h", {"foo.h", {"foo.h"}, {}}}}},
      {"library directory with its own header and another",
       {{"lib/lib.h", kDoc}, {"lib/a.h", kDoc}, {"lib/a.c", kDoc}},
       {{"lib/lib.h", {"lib.h", {"lib/lib.h"}, {}}}, {"lib/a.h", {"a.h", {"lib/a.h", "lib/a.c"}, {}}}}},
      {"a directory beside its header is a module directory, not a library",
       {{"foo.h", kDoc}, {"foo/foo.h", kDoc}, {"foo/foo.c", kDoc}, {"foo/x.c", kDoc}},
       {{"foo.h", {"foo.h", {"foo.h"}, {"foo/x.c"}}}}},
      {"plain directories at any depth",
       {{"util/x.h", kDoc}, {"util/x.c", kDoc}, {"a/b/c/y.h", kDoc}},
       {{"util/x.h", {"x.h", {"util/x.h", "util/x.c"}, {}}},
        {"a/b/c/y.h", {"y.h", {"a/b/c/y.h"}, {}}}}},
      {"a library inside a library",
       {{"outer/outer.h", kDoc},
        {"outer/inner/inner.h", kDoc},
        {"outer/inner/i.h", kDoc},
        {"outer/z.h", kDoc}},
       {{"outer/outer.h", {"outer.h", {"outer/outer.h"}, {}}},
        {"outer/inner/inner.h", {"inner.h", {"outer/inner/inner.h"}, {}}},
        {"outer/inner/i.h", {"i.h", {"outer/inner/i.h"}, {}}},
        {"outer/z.h", {"z.h", {"outer/z.h"}, {}}}}},
      {"hidden entries at every level",
       {{".backup/a.h", kDoc},
        {".x.h", kDoc},
        {".h", kDoc},
        {".lib/.lib.h", kDoc},
        {"foo.h", kDoc},
        {"foo/.hidden.c", kDoc},
        {"foo/.c", kDoc},
        {"d/.y.h", kDoc}},
       {{"foo.h", {"foo.h", {"foo.h"}, {}}}}},
      {"suffixes are lower case only",
       {{"FOO.H", kDoc}, {"BAR.C", kDoc}, {"baz.H", kDoc}, {"foo.h", kDoc}, {"foo.C", kDoc},
        {"foo/q.C", kDoc}, {"foo/r.c", kDoc}},
       {{"foo.h", {"foo.h", {"foo.h"}, {"foo/r.c"}}}}},
      {"empty directories and directories without headers",
       {{"empty/", ""}, {"docs/readme.txt", "x"}, {"src/", ""}, {"src/x.c", kDoc}, {"src/y.hh", kDoc}},
       {}},
      {"other suffixes are ignored",
       {{"a.hpp", kDoc}, {"b.ch", kDoc}, {"c.h~", kDoc}, {"h", kDoc}, {"d.h", kDoc}},
       {{"d.h", {"d.h", {"d.h"}, {}}}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    e2e::write_tree(dir.path(), c.tree);
    e2e::Result r = e2e::run_kivra({}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(modules_of(r.err), c.modules) << r.err;
  }
}

TEST(Walk, ModuleFilesFollowTheirModuleLine) {
  // Within one module the order is fixed: header, .c beside it, then the
  // module directory; the module line comes before any of them.
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"foo.h", kDoc}, {"foo.c", kDoc}, {"foo/bar.c", kDoc}});
  e2e::Result r = e2e::run_kivra({}, dir.path());
  EXPECT_EQ(walk_lines(r.err), (std::vector<std::string>{"module: foo.h", "file: foo.h",
                                                          "file: foo.c", "file: foo/bar.c"}));
}

struct RootCase {
  std::vector<std::string> args;
  std::vector<std::string> lines;
};

TEST(Walk, RootPathArgumentForms) {
  const RootCase cases[] = {
      {{}, {"module: top.h", "file: top.h"}},
      {{"src"}, {"module: foo.h", "file: src/foo.h", "file: src/foo.c"}},
      {{"src/"}, {"module: foo.h", "file: src//foo.h", "file: src//foo.c"}},
      {{".//src"}, {"module: foo.h", "file: .//src/foo.h", "file: .//src/foo.c"}},
      // The root is never a library, whatever it holds.
      {{"lib"}, {"module: lib.h", "file: lib/lib.h"}},
  };
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(no argument)" : c.args[0]);
    e2e::TempDir dir;
    e2e::write_tree(dir.path(), {{"top.h", kDoc}, {"src/foo.h", kDoc}, {"src/foo.c", kDoc},
                                 {"lib/lib.h", kDoc}});
    e2e::Result r = e2e::run_kivra(c.args, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    if (c.args.empty()) {
      // The walk of "." also finds src/ and lib/; only the top module's
      // relative order is fixed here.
      EXPECT_EQ(modules_of(r.err).at("top.h").files, std::vector<std::string>{"top.h"});
    } else {
      EXPECT_EQ(walk_lines(r.err), c.lines) << r.err;
    }
  }
}

TEST(Walk, UnopenableModuleFileStopsTheRun) {
  struct Case {
    const char* what;
    std::vector<e2e::Entry> tree;
    std::string tail;
  };
  const Case cases[] = {
      {"a directory named like a header", {{"x.h/", ""}}, "module: x.h\nfile: x.h\n"},
      {"a directory named like the .c file beside a header",
       {{"x.h", kDoc}, {"x.c/", ""}},
       "module: x.h\nfile: x.h\nfile: x.c\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    e2e::write_tree(dir.path(), c.tree);
    e2e::Result r = e2e::run_kivra({}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, ContainsRegex(c.tail + "Assertion failed at kivra line [0-9]+: yyin\n$"));
  }
}

TEST(Walk, UnreadableHeaderStopsTheRun) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"x.h", kDoc}});
  ASSERT_EQ(chmod((dir / "x.h").c_str(), 0), 0);
  e2e::Result r = e2e::run_kivra_unprivileged({}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, EndsWith(": yyin\n"));
}

TEST(Walk, DirectoryNamedLikeAHeaderInAModuleDirectoryIsNoHeader) {
  // qux.h is a directory, so qux.c has no readable header beside it.
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"foo.h", kDoc}, {"foo/qux.c", kDoc}, {"foo/qux.h/", ""}});
  e2e::Result r = e2e::run_kivra({}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(walk_lines(r.err),
            (std::vector<std::string>{"module: foo.h", "file: foo.h", "file: foo/qux.c"}));
}

// Makes directories below `root` so that the entry `leaf` inside them has
// an entry path ("./" and the relative path) of exactly `length` characters;
// returns the relative path of the directory that holds `leaf`.
std::string deep_dirs(const std::string& root, size_t length, const std::string& leaf) {
  std::string rel;
  size_t path_len = 1;  // "."
  while (path_len + 201 + 1 + 1 + 1 + leaf.size() <= length) {
    rel += (rel.empty() ? "" : "/") + std::string(200, 'd');
    path_len += 201;
  }
  size_t last = length - path_len - 1 - leaf.size() - 1;
  rel += (rel.empty() ? "" : "/") + std::string(last, 'e');
  fs::create_directories(fs::path(root) / rel);
  return rel;
}

TEST(Walk, EntryPathLimit) {
  struct Case {
    size_t length;
    bool stops;
  };
  for (Case c : {Case{3999, false}, Case{4000, true}, Case{4001, true}}) {
    SCOPED_TRACE(c.length);
    e2e::TempDir dir;
    std::string rel = deep_dirs(dir.path(), c.length, "leaf.txt");
    e2e::write_tree(dir.path(), {{rel + "/leaf.txt", "x"}});
    ASSERT_EQ(("./" + rel + "/leaf.txt").size(), c.length);
    e2e::Result r = e2e::run_kivra({}, dir.path());
    if (c.stops) {
      EXPECT_EQ(r.status, 1);
      EXPECT_THAT(r.err, ContainsRegex("^Assertion failed at findmod line [0-9]+: len < 4000\n$"));
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(walk_lines(r.err), std::vector<std::string>{});
    }
  }
}

TEST(Walk, ModuleDirectoryPathsAreHeldToTheLimit) {
  // The header's path fits; a file of its module directory does not.
  e2e::TempDir dir;
  std::string rel = deep_dirs(dir.path(), 3990, "m.h");
  e2e::write_tree(dir.path(), {{rel + "/m.h", kDoc}, {rel + "/m/" + std::string(20, 'c') + ".c", kDoc}});
  e2e::Result r = e2e::run_kivra({}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, ContainsRegex("file: " + rel + "/m.h\nAssertion failed at findmod line [0-9]+: "
                                   "len < 4000\n$"));
}

TEST(Walk, LinksBackToTheWalkPathArePassedOver) {
  struct Case {
    const char* link;
    const char* target;
  };
  const Case cases[] = {
      {"root_again", "."},
      {"lib/parent", ".."},
      {"lib/sub/top", "../.."},
      {"lib/sub/self", "../sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    e2e::TempDir dir;
    e2e::write_tree(dir.path(), {{"lib/lib.h", kDoc}, {"lib/sub/s.h", kDoc}});
    fs::create_directory_symlink(c.target, dir / c.link);
    e2e::Result r = e2e::run_kivra({}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, Module> expected = {
        {"lib/lib.h", {"lib.h", {"lib/lib.h"}, {}}},
        {"lib/sub/s.h", {"s.h", {"lib/sub/s.h"}, {}}},
    };
    EXPECT_EQ(modules_of(r.err), expected) << r.err;
  }
}

TEST(Walk, LinksToDirectoriesElsewhereAreWalked) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"other/x.h", kDoc}, {"lib/lib.h", kDoc}});
  fs::create_directory_symlink("other", dir / "alias");
  fs::create_directory_symlink("../other", dir / "lib/near");
  e2e::Result r = e2e::run_kivra({}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  std::map<std::string, Module> expected = {
      {"lib/lib.h", {"lib.h", {"lib/lib.h"}, {}}},
      {"other/x.h", {"x.h", {"other/x.h"}, {}}},
      {"alias/x.h", {"x.h", {"alias/x.h"}, {}}},
      {"lib/near/x.h", {"x.h", {"lib/near/x.h"}, {}}},
  };
  EXPECT_EQ(modules_of(r.err), expected) << r.err;
}

TEST(Walk, BrokenLinksAreIgnored) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"a.h", kDoc}});
  fs::create_symlink("nowhere.h", dir / "b.h");
  fs::create_directory_symlink("nowhere", dir / "d");
  e2e::Result r = e2e::run_kivra({}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(walk_lines(r.err), (std::vector<std::string>{"module: a.h", "file: a.h"}));
}

// A directory that can be listed but not searched: no status of its
// entries can be read, so none of its headers is a module, at any number
// of workers.
TEST(Walk, HeadersOfADirectoryThatCantBeSearchedArePassedOver) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"a.h", kDoc}, {"d/x.h", kDoc}, {"d/x.c", kDoc}, {"d/sub/y.h", kDoc},
                               {"e/z.h", kDoc}});
  ASSERT_EQ(chmod((dir / "d").c_str(), 0444), 0);
  for (const char* jobs : {"1", "3"}) {
    e2e::Result r = e2e::run_kivra_unprivileged({"-j", jobs}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(walk_lines(r.err), testing::UnorderedElementsAre("module: a.h", "file: a.h",
                                                                 "module: z.h", "file: e/z.h"))
        << jobs;
  }
  chmod((dir / "d").c_str(), 0755);
}

// A documented function named `fn`.
std::string doc(const std::string& fn) { return "/** !Doc of " + fn + " */\nint " + fn + "(void);\n"; }

// Library name -> module name -> declarations of its named objects.
using Tree = std::map<std::string, std::map<std::string, std::set<std::string>>>;

Tree tree_of(const DocNode& root) {
  Tree tree;
  for (const auto& lib : root.children) {
    auto& modules = tree[lib->name];
    for (const auto& mod : lib->children) {
      auto& objects = modules[mod->name];
      for (const auto& obj : mod->children) objects.insert(obj->name);
    }
  }
  return tree;
}

// Collects the tree `root` from inside the fixture directory `dir` as a run
// would, coming back to the test's directory afterwards.
RunModel collect_in(const std::string& dir, const char* root, unsigned jobs = 1) {
  fs::path here = fs::current_path();
  fs::current_path(dir);
  RunModel model;
  CollectOptions options;
  options.rules = &kivra_rules;
  options.jobs = jobs;
  options.progress = nullptr;
  std::optional<RunError> failure = collect(root, options, &model);
  fs::current_path(here);
  EXPECT_FALSE(failure) << failure->message;
  return model;
}

struct TreeCase {
  const char* what;
  std::vector<std::string> files;  // each holds doc() of its base name
  const char* root;
  Tree tree;
};

std::string base_name(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  return name.substr(0, name.size() - 2) + "_" + name.back();
}

TEST(WalkTree, FilesLandInTheirLibraryAndModule) {
  const TreeCase cases[] = {
      {"module files of the top level",
       {"foo.h", "foo.c", "foo/bar.c", "foo/baz.c"},
       ".",
       {{"", {{"foo", {"int foo_h(void)", "int foo_c(void)", "int bar_c(void)", "int baz_c(void)"}}}}}},
      {"a library and its modules",
       {"lib/lib.h", "lib/a.h", "lib/a.c"},
       ".",
       {{"lib", {{"lib", {"int lib_h(void)"}}, {"a", {"int a_h(void)", "int a_c(void)"}}}}}},
      {"a library inside a library, and the entries of the outer one around it",
       {"top.h", "outer/outer.h", "outer/a.h", "outer/b.h", "outer/c.h", "outer/inner/inner.h",
        "outer/inner/i.h", "outer/x.h", "outer/y.h", "outer/z.h"},
       ".",
       {{"", {{"top", {"int top_h(void)"}}}},
        {"outer",
         {{"outer", {"int outer_h(void)"}},
          {"a", {"int a_h(void)"}},
          {"b", {"int b_h(void)"}},
          {"c", {"int c_h(void)"}},
          {"x", {"int x_h(void)"}},
          {"y", {"int y_h(void)"}},
          {"z", {"int z_h(void)"}}}},
        {"inner", {{"inner", {"int inner_h(void)"}}, {"i", {"int i_h(void)"}}}}}},
      {"plain directories belong to the library in force",
       {"util/x.h", "lib/lib.h", "lib/deep/er/y.h"},
       ".",
       {{"", {{"x", {"int x_h(void)"}}}},
        {"lib", {{"lib", {"int lib_h(void)"}}, {"y", {"int y_h(void)"}}}}}},
      {"the root is no library",
       {"lib/lib.h", "lib/m.h"},
       "./lib",
       {{"", {{"lib", {"int lib_h(void)"}}, {"m", {"int m_h(void)"}}}}}},
      {"same library and same module names merge",
       {"a/lib/lib.h", "b/lib/lib.h", "b/lib/p/m.h", "b/lib/q/m.h"},
       ".",
       {{"lib", {{"lib", {"int lib_h(void)"}}, {"m", {"int m_h(void)"}}}}}},
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    std::vector<e2e::Entry> tree;
    for (const std::string& f : c.files) tree.push_back({f, doc(base_name(f))});
    e2e::write_tree(dir.path(), tree);
    EXPECT_EQ(tree_of(collect_in(dir.path(), c.root).root), c.tree);
  }
}

TEST(WalkTree, SourceLinksNameTheFileRelativeToTheRun) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"src/io.h", doc("io_open")}});
  RunModel model = collect_in(dir.path(), ".//src");
  const DocNode& obj = *model.root.children.at(0)->children.at(0)->children.at(0);
  EXPECT_THAT(scan_fixture::html_of(obj), ::testing::HasSubstr("(<a href=\"src/io.h\">src/io.h</a>)"));
}

// The docs of every object of module `mod` in library `lib`, joined.
std::string module_docs(const RunModel& model, const char* lib, const char* mod) {
  std::string docs;
  for (const auto& l : model.root.children) {
    if (l->name != lib) continue;
    for (const auto& m : l->children) {
      if (m->name != mod) continue;
      for (const auto& o : m->children) docs += scan_fixture::html_of(*o);
    }
  }
  return docs;
}

TEST(WalkTree, WhatIsPendingAtTheEndOfAFileStaysWithIt) {
  // lib.h ends inside a typedef body: its entity is committed in module
  // lib when the file ends, and b.h starts afresh, in whichever order the
  // two are listed.
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"lib/lib.h", "/** !Dangling. */\ntypedef struct {\n  int x;\n"},
                               {"lib/b.h", doc("b_fn")}});
  RunModel model = collect_in(dir.path(), ".");
  EXPECT_THAT(module_docs(model, "lib", "lib"), ::testing::HasSubstr("Dangling."));
  EXPECT_THAT(module_docs(model, "lib", "b"), ::testing::Not(::testing::HasSubstr("Dangling.")));
  EXPECT_EQ(tree_of(model.root)["lib"]["b"], std::set<std::string>{"int b_fn(void)"});
}

// Every step of a walk as a line: what it is, its text, its library and
// module, or the report it stops with. The sink ends the walk after
// `limit` steps.
class StepLog : public WalkSink {
 public:
  explicit StepLog(size_t limit = SIZE_MAX) : limit_(limit) {}
  bool take(WalkStep step) override {
    switch (step.kind) {
      case WalkStep::Kind::kModule:
        lines.push_back("module " + step.text);
        break;
      case WalkStep::Kind::kFile:
        lines.push_back("file " + step.text + " [" + step.libname + "/" + step.modname + "]");
        break;
      case WalkStep::Kind::kStop:
        lines.push_back("stop " + step.stop.message);
        break;
    }
    return lines.size() < limit_;
  }
  std::vector<std::string> lines;

 private:
  size_t limit_;
};

// The steps of the walk of `root` from inside `dir` with `readers` threads
// reading ahead, the sink ending it after `limit` steps.
std::vector<std::string> walk_steps(const std::string& dir, const std::string& root, unsigned readers,
                                    size_t limit = SIZE_MAX, bool every_file = false) {
  fs::path here = fs::current_path();
  fs::current_path(dir);
  StepLog log(limit);
  walk_tree(root, log, readers, every_file);
  fs::current_path(here);
  return log.lines;
}

// A chain of `depth` directories, each with a module (header, .c file
// beside it, module directory), a plain file and, every seventh level, a
// library header.
std::vector<e2e::Entry> deep_tree(int depth) {
  std::vector<e2e::Entry> tree;
  std::string dir;
  for (int i = 0; i < depth; ++i) {
    std::string name = "l" + std::to_string(i);
    dir += name + "/";
    if (i % 7 == 3) tree.push_back({dir + name + ".h", kDoc});
    tree.push_back({dir + "m" + std::to_string(i) + ".h", kDoc});
    tree.push_back({dir + "m" + std::to_string(i) + ".c", kDoc});
    tree.push_back({dir + "m" + std::to_string(i) + "/part.c", kDoc});
    tree.push_back({dir + "notes.txt", "x"});
  }
  return tree;
}

// `width` directories side by side, each with a module or two; every
// fifth is a library, every third holds an empty directory, every
// eleventh (and the top) a directory named like a header.
std::vector<e2e::Entry> wide_tree(int width) {
  std::vector<e2e::Entry> tree;
  for (int i = 0; i < width; ++i) {
    std::string name = "w" + std::to_string(i);
    std::string dir = name + "/";
    if (i % 5 == 0) tree.push_back({dir + name + ".h", kDoc});
    tree.push_back({dir + "a.h", kDoc});
    if (i % 2) tree.push_back({dir + "a/x.c", kDoc});
    if (i % 3 == 0) tree.push_back({dir + "empty/", ""});
    // A directory named like a header, beside its module directory: one
    // entry with a module directory and a level of its own.
    if (i % 11 == 0) {
      std::string at = i == 0 ? "" : dir;
      tree.push_back({at + "d.h/inner.h", kDoc});
      tree.push_back({at + "d/y.c", kDoc});
    }
  }
  return tree;
}

TEST(WalkTree, ReadersAheadGiveTheStepsOfTheWalkAlone) {
  struct Case {
    const char* what;
    std::vector<e2e::Entry> tree;
    std::string long_leaf;  // a file whose path stops the walk, under "mid/"
    std::vector<std::pair<const char*, const char*>> links;
  };
  const Case cases[] = {
      {"a deep tree", deep_tree(150), "", {}},
      {"a wide tree", wide_tree(1500), "", {}},
      {"a path too long between other modules", wide_tree(300), "leaf.h", {}},
      {"a module directory file too long", wide_tree(100), "m.h", {}},
      {"links back up the walk path", deep_tree(20),
       "",
       {{"l0/l1/l2/up", ".."}, {"l0/l1/top", "../.."}, {"l0/loop", "../l0"}, {"w", "l0/l1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    e2e::write_tree(dir.path(), c.tree);
    if (c.long_leaf == "leaf.h") {
      std::string rel = deep_dirs(dir / "mid", 4001, "leaf.h");
      e2e::write_tree(dir.path(), {{"mid/" + rel + "/leaf.h", kDoc}, {"mid/near.h", kDoc}});
    } else if (c.long_leaf == "m.h") {
      std::string rel = deep_dirs(dir / "mid", 3990, "m.h");
      e2e::write_tree(dir.path(), {{"mid/" + rel + "/m.h", kDoc},
                                   {"mid/" + rel + "/m/" + std::string(20, 'c') + ".c", kDoc}});
    }
    for (auto [link, target] : c.links) fs::create_directory_symlink(target, dir / link);
    std::vector<std::string> alone = walk_steps(dir.path(), ".", 0);
    ASSERT_GT(alone.size(), 10u);
    EXPECT_EQ(alone.back().starts_with("stop "), !c.long_leaf.empty()) << alone.back();
    for (unsigned readers : {1u, 2u, 4u, 8u}) EXPECT_EQ(walk_steps(dir.path(), ".", readers), alone) << readers;
  }
}

TEST(WalkTree, EveryFileMakesEverySourceAModuleOnce) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(),
                  {{"top.h", kDoc},
                   {"top.c", kDoc},
                   {"top/part.c", kDoc},      // no header of its own: top's
                   {"top/own.h", kDoc},       // a header in a module directory
                   {"top/own.c", kDoc},
                   {"top/sub/deep.c", kDoc},  // lone, below a module directory
                   {"lone.c", kDoc},
                   {"notes.txt", "x"},
                   {"lib/lib.h", kDoc},
                   {"lib/x/y.c", kDoc},       // named below its library
                   {"lib/x/y/z.c", kDoc},
                   {"dir.c/inner.c", kDoc},   // a directory named like a source
                   {"a/util.h", kDoc},        // two headers of one name: two modules
                   {"b/util.h", kDoc}});
  fs::create_directory_symlink("..", dir / "a/up");
  std::vector<std::string> steps = walk_steps(dir.path(), ".", 0, SIZE_MAX, true);
  std::multiset<std::string> files;
  for (const std::string& s : steps)
    if (s.starts_with("file ")) files.insert(s);
  EXPECT_EQ(files, (std::multiset<std::string>{
                       "file top.h [/top]", "file top.c [/top]", "file top/part.c [/top]",
                       "file top/own.h [/top/own]", "file top/own.c [/top/own]",
                       "file top/sub/deep.c [/top/sub/deep]", "file lone.c [/lone]",
                       "file lib/lib.h [lib/lib]", "file lib/x/y.c [lib/x/y]",
                       "file lib/x/y/z.c [lib/x/y/z]", "file dir.c/inner.c [/dir.c/inner]",
                       "file a/util.h [/a/util]", "file b/util.h [/b/util]"}));
  // Each module line comes right before its first file.
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    if (steps[i].starts_with("module ")) {
      EXPECT_TRUE(steps[i + 1].starts_with("file ")) << steps[i];
    }
  }
  // Read ahead, the steps are the same; without every file, those of the
  // layout rules alone.
  for (unsigned readers : {1u, 4u}) EXPECT_EQ(walk_steps(dir.path(), ".", readers, SIZE_MAX, true), steps);
  std::multiset<std::string> plain;
  for (const std::string& s : walk_steps(dir.path(), ".", 0))
    if (s.starts_with("file ")) plain.insert(s);
  EXPECT_EQ(plain, (std::multiset<std::string>{"file top.h [/top]", "file top.c [/top]",
                                               "file top/part.c [/top]", "file lib/lib.h [lib/lib]",
                                               "file a/util.h [/util]", "file b/util.h [/util]"}));
}

TEST(WalkTree, ReadersAheadStopWhereTheWalkStops) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), wide_tree(400));
  // A root that can't be listed stops the walk at its first step.
  for (unsigned readers : {0u, 1u, 4u})
    EXPECT_EQ(walk_steps(dir.path(), "./none", readers),
              std::vector<std::string>{"stop kivra: none: No such file or directory\n"});
  // The sink ends the walk: no step after it, wherever it comes.
  std::vector<std::string> all = walk_steps(dir.path(), ".", 0);
  for (size_t limit : {size_t(1), size_t(2), all.size() / 3, all.size() - 1}) {
    std::vector<std::string> head(all.begin(), all.begin() + std::ptrdiff_t(limit));
    for (unsigned readers : {1u, 3u, 8u}) EXPECT_EQ(walk_steps(dir.path(), ".", readers, limit), head);
  }
}

TEST(Walk, DirectoriesLockedAtEveryDepthArePassedOverAtEveryNumberOfWorkers) {
  e2e::TempDir dir;
  // No directory named like a header: its scan would stop the run.
  std::vector<e2e::Entry> tree;
  for (const e2e::Entry& e : wide_tree(60))
    if (e.path.find("d.h/") == std::string::npos) tree.push_back(e);
  for (const e2e::Entry& e : deep_tree(12)) tree.push_back(e);
  e2e::write_tree(dir.path(), tree);
  const char* locked[] = {"w7", "w13/a", "l0/l1/l2/l3/l4/l5/m5", "l0/l1/l2/l3/l4/l5/l6/l7/l8", "w30/empty"};
  for (const char* d : locked) ASSERT_EQ(chmod((dir / d).c_str(), 0), 0);
  e2e::Result first = e2e::run_kivra_unprivileged({"-j", "1"}, dir.path());
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_THAT(first.err, testing::HasSubstr("file: w8/a.h\n"));
  EXPECT_THAT(first.err, testing::HasSubstr("file: l0/l1/l2/l3/l4/l5/l6/l7/m7.h\n"));
  for (const char* gone : {"w7/", "w13/a/", "m5/", "l8/"}) EXPECT_THAT(first.err, testing::Not(testing::HasSubstr(gone)));
  for (const char* jobs : {"3", "8"}) {
    e2e::Result r = e2e::run_kivra_unprivileged({"-j", jobs}, dir.path());
    EXPECT_EQ(r.status, first.status) << jobs;
    EXPECT_EQ(r.err, first.err) << jobs;
  }
  for (const char* d : locked) chmod((dir / d).c_str(), 0755);
}

}  // namespace
