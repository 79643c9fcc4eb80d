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
#include <set>
#include <string>
#include <vector>

#include "e2e.h"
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

std::set<std::string> files_in(const fs::path& dir) {
  std::set<std::string> names;
  if (!fs::exists(dir)) return names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// The progress lines of the walk ("module: " and "file: "), whose order is
// the file system's listing order.
std::vector<std::string> walk_lines(const std::string& err) {
  std::vector<std::string> lines;
  for (const std::string& line : e2e::lines_of(err))
    if (line.starts_with("module: ") || line.starts_with("file: ")) lines.push_back(line);
  return lines;
}

std::vector<std::string> sorted_lines(const std::string& text) {
  std::vector<std::string> lines = e2e::lines_of(text);
  std::sort(lines.begin(), lines.end());
  return lines;
}

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  ASSERT_TRUE(file.good()) << path;
}

TEST(Golden, ExampleTreePages) {
  // The pages are written the way scripts/example.sh writes them: from a
  // directory beside the tree, which is named by a relative path, so the
  // source links read ../examples/... The tree is reached through a
  // symbolic link, so the walk lists the checked-in files themselves.
  e2e::TempDir dir;
  fs::create_symlink(fs::path(KIVRA_SOURCE_DIR) / "examples", dir / "examples");
  fs::create_directory(dir / "pages");
  e2e::Result run = e2e::run_kivra({"../examples"}, dir / "pages");
  ASSERT_EQ(run.status, 0) << run.err;

  const fs::path expected_dir = kGolden / "example";
  const fs::path expected_err = kGolden / "example.stderr";
  const fs::path pages = dir / "pages";
  const std::set<std::string> produced = files_in(pages);

  if (const char* update = std::getenv("KIVRA_UPDATE_GOLDEN"); update && *update == '1') {
    fs::remove_all(expected_dir);
    fs::create_directories(expected_dir);
    for (const std::string& name : produced)
      write_file(expected_dir / name, fix_time(e2e::read_file(pages / name)));
    write_file(expected_err, run.err);
    GTEST_SKIP() << "expected pages written to " << expected_dir;
  }

  const std::string want_err = e2e::read_file(expected_err);
  ASSERT_FALSE(want_err.empty()) << "no " << expected_err << ": run scripts/update-golden.sh";
  EXPECT_EQ(produced, files_in(expected_dir));
  std::vector<std::string> got_walk = walk_lines(run.err), want_walk = walk_lines(want_err);
  if (got_walk == want_walk) {
    EXPECT_EQ(run.err, want_err);
    for (const std::string& name : produced) {
      if (!fs::exists(expected_dir / name)) continue;
      EXPECT_EQ(fix_time(e2e::read_file(pages / name)), e2e::read_file(expected_dir / name))
          << name;
    }
    return;
  }
  // This file system lists examples/ in another order than the one the
  // expected pages were made on, and the order of modules and objects on
  // the pages follows the listing: the same lines must still be there, in
  // some order. scripts/update-golden.sh writes the pages for this order.
  EXPECT_EQ(sorted_lines(run.err), sorted_lines(want_err));
  for (const std::string& name : produced) {
    if (!fs::exists(expected_dir / name)) continue;
    EXPECT_EQ(sorted_lines(fix_time(e2e::read_file(pages / name))),
              sorted_lines(e2e::read_file(expected_dir / name)))
        << name;
  }
}

// Every file below `dir`, by its path relative to it.
std::set<std::string> files_below(const fs::path& dir) {
  std::set<std::string> names;
  if (!fs::exists(dir)) return names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) names.insert(fs::relative(e.path(), dir).string());
  return names;
}

// The modern theme's pages of the example, with its own files under
// _kivra/, and the progress lines. SOURCE_DATE_EPOCH fixes the footers, so
// the files are compared as they are.
TEST(Golden, ExampleTreeModernPages) {
  e2e::TempDir dir;
  fs::create_symlink(fs::path(KIVRA_SOURCE_DIR) / "examples", dir / "examples");
  fs::create_directory(dir / "pages");
  e2e::Result run = e2e::run_kivra({"--theme", "modern", "../examples"}, dir / "pages",
                                   e2e::with_env({"SOURCE_DATE_EPOCH=1141549623"}));
  ASSERT_EQ(run.status, 0) << run.err;

  const fs::path expected_dir = kGolden / "modern";
  const fs::path expected_err = kGolden / "modern.stderr";
  const fs::path pages = dir / "pages";
  const std::set<std::string> produced = files_below(pages);
  ASSERT_TRUE(produced.count("_kivra/search.htm")) << "no search page";

  if (const char* update = std::getenv("KIVRA_UPDATE_GOLDEN"); update && *update == '1') {
    fs::remove_all(expected_dir);
    for (const std::string& name : produced) {
      fs::create_directories((expected_dir / name).parent_path());
      write_file(expected_dir / name, e2e::read_file(pages / name));
    }
    write_file(expected_err, run.err);
    GTEST_SKIP() << "expected pages written to " << expected_dir;
  }

  const std::string want_err = e2e::read_file(expected_err);
  ASSERT_FALSE(want_err.empty()) << "no " << expected_err << ": run scripts/update-golden.sh";
  EXPECT_EQ(produced, files_below(expected_dir));
  const bool same_walk = walk_lines(run.err) == walk_lines(want_err);
  // In another listing order the same lines must be there, in some order
  // (see ExampleTreePages).
  if (same_walk) {
    EXPECT_EQ(run.err, want_err);
  } else {
    EXPECT_EQ(sorted_lines(run.err), sorted_lines(want_err));
  }
  for (const std::string& name : produced) {
    if (!fs::exists(expected_dir / name)) continue;
    const std::string got = e2e::read_file(pages / name), want = e2e::read_file(expected_dir / name);
    if (same_walk) {
      EXPECT_EQ(got, want) << name;
    } else {
      EXPECT_EQ(sorted_lines(got), sorted_lines(want)) << name;
    }
  }
}

}  // namespace
