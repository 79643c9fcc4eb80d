// The golden test: documents the shipped example tree and compares every
// page, and the progress lines, with the expected ones under tests/golden/.
//
// With KIVRA_UPDATE_GOLDEN=1 in the environment the test writes the
// expected files instead (scripts/update-golden.sh does that); review the
// difference before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e.h"
#include "example_tree.h"
#include "page_expect.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(KIVRA_SOURCE_DIR) / "tests" / "golden";
// Every page carries the time of its closing; the expected pages carry this
// one in its place, which has the same length.
const std::string kFixedTime = "Sun Mar  5 09:07:03 2006";

// `page` with its footer time replaced by kFixedTime.
std::string fix_time(std::string page) {
  return page_expect::mask_footer_time(std::move(page), kFixedTime);
}

// Every file below `dir`, by its path relative to it (a theme's own
// files lie in a sub-directory).
std::set<std::string> files_in(const fs::path& dir) {
  std::set<std::string> names;
  if (!fs::exists(dir)) return names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) names.insert(fs::relative(e.path(), dir).string());
  return names;
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  ASSERT_TRUE(file.good()) << path;
}

// Documents the example tree `tree` (a directory under examples/), copied
// as examples/ and laid out as `listings` says, with `args`, the way
// scripts/example.sh writes pages: from a directory beside the tree, which
// is named by a relative path, so the source links read ../examples/...;
// then compares every page and the standard error with the expected ones
// of tests/golden/NAME and NAME.stderr. With `epoch`, SOURCE_DATE_EPOCH
// fixes the footers and the pages are compared as they are; without it
// the footer time is masked.
// Files a run copies from the sources as they are: compared with their
// source, not with a stored copy.
const std::map<std::string, fs::path> kCopiedFromSources = {
    {"_kivra/kivra.css", fs::path(KIVRA_SOURCE_DIR) / "src/theme_modern/kivra.css"},
    {"_kivra/kivra.js", fs::path(KIVRA_SOURCE_DIR) / "src/theme_modern/kivra.js"},
};

void expect_golden(const std::string& name, const std::string& tree,
                   const example_tree::Listings& listings, std::vector<std::string> args,
                   const std::string& epoch = "") {
  const fs::path source = fs::path(KIVRA_SOURCE_DIR) / "examples" / tree;
  // A listing table that names other entries than the tree holds is a
  // fault of the table, not of the machine.
  ASSERT_EQ(example_tree::listing_mismatch(source, listings), "");
  example_tree::ShmDir dir;
  if (dir.path().empty()) GTEST_SKIP() << "no directory can be made in /dev/shm";
  // The copy is named examples/ wherever it comes from, so the source links
  // read ../examples/...
  const fs::path copy = fs::path(dir.path()) / "examples";
  if (std::string why = example_tree::copy_in_order(source, copy, listings); !why.empty())
    GTEST_SKIP() << "the example tree can't be laid out in a known listing order: " << why;
  const fs::path pages = fs::path(dir.path()) / "pages";
  fs::create_directory(pages);
  args.push_back("../examples");
  e2e::Result run = e2e::run_kivra(
      args, pages, epoch.empty() ? e2e::RunSetting{} : e2e::with_env({"SOURCE_DATE_EPOCH=" + epoch}));
  ASSERT_EQ(run.status, 0) << run.err;
  auto fixed = [&epoch](std::string page) { return epoch.empty() ? fix_time(std::move(page)) : page; };

  const fs::path expected_dir = kGolden / name;
  const fs::path expected_err = kGolden / (name + ".stderr");
  std::set<std::string> produced = files_in(pages);
  for (const auto& [file, from] : kCopiedFromSources) {
    if (!produced.erase(file)) continue;
    EXPECT_EQ(e2e::read_file(pages / file), e2e::read_file(from)) << file;
  }

  if (const char* update = std::getenv("KIVRA_UPDATE_GOLDEN"); update && *update == '1') {
    fs::remove_all(expected_dir);
    for (const std::string& page : produced) {
      fs::create_directories((expected_dir / page).parent_path());
      write_file(expected_dir / page, fixed(e2e::read_file(pages / page)));
    }
    write_file(expected_err, run.err);
    GTEST_SKIP() << "expected pages written to " << expected_dir;
  }

  const std::string want_err = e2e::read_file(expected_err);
  ASSERT_FALSE(want_err.empty()) << "no " << expected_err << ": run scripts/update-golden.sh";
  EXPECT_EQ(produced, files_in(expected_dir));
  EXPECT_EQ(run.err, want_err);
  for (const std::string& page : produced) {
    if (!fs::exists(expected_dir / page)) continue;
    EXPECT_EQ(fixed(e2e::read_file(pages / page)), e2e::read_file(expected_dir / page)) << page;
  }
}

TEST(Golden, ExampleTreePages) {
  expect_golden("example", "kivra", example_tree::kKivraExample, {});
}

TEST(Golden, DoxygenExampleTreePages) {
  expect_golden("doxygen", "doxygen", example_tree::kDoxygenExample, {"--comments", "doxygen"});
}

TEST(Golden, KernelDocExampleTreePages) {
  expect_golden("kernel-doc", "kernel-doc", example_tree::kKernelDocExample,
                {"--comments", "kernel-doc"});
}

// The modern theme's pages of the example, with its own files under
// _kivra/ (the stylesheet and script compared with their sources).
TEST(Golden, ExampleTreeModernPages) {
  expect_golden("modern", "kivra", example_tree::kKivraExample, {"--theme", "modern"}, "1141549623");
}

}  // namespace
