// Tests of the scans side by side: whatever the number of workers, the
// same progress lines, the same pages, and the same stop at the same file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;

// What a run left: status, standard error, and every page.
struct Outcome {
  int status;
  std::string err;
  std::map<std::string, std::string> pages;
  bool operator==(const Outcome&) const = default;
};

Outcome run_in(const std::string& tree_dir, const std::vector<std::string>& args) {
  e2e::TempDir out;
  std::vector<std::string> all = {"-o", out.path()};
  all.insert(all.end(), args.begin(), args.end());
  e2e::Result r = e2e::run_kivra(all, tree_dir, e2e::with_env({"SOURCE_DATE_EPOCH=1000000000"}));
  Outcome o{r.status, r.err, {}};
  for (const auto& e : fs::directory_iterator(out.path()))
    o.pages[e.path().filename()] = e2e::read_file(e.path());
  return o;
}

// A tree of many small modules over libraries and plain directories, with
// tags that several files share, so that the order of the merge shows in
// every page.
std::vector<e2e::Entry> many_modules(int count) {
  std::vector<e2e::Entry> tree;
  for (int i = 0; i < count; ++i) {
    std::string dir = i % 3 == 0 ? "lib" + std::to_string(i % 5) + "/" : "plain/d" + std::to_string(i % 7) + "/";
    if (i % 3 == 0) tree.push_back({dir + "lib" + std::to_string(i % 5) + ".h", "/**library !Lib. */\n"});
    std::string n = std::to_string(i);
    tree.push_back({dir + "m" + n + ".h",
                    "/**t" + std::to_string(i % 4) + ",shared !Function " + n + ". */\nint f" + n +
                        "(void);\n/** Size " + n + " */\n#define SIZE" + n + " 1\n"});
    tree.push_back({dir + "m" + n + ".c", "/**t" + std::to_string(i % 6) + " Body " + n +
                                              " */\nint g" + n + "(void)\n{\n  return 0;\n}\n"});
  }
  return tree;
}

// Headers of about 300 KiB each, side by side in one directory between
// small modules: more than a worker's batch of files reads before it gives
// the rest of its batch back to the other workers.
std::vector<e2e::Entry> with_large_headers(std::vector<e2e::Entry> tree, int count) {
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    std::string text = "/**large !Registers " + n + ". */\nint regs" + n + "(void);\n";
    for (int line = 0; text.size() < (300u << 10); ++line)
      text += "#define REG" + n + "_" + std::to_string(line) + "    0x" + std::to_string(line) + "\n";
    text += "/** Last " + n + " */\nint last" + n + "(void);\n";
    tree.push_back({"plain/d3/big" + n + ".h", text});
  }
  return tree;
}

TEST(Collect, OutputDoesNotDependOnTheNumberOfWorkers) {
  e2e::TempDir many, large;
  e2e::write_tree(many.path(), many_modules(120));
  e2e::write_tree(large.path(), with_large_headers(many_modules(60), 12));
  struct Tree {
    const char* what;
    std::string dir;
    std::vector<std::string> args;
  };
  const Tree trees[] = {
      {"the example tree", KIVRA_SOURCE_DIR, {"examples"}},
      {"many small modules", many.path(), {}},
      {"large headers between small modules", large.path(), {}},
  };
  for (const Tree& t : trees) {
    SCOPED_TRACE(t.what);
    std::vector<std::string> one = {"-j", "1"}, eight = {"-j", "8"}, three = {"--jobs=3"};
    for (auto* args : {&one, &eight, &three}) args->insert(args->end(), t.args.begin(), t.args.end());
    Outcome first = run_in(t.dir, one);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_GT(first.pages.size(), 3u);
    EXPECT_EQ(run_in(t.dir, eight), first);
    EXPECT_EQ(run_in(t.dir, three), first);
  }
}

// A file below plain/d3/ whose path from the root passes 4000 characters.
std::string long_path() {
  std::string path = "plain/d3";
  for (int i = 0; i < 20; ++i) path += "/" + std::string(200, char('a' + i));
  return path + "/x";
}

TEST(Collect, StopInTheMiddleIsTheSameAtEveryNumberOfWorkers) {
  struct Case {
    const char* what;
    e2e::Entry bad;
    const char* report;
  };
  const Case cases[] = {
      {"a header that can't be read", {"plain/d3/zz.h/", ""}, "Assertion failed at kivra line [0-9]+: yyin\n$"},
      {"a path too long", {long_path(), "x"}, "Assertion failed at findmod line [0-9]+: len < 4000\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    std::vector<e2e::Entry> tree = with_large_headers(many_modules(60), 6);
    tree.push_back(c.bad);
    e2e::write_tree(dir.path(), tree);
    Outcome first = run_in(dir.path(), {"-j", "1"});
    EXPECT_EQ(first.status, 1);
    EXPECT_TRUE(first.pages.empty());
    EXPECT_THAT(first.err, testing::ContainsRegex(c.report));
    for (const char* jobs : {"2", "8"}) EXPECT_EQ(run_in(dir.path(), {"-j", jobs}), first) << jobs;
  }
}

}  // namespace
