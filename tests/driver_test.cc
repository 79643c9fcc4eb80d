// Tests of the root path that the command line gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver.h"

namespace {

struct RootCase {
  std::vector<std::string> args;
  bool ok;
  std::string root;
};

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
    for (std::string& s : storage) argv.push_back(s.data());
    std::string root;
    bool ok = build_root_path(int(argv.size()), argv.data(), &root);
    EXPECT_EQ(ok, c.ok) << storage.size();
    if (c.ok) {
      EXPECT_EQ(root, c.root);
      EXPECT_LE(root.size() + 1, 4096u);
    }
  }
}

}  // namespace
