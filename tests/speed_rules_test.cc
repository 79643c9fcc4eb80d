// The rules that only make the scan faster must not change what a scan
// finds: the pages and progress lines of random trees are the same with
// and without them. A scanner built with one of them broken on purpose
// must give other pages, or this comparison could not catch anything.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "collect.h"
#include "classic_theme.h"
#include "e2e.h"
#include "site.h"
#include "random_tree.h"

// The same rule file, built without its speed rules, and with one broken.
extern const ScanRules reference_rules;
extern const ScanRules broken_rules;

namespace {

namespace fs = std::filesystem;

struct Output {
  std::string progress;
  std::map<std::string, std::string> pages;
  bool operator==(const Output&) const = default;
};

// Documents the tree at `root` with `rules` and returns what the run wrote.
Output document(const std::string& root, const ScanRules& rules) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* progress = open_memstream(&buffer, &size);
  CollectOptions options;
  options.jobs = 2;
  options.progress = progress;
  options.rules = &rules;
  RunModel model;
  std::optional<RunError> failure = collect(root, options, &model);
  e2e::TempDir out;
  if (!failure) {
    SiteOptions site;
    site.store = {out.path(), progress, progress};
    site.info.fixed_time = 0;
    failure = write_site(model, ClassicTheme(), site);
  }
  if (failure) std::fputs(failure->message.c_str(), progress);
  std::fclose(progress);
  Output o{std::string(buffer, size), {}};
  std::free(buffer);
  for (const auto& e : fs::directory_iterator(out.path()))
    o.pages[e.path().filename()] = e2e::read_file(e.path());
  return o;
}

TEST(SpeedRules, PagesAndProgressAreThoseOfTheRulesAlone) {
  int broken_differs = 0;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    e2e::TempDir dir;
    e2e::write_tree(dir.path(), random_tree::random_tree(seed));
    Output fast = document(dir.path(), kivra_rules);
    Output plain = document(dir.path(), reference_rules);
    ASSERT_GT(plain.pages.size(), 2u);
    EXPECT_EQ(fast.progress, plain.progress);
    for (const auto& [name, text] : plain.pages) EXPECT_EQ(fast.pages[name], text) << name;
    EXPECT_EQ(fast.pages.size(), plain.pages.size());
    if (document(dir.path(), broken_rules) != plain) ++broken_differs;
  }
  EXPECT_GT(broken_differs, 0) << "no tree shows the broken speed rule";
}

// Trees that a random one rarely is: each needs the speed rules to keep
// something that every other file of a random tree would hide.
TEST(SpeedRules, PagesOfFixedTreesAreThoseOfTheRulesAlone) {
  struct Case {
    const char* what;
    std::string text;  // of the tree's one header
  };
  const Case cases[] = {
      {"defines after a macro put their tag on the run's list",
       "/** Doc. */\nint f(void);\n#define M(x) x\n#define A 1\n#define B 2\n#define C 3\n"},
      {"defines after a documented macro",
       "/** Doc. */\n#define M(x) x\n#define A 1\n#define B 2\n#define C 3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    e2e::write_tree(dir.path(), {{"a.h", c.text}});
    Output plain = document(dir.path(), reference_rules);
    ASSERT_GT(plain.pages.size(), 2u);
    EXPECT_EQ(document(dir.path(), kivra_rules), plain);
  }
}

}  // namespace
