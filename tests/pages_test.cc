// Tests of writing a site: the plan, the classic theme and the page store
// through write_site, in the test process, on trees built with the model's
// filing, into a fresh directory.
#include <gmock/gmock.h>
#include <gtest/gtest.h>


#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "check.h"
#include "classic_theme.h"
#include "e2e.h"
#include "modern_theme.h"
#include "page_expect.h"
#include "site.h"
#include "site_fixture.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;

using page_expect::kFixedTags;
using page_expect::kHead;
using page_expect::kNav;
using page_expect::page;
using site_fixture::kEndLink;
using site_fixture::kLinkAnchor;
using site_fixture::Site;

// Pages written into a fresh directory, with what the run reports.
class PagesTest : public ::testing::Test {
 protected:
  // Writes the site of `model` with `theme`; returns the progress lines and
  // warnings, both printed to one stream.
  std::string write(const RunModel& model, std::optional<RunError>* failure = nullptr,
                    SiteInfo info = {}, const Theme& theme = ClassicTheme(), unsigned jobs = 1) {
    store_fixture::MemoryStream report;
    SiteOptions options;
    options.store.dir = dir_.string();
    options.store.progress = report.file();
    options.store.warnings = report.file();
    options.store.unnamed_pages = unnamed_pages_;
    options.info = std::move(info);
    options.info.source_href = site_fixture::href_of;
    options.jobs = jobs;
    std::optional<RunError> result = write_site(model, theme, options);
    if (failure)
      *failure = result;
    else
      EXPECT_FALSE(result) << result->message;
    return report.text();
  }

  std::string raw_page(const std::string& file) { return e2e::read_file((dir_ / file).string()); }
  // The page file with its footer time masked.
  std::string page_text(const std::string& file) {
    return page_expect::mask_footer_time(raw_page(file));
  }
  std::set<std::string> files() { return store_fixture::files_in(dir_); }

  e2e::TempDir temp_;
  const fs::path dir_ = temp_.path();
  // Whether pages written side by side may be unnamed files at first.
  bool unnamed_pages_ = true;
};

const std::string kIoBackref =
    "<p>(library <a href=\"io.htm\">io</a> : module <a href=\"io_foo.htm\">foo</a>)\n";
const std::string kCalcBackref =
    "<p>(library <a href=\".htm\"></a> : module <a href=\"calc.htm\">calc</a>)\n";
// The docs of the small site's objects in full, each ending in its link.
const std::string kOpenDocs = "<p><b>Opens a file.</b><p>\nThe name is a path." + kEndLink;
const std::string kAddDocs = "<p><b>Adds. </b><p>\n" + kLinkAnchor;
const std::string kOpenEntry =
    "<a name=\"int open(const char* name)\"><code>int open(const char* name)</code></a>\n<p>\n" +
    kOpenDocs;
const std::string kMaxEntry =
    "<a name=\"define MAX\"><code>#define MAX</code></a>\n<p>\n<p>Largest size." + kEndLink;
const std::string kAddEntry =
    "<a name=\"int add(int a, int b)\"><code>int add(int a, int b)</code></a>\n<p>\n" + kAddDocs;
const std::string kSubEntry =
    "<a name=\"int sub(int a, int b)\"><code>int sub(int a, int b)</code></a>\n<p>\n"
    "<p>Subtracts." + kEndLink;
const std::string kTagList = "<h2>tags:</h2><ul>" + kFixedTags +
                             "<li><a href=\"arith.htm\">arith</a></li>"
                             "<li><a href=\"orphan.htm\">orphan</a></li></ul>";

TEST_F(PagesTest, SmallSiteWholePages) {
  Site site = site_fixture::small_site();
  EXPECT_EQ(write(site.model),
            "Writing: tags.htm\nWriting: function.htm\nWriting: define.htm\n"
            "Writing: arith.htm\nWriting: func.htm\nWriting: orphan.htm\n"
            "Writing: io_foo.htm\nWriting: calc.htm\nWriting: io.htm\nWriting: empty.htm\n"
            "Writing: kivra.htm\n");
  // Only the pages are left: no temporary file.
  EXPECT_EQ(files(),
            (std::set<std::string>{"tags.htm", "function.htm", "define.htm", "arith.htm",
                                   "func.htm", "orphan.htm", "io_foo.htm", "calc.htm", "io.htm",
                                   "empty.htm", "kivra.htm"}));

  EXPECT_EQ(page_text("tags.htm"), page("tags", kTagList));
  EXPECT_EQ(page_text("function.htm"),
            page("function", "<h1>function</h1>" + kAddDocs + "<br>" + kCalcBackref + "<p>\n"
                             "<ul>"
                             "<li>\n" + kOpenEntry + "<br>" + kIoBackref + "<p></li>\n"
                             "<li>\n" + kSubEntry + "<br>" + kCalcBackref + "<p></li>\n"
                             "</ul>"));
  EXPECT_EQ(page_text("define.htm"),
            page("define", "<h1>define</h1><ul><li>\n" + kMaxEntry + "<br>" + kIoBackref +
                               "<p></li>\n</ul>"));
  // The unnamed comment carrying "_top_" shows its docs in the top section.
  EXPECT_EQ(page_text("arith.htm"),
            page("arith", "<h1>arith</h1>" + kAddDocs + "<br>" + kCalcBackref + "<p>\n"
                          "<p>Top note." + kEndLink + "<br>" + kCalcBackref + "<p>\n"
                          "<ul><li>\n" + kSubEntry + "<br>" + kCalcBackref + "<p></li>\n</ul>"));
  EXPECT_EQ(page_text("func.htm"),
            page("func", "<h1>func</h1><ul><li>\n" + kSubEntry + "<br>" + kCalcBackref +
                             "<p></li>\n</ul>"));
  EXPECT_EQ(page_text("orphan.htm"), page("orphan", "<h1>orphan</h1><ul></ul>"));

  EXPECT_EQ(page_text("io_foo.htm"),
            page("foo", "<h1><a name=\"foo\">module: foo</a></h1>"
                        "<p><b>Reads files.</b><p>\nAnd more." + kEndLink +
                        "<p>Part of the <a href=\"io.htm\">io</a> library."
                        "<ul><li>\n" + kOpenEntry + "<p></li>\n<li>\n" + kMaxEntry +
                        "<p></li>\n</ul>"));
  EXPECT_EQ(page_text("calc.htm"),
            page("calc", "<h1><a name=\"calc\">module: calc</a></h1>"
                         "<ul><li>\n" + kAddEntry + "<p></li>\n<li>\n" + kSubEntry +
                         "<p></li>\n</ul>"));

  // The lists show summary lines: up to the first newline, which a
  // one-line text has only in its source link.
  EXPECT_EQ(page_text("io.htm"),
            page("io", "<h1><a name=\"io\">library: io</a></h1>"
                       "<p><b>Input and output. </b><p>\n" + kLinkAnchor +
                       "<h2>modules:</h2><ul>"
                       "<li><a href=\"\nio_foo.htm\">foo</a> \nReads files.</li>\n"
                       "</ul><h2>documented objects:</h2><ul>"
                       "<li><a href=\"io_foo.htm#int open(const char* name)\">"
                       "int open(const char* name)</a>\nOpens a file.</li>\n"
                       "<li><a href=\"io_foo.htm#define MAX\">#define MAX</a>\n</li>\n"
                       "</ul>"));
  EXPECT_EQ(page_text("empty.htm"),
            page("empty", "<h1><a name=\"empty\">library: empty</a></h1>"
                          "<h2>modules:</h2><ul></ul><h2>documented objects:</h2><ul></ul>"));

  EXPECT_EQ(page_text("kivra.htm"),
            page("kivra",
                 "<p><b>Example.</b><p>\nText." + kEndLink +
                 "<h2>libraries:</h2><ul>"
                 "<li><a href=\"io.htm\">io</a> \nInput and output. </li>\n"
                 "<li><a href=\"empty.htm\">empty</a> \n</li>\n"
                 "</ul>" + kTagList +
                 "<h2>modules:</h2><ul>"
                 "<li><a href=\"io_foo.htm\">foo</a> \nReads files.</li>\n"
                 "<li><a href=\"calc.htm\">calc</a> \n</li>\n"
                 "</ul><h2>documented objects:</h2><ul>"
                 "<li><a href=\"io_foo.htm#int open(const char* name)\">"
                 "int open(const char* name)</a>\nOpens a file.</li>\n"
                 "<li><a href=\"io_foo.htm#define MAX\">#define MAX</a>\n</li>\n"
                 "<li><a href=\"calc.htm#int add(int a, int b)\">int add(int a, int b)</a>\n"
                 "Adds. </li>\n"
                 "<li><a href=\"calc.htm#int sub(int a, int b)\">int sub(int a, int b)</a>\n</li>\n"
                 "</ul>",
                 false));
}

TEST_F(PagesTest, FixedTimeShowsInEveryFooterInUtc) {
  page_expect::TimeZone tokyo("Asia/Tokyo");
  SiteInfo info;
  info.fixed_time = std::time_t(1141549623);
  write(site_fixture::small_site().model, nullptr, info);
  for (const std::string& file : files())
    EXPECT_TRUE(raw_page(file).ends_with("2.6 on Sun Mar  5 09:07:03 2006\n\n\n</body></html>\n"))
        << file;
}

TEST_F(PagesTest, EmptyTreeWritesTagIndexAndMainPageOnly) {
  RunModel empty;
  EXPECT_EQ(write(empty), "Writing: tags.htm\nWriting: kivra.htm\n");
  EXPECT_EQ(files(), (std::set<std::string>{"tags.htm", "kivra.htm"}));
  const std::string list = "<h2>tags:</h2><ul>" + kFixedTags + "</ul>";
  EXPECT_EQ(page_text("tags.htm"), page("tags", list));
  EXPECT_EQ(page_text("kivra.htm"),
            page("kivra",
                 list + "<h2>modules:</h2><ul></ul><h2>documented objects:</h2><ul></ul>",
                 false));
}

TEST_F(PagesTest, ModuleWithOnlyUnnamedNodesHasNoPage) {
  Site site;
  site.comment("", "notes", "!About notes.", "module");
  site.comment("", "notes", "A remark.", "remark");
  write(site.model);
  EXPECT_EQ(files(), (std::set<std::string>{"tags.htm", "remark.htm", "kivra.htm"}));
  EXPECT_EQ(page_text("kivra.htm"),
            page("kivra",
                 "<h2>tags:</h2><ul>" + kFixedTags +
                     "<li><a href=\"remark.htm\">remark</a></li></ul>"
                     "<h2>modules:</h2><ul></ul><h2>documented objects:</h2><ul></ul>",
                 false));
}

TEST_F(PagesTest, LaterPagesReplaceEarlierOnesOfTheSameNameAndAreReported) {
  // A tag "tags" replaces the index; a tag "io" loses to the library page, a
  // tag "kivra" to the main page; a top-level module io to the library io.
  Site site;
  site.document("", "io", "int a", "A.", "function,tags,kivra");
  site.document("io", "foo", "int b", "B.", "function,io");
  auto clash = [](const std::string& file, const std::string& later, const std::string& earlier) {
    return "kivra: warning: " + file + " written twice: the " + later + " replaces the " +
           earlier + "\n";
  };
  EXPECT_EQ(write(site.model),
            "Writing: tags.htm\nWriting: function.htm\nWriting: tags.htm\n" +
                clash("tags.htm", "tag page of tags", "tag index page of tags") +
                "Writing: kivra.htm\nWriting: io.htm\nWriting: io.htm\n" +
                clash("io.htm", "module page of io", "tag page of io") +
                "Writing: io_foo.htm\nWriting: io.htm\n" +
                clash("io.htm", "library page of io", "module page of io") +
                "Writing: kivra.htm\n" +
                clash("kivra.htm", "main page of kivra", "tag page of kivra"));
  EXPECT_EQ(files(), (std::set<std::string>{"tags.htm", "function.htm", "kivra.htm", "io.htm",
                                            "io_foo.htm"}));
  EXPECT_EQ(page_text("tags.htm"),
            page("tags", "<h1>tags</h1><ul><li>\n<a name=\"int a\"><code>int a</code></a>\n<p>\n"
                         "<p>A." + kEndLink + "<br><p>(library <a href=\".htm\"></a> : module "
                         "<a href=\"io.htm\">io</a>)\n<p></li>\n</ul>"));
  EXPECT_TRUE(page_text("io.htm").starts_with(kHead + "io</title>\n</head><body>\n" + kNav +
                                              "<h1><a name=\"io\">library: io</a></h1>"));
  EXPECT_TRUE(page_text("kivra.htm").starts_with(kHead + "kivra</title>"));
  EXPECT_EQ(page_text("kivra.htm").find("<h1>"), std::string::npos);
}

TEST_F(PagesTest, TagsThatNameNoFileGetNoEntryNoPageAndTheRunGoesOn) {
  const std::string longest(251, 'l');
  const std::string too_long(252, 'l');
  Site site;
  site.document("", "calc", "int f(int)", "F.",
                "function,x/y,../up," + longest + "," + too_long + ",_top_/x,ok");
  EXPECT_EQ(write(site.model),
            "Writing: tags.htm\nWriting: function.htm\n"
            "kivra: tag 'x/y' names no page file: it gets no page\n"
            "kivra: tag '../up' names no page file: it gets no page\n"
            "Writing: " + longest + ".htm\n"
            "kivra: tag '" + too_long + "' names no page file: it gets no page\n"
            "Writing: ok.htm\nWriting: calc.htm\nWriting: kivra.htm\n");
  EXPECT_EQ(files(), (std::set<std::string>{"tags.htm", "function.htm", longest + ".htm",
                                            "ok.htm", "calc.htm", "kivra.htm"}));
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "up.htm"));
  const std::string list = "<h2>tags:</h2><ul>" + kFixedTags + "<li><a href=\"" + longest +
                           ".htm\">" + longest + "</a></li><li><a href=\"ok.htm\">ok</a></li></ul>";
  EXPECT_EQ(page_text("tags.htm"), page("tags", list));
  EXPECT_NE(page_text("kivra.htm").find(list), std::string::npos);
}

TEST_F(PagesTest, PageThatCannotBeCreatedEndsTheWriting) {
  Site site;
  site.document("", "calc", "int f(int)", "F.", "function");
  fs::create_directory(dir_ / "calc.htm");
  std::optional<RunError> failure;
  std::string report = write(site.model, &failure);
  ASSERT_TRUE(failure);
  EXPECT_THAT(failure->message,
              testing::MatchesRegex("Assertion failed at kivra line [0-9]+: stream\n"));
  EXPECT_EQ(report, "Writing: tags.htm\nWriting: function.htm\nWriting: calc.htm\n");
  // The pages before were written, none after, and no temporary file is left.
  EXPECT_EQ(files(), (std::set<std::string>{"tags.htm", "function.htm", "calc.htm"}));
  EXPECT_TRUE(fs::is_directory(dir_ / "calc.htm"));
}

// A theme that writes each page's file name, a stylesheet, and a list it
// renders as it is stored, which fails its check after its first line
// when `fail` is set.
class FileNameTheme : public Theme {
 public:
  explicit FileNameTheme(bool fail = false) : fail_(fail) {}
  std::string render(const PlannedPage& page, const SiteInfo&) const override {
    return page.file + "\n";
  }
  std::vector<ThemeFile> files(const SiteInfo& site) const override {
    auto list = [&site, fail = fail_](PageSink* sink) {
      for (const PlannedPage& page : site.plan->pages) {
        sink->write(page.file + "\n");
        KV_CHECK("theme", !fail);
      }
    };
    return {{"style.css", "pages: " + std::to_string(site.plan->pages.size()) + "\n"},
            {"list.txt", {}, list}};
  }

 private:
  bool fail_;
};

TEST_F(PagesTest, ThemeFilesAreStoredAfterThePages) {
  RunModel empty;
  EXPECT_EQ(write(empty, nullptr, {}, FileNameTheme()), "Writing: tags.htm\nWriting: kivra.htm\n");
  EXPECT_EQ(files(), (std::set<std::string>{"tags.htm", "kivra.htm", "style.css", "list.txt"}));
  EXPECT_EQ(raw_page("kivra.htm"), "kivra.htm\n");
  EXPECT_EQ(raw_page("style.css"), "pages: 2\n");
  EXPECT_EQ(raw_page("list.txt"), "tags.htm\nkivra.htm\n");
  // A theme file that fails its check halfway ends the run with its
  // report, the earlier file in place and no temporary file left.
  fs::remove(dir_ / "list.txt");
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        SiteOptions options;
        options.store.dir = dir_.string();
        options.store.progress = nullptr;
        (void)write_site(empty, FileNameTheme(true), options);
      },
      testing::ExitedWithCode(1), "^Assertion failed at theme line [0-9]+: !fail\n$");
  EXPECT_EQ(files(), (std::set<std::string>{"tags.htm", "kivra.htm", "style.css"}));
  // A theme file that can't be stored fails the run like a page.
  fs::remove(dir_ / "style.css");
  fs::create_directory(dir_ / "style.css");
  std::optional<RunError> failure;
  write(empty, &failure, {}, FileNameTheme());
  ASSERT_TRUE(failure);
  EXPECT_THAT(failure->message, testing::HasSubstr(": stream\n"));
}

// A sink that keeps the pieces it is handed.
class PieceSink final : public PageSink {
 public:
  void write(std::string_view text) override { pieces.emplace_back(text); }
  std::vector<std::string> pieces;
};

// What a theme knows of `site` planned as `plan`, its footers at a fixed
// time.
SiteInfo info_of(const Site& site, const SitePlan& plan) {
  SiteInfo info;
  info.model = &site.model;
  info.plan = &plan;
  info.fixed_time = 0;
  info.source_href = site_fixture::href_of;
  return info;
}

TEST(ThemePieces, LongPagesAreHandedOnInPiecesThatMakeTheWholePage) {
  // One module of many objects, of the kivra form and of a rendered form:
  // its page, the kind's page and the main page run far past a piece.
  Site site;
  for (int i = 0; i < 1500; ++i) {
    const std::string n = std::to_string(i);
    site.document("", "big", "int k" + n + "(int a)", "!Does thing " + n + ".\nAt length.", "function");
    auto e = std::make_shared<DocEntry>();
    e->form = "kernel-doc";
    e->kind = "function";
    e->name = "r" + n;
    e->decl = "int r" + n + "(int a)";
    e->tags = {"function"};
    e->pos = {"big.c", unsigned(i + 1)};
    e->summary = {{DocSpan::Kind::kText, "Renders " + n + " & more, see ", ""},
                  {DocSpan::Kind::kRef, "k" + n + "()", "k" + n}};
    e->params = {DocField{"a", "in", {DocBlock{DocBlock::Kind::kParagraph, {{DocSpan::Kind::kText, "an a", ""}}, {}, ""}}, 1}};
    FileRecord record;
    record.push_back({ScanEvent::Kind::kEntity, {}, std::move(e)});
    file_record(&site.model, "", "big", record);
  }
  const SitePlan plan = plan_site(site.model);
  const SiteInfo info = info_of(site, plan);
  const ClassicTheme classic;
  const ModernTheme modern;
  for (const Theme* theme : {static_cast<const Theme*>(&classic), static_cast<const Theme*>(&modern)}) {
    theme->begin_site(info);
    size_t long_pages = 0;
    for (const PlannedPage& page : plan.pages) {
      SCOPED_TRACE(page.file);
      PieceSink sink;
      theme->render_into(page, info, &sink);
      std::string joined;
      for (const std::string& piece : sink.pieces) {
        EXPECT_FALSE(piece.empty());
        joined += piece;
      }
      EXPECT_EQ(joined, theme->render(page, info));
      if (joined.size() > (size_t(128) << 10)) {
        ++long_pages;
        EXPECT_GE(sink.pieces.size(), joined.size() / (size_t(128) << 10));
      }
    }
    EXPECT_GE(long_pages, 3u);
  }
}

TEST(ThemePieces, TagPagesOfSomeHundredObjectsAreRenderedInPiecesThatMakeTheWholePage) {
  // A tag page goes in pieces of at least 200 objects, four at most, but
  // whole when it holds more than 8192 objects. The objects that carry
  // "_top_", shown first, are the first piece's, wherever they stand.
  const struct {
    int objects;
    size_t pieces;
  } cases[] = {{199, 1}, {400, 2}, {799, 3}, {1500, 4}, {8192, 4}, {8193, 1}};
  const ClassicTheme theme;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.objects) + " objects");
    Site site;
    for (int i = 0; i < c.objects; ++i)
      site.document("", "m" + std::to_string(i % 3), "int f" + std::to_string(i) + "(void)",
                    "!F " + std::to_string(i) + " & <b>.", i == c.objects / 2 ? "big,_top_" : "big");
    const SitePlan plan = plan_site(site.model);
    const SiteInfo info = info_of(site, plan);
    theme.begin_site(info);
    const PlannedPage* big = nullptr;
    for (const PlannedPage& page : plan.pages) {
      if (page.name == "big") big = &page;
      // Only the tag pages go in pieces.
      if (page.kind != PageKind::kTag) {
        EXPECT_EQ(theme.pieces(page), 1u) << page.file;
      }
    }
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(theme.pieces(*big), c.pieces);
    const std::string whole = theme.render(*big, info);
    const size_t top = whole.find("F " + std::to_string(c.objects / 2) + " & <b>.");
    ASSERT_NE(top, std::string::npos);
    EXPECT_LT(top, whole.find("<ul>"));
    for (size_t pieces = 1; pieces <= theme.pieces(*big); ++pieces) {
      SCOPED_TRACE(std::to_string(pieces) + " pieces");
      std::string joined;
      for (size_t k = 0; k < pieces; ++k) {
        StringSink sink;
        theme.render_piece(*big, info, k, pieces, &sink);
        joined += sink.take();
      }
      // Not shown: the pages run to hundreds of kilobytes.
      EXPECT_EQ(joined.size(), whole.size());
      EXPECT_TRUE(joined == whole);
    }
  }
}

// Pages written side by side: a site of many tag pages, so that the
// workers run ahead of the pages put in place.
Site many_pages() {
  Site site;
  for (int i = 0; i < 300; ++i)
    site.document("", "m" + std::to_string(i % 7), "int f" + std::to_string(i), "F.",
                  "t" + std::to_string(i) + (i % 50 == 0 ? ",tags,kivra,m3" : ""));
  return site;
}

// A theme whose page `fail_at` fails its check once half of its last
// piece is rendered, or is `big` bytes long; each page is rendered in
// `pieces` pieces, the last handed on in two halves.
class FailingTheme : public Theme {
 public:
  FailingTheme(std::string fail_at, size_t big, size_t pieces = 1)
      : fail_at_(std::move(fail_at)), big_(big), pieces_(pieces) {}
  void render_into(const PlannedPage& page, const SiteInfo& site, PageSink* sink) const override {
    for (size_t k = 0; k < pieces_; ++k) render_piece(page, site, k, pieces_, sink);
  }
  size_t pieces(const PlannedPage&) const override { return pieces_; }
  void render_piece(const PlannedPage& page, const SiteInfo& site, size_t piece, size_t pieces,
                    PageSink* sink) const override {
    const std::string text = render(page, site);
    const std::string_view mine =
        std::string_view(text).substr(text.size() * piece / pieces,
                                      text.size() * (piece + 1) / pieces - text.size() * piece / pieces);
    if (piece + 1 < pieces) {
      sink->write(mine);
      return;
    }
    sink->write(mine.substr(0, mine.size() / 2));
    KV_CHECK("theme", page.file != fail_at_ || big_ != 0);
    sink->write(mine.substr(mine.size() / 2));
  }
  std::string render(const PlannedPage& page, const SiteInfo&) const override {
    if (page.file == fail_at_) return std::string(big_ ? big_ : 64, 'x');
    return page.file + " " + page.name + "\n";
  }

 private:
  std::string fail_at_;
  size_t big_;
  size_t pieces_;
};

const unsigned kWorkerCounts[] = {1, 3, 8};
// The worker counts, and whether pages may be unnamed files at first: with
// one worker they never are.
const std::pair<unsigned, bool> kWorkerRuns[] = {{1, true}, {3, true}, {8, true}, {3, false}, {8, false}};

TEST_F(PagesTest, SideBySideTheProgressClashesAndPagesAreThoseOfOneWorker) {
  // Pages of one name clash several times: the later page wins, with the
  // warnings in plan order, however many workers write them.
  const RunModel& model = many_pages().model;
  std::string one = write(model, nullptr, {}, ClassicTheme(), 1);
  ASSERT_NE(one.find("written twice"), std::string::npos);
  std::map<std::string, std::string> pages;
  for (const std::string& name : files()) pages[name] = page_text(name);
  for (unsigned jobs : kWorkerCounts) {
    SCOPED_TRACE(jobs);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    EXPECT_EQ(write(model, nullptr, {}, ClassicTheme(), jobs), one);
    std::map<std::string, std::string> now;
    for (const std::string& name : files()) now[name] = page_text(name);
    EXPECT_EQ(now, pages);
  }
}

TEST_F(PagesTest, SideBySideATagPageInPiecesIsThePageOfOneWorker) {
  // The kind's page of 1000 functions goes in four pieces: however many
  // workers render them, and whoever takes which, the pages are those of
  // one.
  Site site;
  for (int i = 0; i < 1000; ++i)
    site.document("", "m" + std::to_string(i % 5), "int f" + std::to_string(i) + "(void)",
                  "!F " + std::to_string(i) + ".", "function");
  const SitePlan plan = plan_site(site.model);
  const auto function = std::find_if(plan.pages.begin(), plan.pages.end(),
                                     [](const PlannedPage& p) { return p.name == "function"; });
  ASSERT_NE(function, plan.pages.end());
  ASSERT_EQ(ClassicTheme().pieces(*function), 4u);
  const std::string one = write(site.model, nullptr, {}, ClassicTheme(), 1);
  std::map<std::string, std::string> pages;
  for (const std::string& name : files()) pages[name] = page_text(name);
  ASSERT_GT(pages["function.htm"].size(), size_t(100) << 10);
  for (auto [jobs, unnamed] : kWorkerRuns) {
    SCOPED_TRACE(std::to_string(jobs) + (unnamed ? " workers" : " workers, temporary files only"));
    unnamed_pages_ = unnamed;
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    EXPECT_EQ(write(site.model, nullptr, {}, ClassicTheme(), jobs), one);
    std::map<std::string, std::string> now;
    for (const std::string& name : files()) now[name] = page_text(name);
    EXPECT_EQ(now, pages);
  }
}

TEST_F(PagesTest, SideBySideOverAnEarlierRunOnlyTheNewPagesAreLeft) {
  // The pages of a run before, with "m3.htm" a link to a file outside and
  // "t7.htm" a second name of another file: each is replaced, the link
  // and the other file are as they were, and no temporary file or earlier
  // page stays behind. Then a page fails over them: the pages before it
  // are new, it and those after it the earlier ones.
  const RunModel& model = many_pages().model;
  write(model, nullptr, {}, FailingTheme("", 0), 1);
  const std::set<std::string> names = files();
  std::map<std::string, std::string> fresh;
  for (const std::string& name : names) fresh[name] = page_text(name);
  e2e::TempDir outside;
  for (auto [jobs, unnamed] : kWorkerRuns) {
    SCOPED_TRACE(std::to_string(jobs) + (unnamed ? " workers" : " workers, temporary files only"));
    unnamed_pages_ = unnamed;
    for (const std::string& name : names) e2e::write_tree(dir_.string(), {{name, "earlier\n"}});
    e2e::write_tree(outside.path(), {{"target", "outside\n"}, {"other", "other\n"}});
    fs::remove(dir_ / "m3.htm");
    fs::create_symlink(outside / "target", dir_ / "m3.htm");
    fs::remove(dir_ / "t7.htm");
    fs::create_hard_link(outside / "other", dir_ / "t7.htm");
    write(model, nullptr, {}, FailingTheme("", 0), jobs);
    EXPECT_EQ(files(), names);
    for (const std::string& name : names) EXPECT_EQ(page_text(name), fresh[name]) << name;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "m3.htm")));
    EXPECT_EQ(e2e::read_file(outside / "target"), "outside\n");
    EXPECT_EQ(e2e::read_file(outside / "other"), "other\n");

    for (const std::string& name : names) e2e::write_tree(dir_.string(), {{name, "earlier\n"}});
    std::optional<RunError> failure;
    std::string report;
    {
      store_fixture::FileSizeLimit limit(4096);
      ASSERT_TRUE(limit.ok());
      report = write(model, &failure, {}, FailingTheme("t150.htm", 8192), jobs);
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "kivra: writing t150.htm: File too large\n");
    EXPECT_EQ(files(), names);
    for (const std::string& name : names) {
      const bool before = report.find("Writing: " + name + "\n") < report.find("Writing: t150.htm\n");
      EXPECT_EQ(page_text(name), before ? fresh[name] : "earlier\n") << name;
    }
  }
}

TEST_F(PagesTest, SideBySideAFailedPageStopsTheRunThereWithNothingAfterIt) {
  // The page "t150.htm" fails: its directory takes the name, its write
  // passes the file size limit, or its rendering fails a check. Every page
  // before it is in place, none after it, and no temporary file is left;
  // the earlier "t151.htm", of a page after it, is as it was.
  const RunModel& model = many_pages().model;
  const std::string full = write(model, nullptr, {}, FailingTheme("", 0));
  const std::string failing = "Writing: t150.htm\n";
  const size_t stop = full.find(failing);
  ASSERT_NE(stop, std::string::npos);
  const std::string progress = full.substr(0, stop + failing.size());
  std::set<std::string> before;
  for (size_t at = 0; (at = progress.find("Writing: ", at)) != std::string::npos; at += 9)
    before.insert(progress.substr(at + 9, progress.find('\n', at) - at - 9));
  before.erase("t150.htm");

  // Each page in pieces too: the failing one fails in its last, which a
  // worker other than the page's may render.
  enum class Fault { kDirectory, kTooLarge, kCheck };
  for (Fault fault : {Fault::kDirectory, Fault::kTooLarge, Fault::kCheck}) {
    for (size_t pieces : {1, 3})
    for (auto [jobs, unnamed] : kWorkerRuns) {
      SCOPED_TRACE(std::to_string(int(fault)) + " with " + std::to_string(jobs) + " workers" +
                   (unnamed ? "" : ", temporary files only") + ", " + std::to_string(pieces) +
                   " pieces a page");
      unnamed_pages_ = unnamed;
      fs::remove_all(dir_);
      fs::create_directory(dir_);
      std::set<std::string> left = before;
      e2e::write_tree(dir_.string(), {{"t151.htm", "earlier page\n"}});
      left.insert("t151.htm");
      if (fault == Fault::kCheck) {
        // A forked child, which writes into this test's directory; the
        // report goes where warnings go, the check's report after it.
        GTEST_FLAG_SET(death_test_style, "fast");
        EXPECT_EXIT(
            {
              SiteOptions options;
              options.store.dir = dir_.string();
              options.store.progress = stderr;
              options.store.unnamed_pages = unnamed;
              options.jobs = jobs;
              RunModel copy = many_pages().model;
              (void)write_site(copy, FailingTheme("t150.htm", 0, pieces), options);
            },
            testing::ExitedWithCode(1),
            "Writing: t149.htm\nWriting: t150.htm\nAssertion failed at theme line [0-9]+: "
            "page.file != fail_at_ \\|\\| big_ != 0\n$");
      } else {
        std::optional<RunError> failure;
        std::string report;
        if (fault == Fault::kDirectory) {
          fs::create_directory(dir_ / "t150.htm");
          left.insert("t150.htm");
          report = write(model, &failure, {}, FailingTheme("", 0, pieces), jobs);
          ASSERT_TRUE(failure);
          EXPECT_THAT(failure->message, testing::MatchesRegex("Assertion failed at kivra line [0-9]+: stream\n"));
        } else {
          {
            store_fixture::FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.ok());
            report = write(model, &failure, {}, FailingTheme("t150.htm", 8192, pieces), jobs);
          }
          ASSERT_TRUE(failure);
          EXPECT_EQ(failure->message, "kivra: writing t150.htm: File too large\n");
        }
        EXPECT_EQ(report, progress);
      }
      EXPECT_EQ(files(), left);
      EXPECT_EQ(page_text("t151.htm"), "earlier page\n");
    }
  }
}

}  // namespace
