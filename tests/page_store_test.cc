// Tests of the page store: what is printed before a page, and how a page
// reaches its file in a fresh directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "e2e.h"
#include "page_store.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;
using store_fixture::files_in;
using store_fixture::MemoryStream;

std::string read_file(const fs::path& path) { return e2e::read_file(path.string()); }

class PageStoreTest : public ::testing::Test {
 protected:
  PageStore store_in(const fs::path& dir, unsigned mode = 0644) {
    StoreSettings settings;
    settings.dir = dir.string();
    settings.progress = nullptr;
    settings.mode = mode;
    return PageStore(settings);
  }

  e2e::TempDir temp_;
  const fs::path dir_ = temp_.path();
};

TEST_F(PageStoreTest, StoresTheTextWithTheModeAndLeavesNoTemporaryFile) {
  PageStore store = store_in(dir_, 0640);
  EXPECT_FALSE(store.store("a.htm", "first"));
  EXPECT_EQ(read_file(dir_ / "a.htm"), "first");
  EXPECT_EQ(fs::status(dir_ / "a.htm").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A page of the same name replaces the file.
  EXPECT_FALSE(store.store("a.htm", "second"));
  EXPECT_EQ(read_file(dir_ / "a.htm"), "second");
  EXPECT_EQ(files_in(dir_), std::set<std::string>{"a.htm"});
}

TEST(NewFileMode, IsTheUmaskTakenFromReadAndWriteForAll) {
  mode_t before = ::umask(027);
  EXPECT_EQ(new_file_mode(), 0640u);
  EXPECT_EQ(::umask(022), 027u);  // left as it was
  EXPECT_EQ(new_file_mode(), 0644u);
  ::umask(before);
}

TEST_F(PageStoreTest, PagesReplaceLinksInsteadOfFollowingThem) {
  // A page of the same name that is a link, to a file or to nowhere: the
  // page takes the link's place, and the link's target is left alone.
  const fs::path outside = dir_ / "outside";
  const fs::path out = dir_ / "out";
  fs::create_directory(outside);
  fs::create_directory(out);
  e2e::write_tree(outside.string(), {{"victim", "keep"}});
  fs::create_symlink(outside / "victim", out / "kivra.htm");
  fs::create_symlink(outside / "created", out / "tags.htm");
  PageStore store = store_in(out);
  for (const char* name : {"kivra.htm", "tags.htm"}) {
    EXPECT_FALSE(store.store(name, "page"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / name))) << name;
    EXPECT_EQ(read_file(out / name), "page");
  }
  EXPECT_EQ(read_file(outside / "victim"), "keep");
  EXPECT_FALSE(fs::exists(outside / "created"));
}

TEST_F(PageStoreTest, PageThatCannotBeCreatedFailsTheStreamCheckAndLeavesNoTemporaryFile) {
  struct Case {
    const char* what;
    fs::path dir;
    std::set<std::string> left;
  };
  fs::create_directory(dir_ / "tags.htm");
  const Case cases[] = {
      {"a directory in the page's place", dir_, {"tags.htm"}},
      {"no output directory", dir_ / "missing", {"tags.htm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<RunError> failure = store_in(c.dir).store("tags.htm", "page");
    ASSERT_TRUE(failure);
    EXPECT_THAT(failure->message,
                testing::MatchesRegex("Assertion failed at kivra line [0-9]+: stream\n"));
    EXPECT_EQ(failure->status, 1);
    EXPECT_EQ(files_in(dir_), c.left);
    EXPECT_TRUE(fs::is_directory(dir_ / "tags.htm"));
  }
}

TEST_F(PageStoreTest, FailedWriteIsReportedAndKeepsTheEarlierPage) {
  PageStore store = store_in(dir_);
  ASSERT_FALSE(store.store("a.htm", "earlier"));
  // A file size limit makes the write of a longer text fail.
  std::optional<RunError> failure;
  {
    store_fixture::FileSizeLimit limit(4);
    ASSERT_TRUE(limit.ok());
    failure = store.store("a.htm", "a longer page");
  }
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->message, "kivra: writing a.htm: File too large\n");
  EXPECT_EQ(failure->status, 1);
  EXPECT_EQ(read_file(dir_ / "a.htm"), "earlier");
  EXPECT_EQ(files_in(dir_), std::set<std::string>{"a.htm"});
}

TEST_F(PageStoreTest, DraftsTakeTheNotedNamesForTakenAndChangePlacesWithAnyFileOfTheirName) {
  // Where the output directory's names are noted before the drafts, a
  // page whose name was free is named when whole; one whose name was
  // taken, before the noting or after it, changes places with that file,
  // which is left to be removed. The page ends up whole either way.
  struct Case {
    const char* what;
    bool noted;
    bool before, after;  // a file of the page's name, before and after the noting
    bool direct;         // the page named when whole
  };
  const Case cases[] = {
      {"free, noted", true, false, false, true},
      {"taken before the noting", true, true, false, false},
      {"taken after the noting", true, false, true, false},
      {"free, looked up", false, false, false, true},
      {"taken, looked up", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir temp;
    const fs::path dir = temp.path();
    PageStore store = store_in(dir);
    if (c.before) e2e::write_tree(dir.string(), {{"a.htm", "earlier"}});
    if (c.noted) store.note_names();
    if (c.after) e2e::write_tree(dir.string(), {{"a.htm", "earlier"}});
    Workspace workspace;
    Draft draft;
    ASSERT_FALSE(store.draft(
        "a.htm", [](PageSink* sink) { sink->write("page"); }, 0, true, &workspace, &draft));
    EXPECT_EQ(draft.direct, c.direct);
    if (!draft.direct) {
      bool earlier_kept = false;
      ASSERT_FALSE(store.place_over("a.htm", draft, &earlier_kept));
      EXPECT_TRUE(earlier_kept);
      EXPECT_EQ(read_file(draft.temp), "earlier");
      store.discard(draft);
    }
    store.close_workspace(workspace.index, workspace.path);
    EXPECT_EQ(read_file(dir / "a.htm"), "page");
    EXPECT_EQ(files_in(dir), std::set<std::string>{"a.htm"});
  }
}

PlannedPage planned(PageKind kind, std::string file, std::string name) {
  return {kind, std::move(file), name, nullptr, nullptr, {}, {}, kNoPage, name};
}

TEST(PageStoreAnnounce, WarningsBeforeThenWritingThenTheClash) {
  SitePlan plan;
  plan.pages.push_back(planned(PageKind::kTagIndex, "tags.htm", "tags"));
  plan.pages.push_back(planned(PageKind::kTag, "tags.htm", "tags"));
  plan.pages.back().replaces = 0;
  plan.pages.back().warnings_before = {"first warning", "second warning"};
  const std::string clash = clash_warning(plan.pages[1], plan.pages[0]) + "\n";

  struct Case {
    const char* what;
    size_t index;
    bool progress;
    bool apart;  // progress and warnings on streams of their own
    std::string progress_text;
    std::string warnings_text;
  };
  const Case cases[] = {
      {"a plain page", 0, true, true, "Writing: tags.htm\n", ""},
      {"one stream, in order", 1, true, false,
       "first warning\nsecond warning\nWriting: tags.htm\n" + clash, ""},
      {"streams apart", 1, true, true, "Writing: tags.htm\n",
       "first warning\nsecond warning\n" + clash},
      {"no progress lines: the warnings still", 1, false, true, "",
       "first warning\nsecond warning\n" + clash},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryStream progress, warnings;
    StoreSettings settings;
    settings.progress = c.progress ? progress.file() : nullptr;
    settings.warnings = c.apart ? warnings.file() : progress.file();
    PageStore(settings).announce(plan, c.index);
    EXPECT_EQ(progress.text(), c.progress_text);
    EXPECT_EQ(warnings.text(), c.warnings_text);
  }
}

TEST(PendingPageCleanup, KeepsIgnoredSignalsIgnoredAndPutsTheHandlersBack) {
  struct sigaction int_before, term_before;
  sigaction(SIGINT, nullptr, &int_before);
  sigaction(SIGTERM, nullptr, &term_before);
  std::signal(SIGTERM, SIG_IGN);
  std::signal(SIGINT, SIG_DFL);
  {
    PendingPageCleanup cleanup;
    struct sigaction now;
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGINT, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_DFL);
    EXPECT_NE(now.sa_handler, SIG_IGN);
  }
  EXPECT_EQ(std::signal(SIGINT, SIG_DFL), SIG_DFL);
  EXPECT_EQ(std::signal(SIGTERM, SIG_IGN), SIG_IGN);
  sigaction(SIGINT, &int_before, nullptr);
  sigaction(SIGTERM, &term_before, nullptr);
}

}  // namespace
