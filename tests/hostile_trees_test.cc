// Trees that real code and hostile users make: enums documented member by
// member, files that are no files, trees deeper than the open-file limit,
// links planted where pages go, a full disk and a run stopped by a signal.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename());
  return names;
}

TEST(HostileTrees, EnumsAndNestedStructsDocumentedMemberByMember) {
  struct Case {
    const char* what;
    std::string header;
    std::vector<std::string> on_module_page;  // texts the module page holds
    std::vector<std::string> on_type_page;
  };
  const Case cases[] = {
      {"enum with comments before its members",
       "/** !Colours. */\ntypedef enum {\n  /** the red one */\n  RED,\n  /** the green one */\n"
       "  GREEN\n} Color;\n\n/** !Paints. */\nvoid paint(Color c);\n",
       {"<code>Color</code>", "<code>void paint(Color c)</code>", "<b>Paints.  </b>"},
       {"member: <b>\n  RED,</b> the red one", "member: <b>\n  GREEN\n</b> the green one"}},
      {"enum with comments after its members",
       "/** !Colours. */\ntypedef enum {\n  RED, /** the red one */\n  GREEN /** the green one */\n"
       "} Color;\n\n/** !Paints. */\nvoid paint(Color c);\n",
       {"<code>void paint(Color c)</code>", "<b>Paints.  </b>"},
       {"the red one", "<code>GREEN Color</code>"}},
      {"struct with a nested struct member after a member comment",
       "/** !A load address. */\ntypedef union {\n  uint64_t u64;\n  /** the fields */\n"
       "  struct {\n    uint64_t region:2;\n    uint64_t rest:62;\n  } swork;\n} load_addr_t;\n"
       "\n/** !Loads. */\nint load(load_addr_t a);\n",
       {"<code>load_addr_t</code>", "<code>int load(load_addr_t a)</code>"},
       {"<code>load_addr_t</code>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    e2e::write_tree(dir.path(), {{"paint.h", c.header}});
    e2e::Result r = e2e::run_kivra({"-q"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string module = e2e::read_file(dir / "paint.htm");
    ASSERT_FALSE(module.empty()) << "no module page";
    for (const std::string& text : c.on_module_page) EXPECT_THAT(module, HasSubstr(text));
    const std::string types = e2e::read_file(dir / "type.htm");
    for (const std::string& text : c.on_type_page) EXPECT_THAT(types, HasSubstr(text));
  }
}

TEST(HostileTrees, FilesThatAreNoRegularFilesCountAsUnreadable) {
  struct Case {
    const char* what;
    const char* name;  // a module file, or a header probed in a module directory
    std::function<void(const std::string&)> make;
    bool stops;  // the run stops at "yyin"; else the .c beside is scanned
  };
  const Case cases[] = {
      {"a FIFO header", "x.h", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       true},
      {"a header linked to /dev/zero", "x.h", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       true},
      {"a FIFO beside its header", "x.c", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       true},
      {"a FIFO header in a module directory", "m/q.h",
       [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, false},
      {"a header linked to /dev/zero in a module directory", "m/q.h",
       [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    e2e::write_tree(dir.path(), {{"m.h", "/** M */\nint m(void);\n"}, {"m/q.c", "/** Q */\nint q(void);\n"}});
    if (std::string(c.name).starts_with("x.")) e2e::write_tree(dir.path(), {{"x.h", "/** X */\nint x(void);\n"}});
    fs::remove(dir / c.name);
    c.make(dir / c.name);
    e2e::RunSetting setting;
    setting.timeout_seconds = 20;
    e2e::Result r = e2e::run_kivra({}, dir.path(), setting);
    ASSERT_FALSE(r.timed_out) << "the run hangs";
    if (c.stops) {
      EXPECT_EQ(r.status, 1);
      EXPECT_THAT(r.err, testing::ContainsRegex("file: " + std::string(c.name) +
                                                "\nAssertion failed at kivra line [0-9]+: yyin\n$"));
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_THAT(r.err, HasSubstr("file: m/q.c\n"));
    }
  }
}

// Sources that would make a reader of the C comment forms go round, or
// take the square of their size: each run must end, with its pages.
TEST(HostileTrees, CommentFormsEndOnHostileSources) {
  auto repeat = [](const std::string& piece, size_t n) {
    std::string out;
    out.reserve(piece.size() * n);
    for (size_t i = 0; i < n; ++i) out += piece;
    return out;
  };
  std::string nested_groups;
  for (int i = 0; i < 10000; ++i) nested_groups += "/** @{ */\n/** @defgroup g" + std::to_string(i) + " G */\n";
  nested_groups += "/** A. */\nint a(void);\n" + repeat("/** @} */\n", 10000);
  std::string enum_fields, enumerators;
  for (int i = 0; i < 100000; ++i) {
    enum_fields += " * @E" + std::to_string(i) + ": x\n";
    enumerators += "  E" + std::to_string(i) + ",\n";
  }
  struct Case {
    const char* what;
    std::string source;
  };
  const Case cases[] = {
      {"a summary a million lines long", "/**\n * g() - G.\n" + repeat(" * x\n", 1000000) + " */\nint g(void);\n"},
      {"a body that never closes", "/**\n * f() - F.\n */\nint f(void)\n" + std::string(2000000, '{')},
      {"many documented bodies that never close",
       repeat("/**\n * u() - U.\n */\nint u(void) {\n", 20000)},
      {"a parameter list of 100,000 parameters", "/**\n * p() - P.\n */\nint p(" + repeat("int a, ", 100000) + "int b);\n"},
      {"every byte value", repeat(std::string("\0\x01/**/*<\"'\\\n{}();#define x ", 27) + "\xff\x80", 100000)},
      {"comments inside strings", repeat("char *s = \"/** @a: */\"; /*! \\brief x */ int v;\n", 50000)},
      {"a trailing comment with nothing before it", repeat("///< x\n/**< y */\n", 100000)},
      {"groups nested ten thousand deep", nested_groups},
      {"an enum of a hundred thousand described enumerators",
       "/**\n * enum e - E.\n" + enum_fields + " */\nenum e {\n" + enumerators + "};\n"},
      {"fifty thousand documented parameters",
       "/** @brief f\n" + repeat(" * @param a x\n", 50000) + " */\nint f(" + repeat("int a, ", 50000) + "int b);\n"},
      {"a line of Markdown openers that never close",
       "/** " + repeat("*a `b [c](d **e _f ", 100000) + " */\nint m(void);\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    e2e::write_tree(dir.path(), {{"src/h.h", c.source}, {"src/c.c", c.source}});
    e2e::RunSetting setting;
    setting.timeout_seconds = 120;
    e2e::Result r = e2e::run_kivra({"-q", "--comments=kernel-doc,doxygen", "-o", "out", "src"}, dir.path(), setting);
    ASSERT_FALSE(r.timed_out) << "the run hangs";
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 2000);
    EXPECT_TRUE(fs::exists(dir / "out/kivra.htm"));
  }
}

TEST(HostileTrees, DepthIsNotLimitedByOpenFiles) {
  // A module 100 directories down, walked with 16 descriptors at most.
  e2e::TempDir dir;
  std::string deep;
  for (int i = 0; i < 100; ++i) deep += "d" + std::to_string(i % 10) + "/";
  e2e::write_tree(dir.path(), {{deep + "deep.h", "/** !Deep. */\nint deep(void);\n"},
                               {"top.h", "/** !Top. */\nint top(void);\n"}});
  e2e::RunSetting setting;
  setting.open_files_limit = 16;
  e2e::Result r = e2e::run_kivra({"-j", "2"}, dir.path(), setting);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("file: " + deep + "deep.h\n"));
  EXPECT_THAT(e2e::read_file(dir / "deep.htm"), HasSubstr("int deep(void)"));
}

TEST(HostileTrees, DirectoriesThatCannotBeListedForWantOfAccessArePassedOver) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"a.h", "/** A */\nint a(void);\n"},
                               {"locked/x.h", "/** X */\nint x(void);\n"},
                               {"m.h", "/** M */\nint m(void);\n"},
                               {"m/c.c", "/** C */\nint c(void);\n"}});
  ASSERT_EQ(chmod((dir / "locked").c_str(), 0), 0);
  ASSERT_EQ(chmod((dir / "m").c_str(), 0), 0);
  e2e::Result r = e2e::run_kivra_unprivileged({}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("file: a.h\n"));
  EXPECT_THAT(r.err, HasSubstr("file: m.h\n"));
  EXPECT_THAT(r.err, testing::Not(HasSubstr("x.h")));
  EXPECT_THAT(r.err, testing::Not(HasSubstr("c.c")));
  chmod((dir / "locked").c_str(), 0755);
  chmod((dir / "m").c_str(), 0755);
}

TEST(HostileTrees, PagesReplacePlantedLinksAndNeverFollowThem) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"outside/.bashrc", "export PATH=/usr/bin\n"},
                               {"tree/io.h", "/** !Opens. */\nint io_open(void);\n"}});
  fs::create_symlink("../outside/.bashrc", dir / "tree/kivra.htm");
  fs::create_symlink("../outside/created.htm", dir / "tree/io.htm");
  e2e::Result r = e2e::run_kivra({}, dir / "tree");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e2e::read_file(dir / "outside/.bashrc"), "export PATH=/usr/bin\n");
  EXPECT_EQ(names_in(dir / "outside"), std::set<std::string>{".bashrc"});
  for (const char* page : {"kivra.htm", "io.htm"}) {
    const std::string path = dir / ("tree/" + std::string(page));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << page;
    EXPECT_THAT(e2e::read_file(path), HasSubstr("</body></html>\n")) << page;
  }
}

// Runs `script` as root of a mount namespace of its own, whose mounts stay
// in it, so that it may mount a small file system; false, with the reason
// in `why`, when this machine allows no such namespace (no user namespaces,
// or a root that is no mount point, as in a chroot).
bool run_in_mount_namespace(const std::string& script, e2e::Result* result, std::string* why) {
  const char* unshare = "/usr/bin/unshare";
  if (access(unshare, X_OK) != 0) {
    *why = "no unshare";
    return false;
  }
  const std::string marked = "echo in-namespace\n" + script;
  std::vector<std::string> args = {"--mount", "--map-root-user", "--", "/bin/sh", "-c", marked};
  if (geteuid() == 0) args = {"--mount", "--", "/bin/sh", "-c", marked};
  *result = e2e::run(unshare, args, "/");
  if (!result->out.starts_with("in-namespace\n") || result->status == 111) {
    *why = result->err;
    return false;
  }
  result->out.erase(0, 13);
  return true;
}

// Runs kivra with `jobs` on `tree` into a 64 KiB file system that holds
// `earlier` as function.htm at the start; what the script printed after
// the run: its status, the names in the output directory and
// function.htm.
struct FullDiskRun {
  bool ran = false;
  std::string why;
  e2e::Result result;
  std::string after;
};
FullDiskRun run_on_full_disk(const std::vector<e2e::Entry>& tree, int jobs) {
  e2e::TempDir dir;
  e2e::write_tree(dir / "tree", tree);
  e2e::write_tree(dir.path(), {{"out/", ""}});
  const std::string out = dir / "out";
  const std::string script =
      "mount -t tmpfs -o size=64k tmpfs '" + out + "' || exit 111\n"
      "printf 'earlier page\\n' > '" + out + "/function.htm'\n"
      "cd '" + dir.path() + "/tree' && '" KIVRA_BIN "' -q -j " + std::to_string(jobs) +
      " -o '" + out + "' .\n"
      "status=$?\n"
      "echo \"status $status\"\n"
      "ls -A '" + out + "'\n"
      "cat '" + out + "/function.htm'\n";
  FullDiskRun run;
  run.ran = run_in_mount_namespace(script, &run.result, &run.why);
  if (!run.ran) return run;
  const size_t status = run.result.out.find("status");
  if (status != std::string::npos) run.after = run.result.out.substr(status);
  return run;
}

TEST(HostileTrees, FullDiskStopsAtThePageOneJobStopsAtAndLeavesNoTemporaryFile) {
  // The first tree's one documented function is too long for the file
  // system: its tag page fails, after the tag index. In the second, every
  // tag page takes more than a quarter of it: the third one fails, however
  // many jobs write the pages ahead of the one being put in place.
  const std::vector<e2e::Entry> one_big = {
      {"big.h", "/** !Big. " + std::string(70000, 'b') + " */\nint big(void);\n"}};
  std::string tags;
  for (int i = 0; i < 8; ++i)
    tags += "/**t" + std::to_string(i) + " " + std::string(24000, 'x') + " */\n";
  const std::vector<e2e::Entry> quarters = {{"m.h", tags}};
  struct Case {
    const std::vector<e2e::Entry>* tree;
    int jobs;
    std::string err, after;
  };
  const std::string big_err = "kivra: writing function.htm: No space left on device\n";
  const std::string big_after = "status 1\nfunction.htm\ntags.htm\nearlier page\n";
  const std::string t2_err = "kivra: writing t2.htm: No space left on device\n";
  const std::string t2_after = "status 1\nfunction.htm\nt0.htm\nt1.htm\ntags.htm\nearlier page\n";
  const Case cases[] = {
      {&one_big, 1, big_err, big_after},  {&one_big, 2, big_err, big_after},
      {&one_big, 15, big_err, big_after}, {&quarters, 1, t2_err, t2_after},
      {&quarters, 3, t2_err, t2_after},   {&quarters, 8, t2_err, t2_after},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.tree == &one_big ? "one big page, -j " : "quarters, -j ") +
                 std::to_string(c.jobs));
    // The second tree's races are lost only now and then: a few runs each.
    for (int round = 0; round < (c.tree == &one_big ? 1 : 4); ++round) {
      FullDiskRun run = run_on_full_disk(*c.tree, c.jobs);
      if (!run.ran)
        GTEST_SKIP() << "this machine allows no mount namespace for a small file system: "
                     << run.why;
      EXPECT_EQ(run.result.err, c.err);
      EXPECT_EQ(run.after, c.after) << run.result.out;
    }
  }
}

TEST(HostileTrees, RunStoppedBySignalLeavesNoTemporaryFileAndNoPageCutShort) {
  // Pages of many megabytes, so that the run spends a while writing them:
  // the tag page "function.htm", new, and "big.htm", over an earlier page.
  // The test waits until a temporary file is there, or until the new page
  // shows, then stops the run. No temporary file is left, the earlier page
  // is as it was or whole, and the new page is whole or not there at all.
  e2e::TempDir dir;
  std::string header;
  for (int i = 0; i < 400; ++i)
    header += "/** !Doc " + std::to_string(i) + " " + std::string(100000, 'x') + " */\nint f" +
              std::to_string(i) + "(void);\n";
  e2e::write_tree(dir.path(), {{"tree/big.h", header}});
  const std::string out = dir / "out";
  // With one job the calling thread writes the page itself; with more, a
  // worker does, and the calling thread takes the signal.
  struct Run {
    const char* jobs;
    int sig;
    const char* shows;  // the name whose showing starts the stop
  } runs[] = {{"1", SIGTERM, ".kivra-"},     {"1", SIGINT, ".kivra-"},
              {"4", SIGTERM, ".kivra-"},     {"4", SIGINT, ".kivra-"},
              {"1", SIGTERM, "function.htm"}, {"4", SIGINT, "function.htm"}};
  for (const Run& run : runs) {
    SCOPED_TRACE(std::to_string(run.sig) + " with -j " + run.jobs + " once " + run.shows + " shows");
    // A run may end between two looks, on a busy machine: it is run
    // again, a few times at most.
    bool caught = false;
    int wstatus = 0;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
      fs::remove_all(out);
      e2e::write_tree(dir.path(), {{"out/big.htm", "earlier page\n"}});
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, 0);
        dup2(null_fd, 1);
        dup2(null_fd, 2);
        if (chdir((dir / "tree").c_str()) != 0) _exit(126);
        execl(KIVRA_BIN, KIVRA_BIN, "-q", "-j", run.jobs, "-o", out.c_str(), ".", nullptr);
        _exit(127);
      }
      auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      bool ended = false;
      while (!caught && !ended && std::chrono::steady_clock::now() < give_up) {
        for (const std::string& name : names_in(out)) {
          if (name.starts_with(run.shows)) {
            caught = true;
            kill(pid, run.sig);
            break;
          }
        }
        ended = !caught && waitpid(pid, &wstatus, WNOHANG) == pid;
      }
      if (!ended) waitpid(pid, &wstatus, 0);
    }
    ASSERT_TRUE(caught) << "every run ended before " << run.shows << " showed";
    EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == run.sig);
    for (const std::string& name : names_in(out)) EXPECT_FALSE(name.starts_with(".kivra-")) << name;
    const std::string big = e2e::read_file(dir / "out/big.htm");
    EXPECT_TRUE(big == "earlier page\n" || big.ends_with("</body></html>\n"));
    if (fs::exists(dir / "out/function.htm")) {
      EXPECT_TRUE(e2e::read_file(dir / "out/function.htm").ends_with("</body></html>\n"));
    }
  }
}

}  // namespace
