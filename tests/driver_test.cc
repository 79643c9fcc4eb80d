// Tests of the root path that the command line gives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver.h"
#include "e2e.h"
#include "globals.h"
#include "product.h"
#include "support.h"

namespace {

// The arguments are given without the program name, which the test puts in front. The root is
// compared only when ok is true.
struct RootCase {
  std::vector<std::string> args;
  bool ok;
  std::string root;
};

// "./" goes before the first argument even when that is absolute, so "/src" becomes ".//src".
// Further arguments are ignored, and none at all gives ".".
TEST(Driver, RootPathFromArguments) {
  const std::string longest(kMaxArgument, 'd');
  const RootCase cases[] = {
      {{}, true, "."},
      {{"src"}, true, "./src"},
      {{"src/"}, true, "./src/"},
      {{"/src"}, true, ".//src"},
      {{"a", "b"}, true, "./a"},
      {{longest}, true, "./" + longest},
      {{longest + "d"}, false, ""},
  };
  for (const RootCase& c : cases) {
    std::vector<std::string> storage = {"kivra"};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // The pointers are taken only once storage is complete, since a vector that grows can move its
    // strings and leave earlier pointers dangling.
    for (std::string& s : storage) argv.push_back(s.data());
    std::string root;
    bool ok = build_root_path(int(argv.size()), argv.data(), &root);
    EXPECT_EQ(ok, c.ok) << storage.size();
    if (c.ok) {
      EXPECT_EQ(root, c.root);
      // The extra one is for the closing zero byte. Two characters of "./", the longest argument
      // and that byte must fit in 4096, so kMaxArgument can be 4093 at most.
      EXPECT_LE(root.size() + 1, 4096u);
    }
  }
}

std::vector<std::string> entries_of(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  return names;
}

TEST(DriverRun, BannerInAnEmptyDirectory) {
  e2e::TempDir dir;
  e2e::Result r = e2e::run_kivra({}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  // Seven lines, the last one empty, and nothing else on standard output.
  ASSERT_EQ(r.out.size() >= 2 ? r.out.substr(r.out.size() - 2) : r.out, "\n\n");
  std::vector<std::string> lines = e2e::lines_of(r.out);
  ASSERT_EQ(lines.size(), 7u) << r.out;
  EXPECT_EQ(lines[0], "KIVRA 2.0");
  EXPECT_FALSE(lines[1].empty());
  EXPECT_EQ(lines[3], "usage: kivra [directory]");
  EXPECT_EQ(lines[5], kHomePageUrl);
  EXPECT_EQ(lines[6], "");
  for (int i = 1; i < 6; ++i) EXPECT_FALSE(lines[i].empty()) << "line " << i + 1;
  // Nothing was found to walk.
  EXPECT_EQ(r.err.find("module: "), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("file: "), std::string::npos) << r.err;
}

TEST(DriverRun, OverlongArgumentIsRefusedBeforeTheWalk) {
  e2e::TempDir dir;
  // A module in the current directory shows whether anything was walked.
  e2e::write_tree(dir.path(), {{"io.h", "/** !Opens a file. */\nFILE *io_open(const char *name);\n"}});
  const std::vector<std::string> before = entries_of(dir.path());
  // 4094 is one more than the limit of 4093 that the message must name.
  e2e::Result r = e2e::run_kivra({std::string(4094, 'd')}, dir.path());
  EXPECT_EQ(r.status, 1);
  std::vector<std::string> err_lines = e2e::lines_of(r.err);
  ASSERT_EQ(err_lines.size(), 1u) << r.err;
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(err_lines[0].rfind("kivra: ", 0), 0u) << r.err;
  EXPECT_NE(err_lines[0].find("4093"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.back(), '\n');
  EXPECT_EQ(entries_of(dir.path()), before);
  // Only the banner reached standard output.
  EXPECT_EQ(e2e::lines_of(r.out).size(), 7u) << r.out;
}

TEST(DriverRun, ClosesTheEmptyTagListWithOneZeroByte) {
  // kivra_main runs inside the test process and works on global state, so that is reset before the
  // run and again at the end to keep it from other tests.
  reset_run_state();
  e2e::TempDir dir;
  const std::filesystem::path back = std::filesystem::current_path();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  char arg0[] = "kivra";
  char* argv[] = {arg0, nullptr};
  testing::internal::CaptureStdout();
  int status = kivra_main(1, argv);
  testing::internal::GetCapturedStdout();
  // The old directory is restored before the checks and before dir is removed at scope end.
  std::filesystem::current_path(back);
  EXPECT_EQ(status, 0);
  // The string is built by count because the literal "\0" would convert to an empty string.
  EXPECT_EQ(text_of(all_tags), std::string(1, '\0'));
  EXPECT_EQ(cur_decl.len + cur_docs.len + cur_tags.len, 0u);
  reset_run_state();
}

}  // namespace
