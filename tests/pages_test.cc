// Tests of the page frame, the emitters and the page writers, run in the
// test process on trees built with the model's commits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "model.h"
#include "page_expect.h"
#include "pages.h"
#include "product.h"
#include "scan_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using page_expect::kFixedTags;
using page_expect::kHead;
using page_expect::kNav;
using page_expect::kTimeMask;
using page_expect::page;

std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream out;
  out << file.rdbuf();
  return out.str();
}

// The page file with its footer time masked.
std::string masked_page(const fs::path& path) {
  return page_expect::mask_footer_time(read_file(path));
}

std::set<std::string> files_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// A tree built in the test: documented objects and tagged comments filed
// the way the merge files a scan's records.
class Site {
 public:
  // A documented declaration (already in its normal form) in module `mod`
  // of library `lib`, with the tag text `tags`.
  void document(std::string lib, std::string mod, std::string decl, std::string docs,
                std::string_view tags) {
    TagList list;
    list.add_text(tags);
    add(lib, mod, {ScanEvent::Kind::kEntity, std::move(decl), std::move(docs), list.names()});
  }
  // A tagged comment in module `mod` of library `lib`.
  void comment(std::string lib, std::string mod, std::string text, std::string_view tags) {
    TagList list;
    list.add_text(tags);
    add(lib, mod, {ScanEvent::Kind::kComment, {}, std::move(text), list.names()});
  }
  void tag(std::string name) { add("", "", {ScanEvent::Kind::kRunTag, {}, {}, {std::move(name)}}); }

  RunModel model;

 private:
  void add(const std::string& lib, const std::string& mod, ScanEvent e) {
    FileRecord record;
    record.push_back(std::move(e));
    file_record(&model, lib, mod, record);
  }
};

// Pages written into a fresh directory, with what the run reports.
class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/kivra-pages-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes every page of `model`; returns the progress lines and warnings.
  std::string write_all(const RunModel& model, std::optional<RunError>* failure = nullptr) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* report = open_memstream(&buffer, &size);
    PageSettings settings;
    settings.dir = dir_;
    settings.progress = report;
    settings.warnings = report;
    PageWriter pages(settings);
    std::optional<RunError> result;
    for (auto write : {write_tag_pages, write_module_pages, write_library_pages, write_main_page})
      if ((result = write(model, pages))) break;
    std::fclose(report);
    std::string s(buffer, size);
    std::free(buffer);
    if (failure) *failure = result;
    else EXPECT_FALSE(result) << result->message;
    return s;
  }

  std::string page_text(const std::string& file) { return masked_page(dir_ / file); }
  std::set<std::string> files() { return files_in(dir_); }

  fs::path dir_;
};

// A detached node for the emitters.
DocNode node(std::string name, std::string docs) {
  DocNode n;
  n.name = std::move(name);
  n.docs = std::move(docs);
  return n;
}

// What `write` appends to an empty text.
template <class Write>
std::string written(Write write) {
  std::string s;
  write(&s);
  return s;
}

struct DocsCase {
  std::string docs;
  std::string full;
  std::string summary;
};

TEST(EmitDocs, SummaryLineConvention) {
  const DocsCase cases[] = {
      {"", "", ""},
      {"!", "<p><b></b>", ""},
      {"!Lead", "<p><b>Lead</b>", "Lead"},
      {"!\nBody", "<p><b></b><p>\nBody", ""},
      {"!Opens a file.\nThe name is\na path.", "<p><b>Opens a file.</b><p>\nThe name is\na path.",
       "Opens a file."},
      {"Plain text.\nSecond line.", "<p>Plain text.\nSecond line.", ""},
      {"x", "<p>x", ""},
      {"No ! here", "<p>No ! here", ""},
      {"!<i>Marked</i> up\n<b>kept</b>", "<p><b><i>Marked</i> up</b><p>\n<b>kept</b>",
       "<i>Marked</i> up"},
  };
  for (const DocsCase& c : cases) {
    DocNode n = node("", c.docs);
    EXPECT_EQ(written([&](std::string* s) { emit_docs(s, n, DocsMode::full); }), c.full) << c.docs;
    EXPECT_EQ(written([&](std::string* s) { emit_docs(s, n, DocsMode::summary); }), c.summary)
        << c.docs;
  }
}

struct EntryCase {
  std::string name;
  std::string docs;
  std::string entry;
  std::string title;
};

TEST(EmitEntry, AnchorNameAndDocs) {
  const EntryCase cases[] = {
      {"int f(int a)", "!Does f.", "<a name=\"int f(int a)\"><code>int f(int a)</code></a>\n<p>\n<p><b>Does f.</b>",
       "<h1><a name=\"int f(int a)\">module: int f(int a)</a></h1><p><b>Does f.</b>"},
      {"io", "", "<a name=\"io\"><code>io</code></a>", "<h1><a name=\"io\">module: io</a></h1>"},
      {"#define MAX(a,b)", "Larger.",
       "<a name=\"define MAX(a,b)\"><code>#define MAX(a,b)</code></a>\n<p>\n<p>Larger.",
       "<h1><a name=\"define MAX(a,b)\">module: #define MAX(a,b)</a></h1><p>Larger."},
      {"#", "", "<a name=\"\"><code>#</code></a>", "<h1><a name=\"\">module: #</a></h1>"},
      {"", "Only docs.", "<p>Only docs.", "<p>Only docs."},
      {"", "", "", ""},
  };
  for (const EntryCase& c : cases) {
    DocNode n = node(c.name, c.docs);
    EXPECT_EQ(written([&](std::string* s) { emit_entry(s, n); }), c.entry) << c.name;
    EXPECT_EQ(written([&](std::string* s) { emit_title(s, n, "module: "); }), c.title) << c.name;
  }
}

TEST(EmitBackref, LinksLibraryAndModulePages) {
  DocNode lib = node("io", ""), top = node("", ""), mod = node("foo", "");
  EXPECT_EQ(written([&](std::string* s) { emit_backref(s, lib, mod); }),
            "<p>(library <a href=\"io.htm\">io</a> : module <a href=\"io_foo.htm\">foo</a>)\n");
  EXPECT_EQ(written([&](std::string* s) { emit_backref(s, top, mod); }),
            "<p>(library <a href=\".htm\"></a> : module <a href=\"foo.htm\">foo</a>)\n");
}

struct TagCase {
  std::string tag;
  bool listed;
  bool paged;
};

TEST(TagRules, ReservedWordsTopAndFileNames) {
  const TagCase cases[] = {
      {"arith", true, true},
      {"func", false, true},
      {"f", false, true},
      {"function", false, true},
      {"functions", true, true},
      {"type", false, true},
      {"typedef", true, true},
      {"def", false, true},
      {"define", false, true},
      {"mac", false, true},
      {"macro", false, true},
      {"glob", false, true},
      {"global", false, true},
      {"m", false, false},
      {"main", false, false},
      {"mainpage", false, false},
      {"mainpages", true, true},
      {"lib", false, false},
      {"library", false, false},
      {"mod", false, false},
      {"module", false, false},
      {"modules", true, true},
      {"_top", true, true},
      {"_to", true, true},
      {"_top_", false, false},
      {"_top_list", false, false},
      {"Function", true, true},
      {"x/y", false, false},
      {"/", false, false},
      {"..", true, true},
      {std::string(251, 'a'), true, true},
      {std::string(252, 'a'), false, false},
  };
  for (const TagCase& c : cases) {
    EXPECT_EQ(tag_is_listed(c.tag), c.listed) << c.tag;
    EXPECT_EQ(tag_has_page(c.tag), c.paged) << c.tag;
  }
}

TEST(PageTime, AsctimeLayout) {
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  std::tm when{};
  when.tm_year = 2006 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 9;
  when.tm_min = 7;
  when.tm_sec = 3;
  std::time_t t = timegm(&when);
  EXPECT_EQ(page_time_text(t, false), "Sun Mar  5 09:07:03 2006\n");
  EXPECT_EQ(page_time_text(t, true), "Sun Mar  5 09:07:03 2006\n");
  // Every day of a year, against the C library's own asctime.
  for (int day = 0; day < 366; ++day) {
    std::time_t at = t + std::time_t(day) * 86400 + day * 977;
    std::tm local{};
    localtime_r(&at, &local);
    char reference[32];
    asctime_r(&local, reference);
    EXPECT_EQ(page_time_text(at, false), reference);
  }
  // In UTC whatever the time zone.
  setenv("TZ", "Asia/Tokyo", 1);
  tzset();
  EXPECT_EQ(page_time_text(t, true), "Sun Mar  5 09:07:03 2006\n");
  EXPECT_EQ(page_time_text(t, false), "Sun Mar  5 18:07:03 2006\n");
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(PagesTest, PageOpenNamesFilesAndWritesTheFrame) {
  struct Case {
    PageKind kind;
    std::string lib;
    bool with_lib;
    std::string page;
    bool nav;
    std::string file;
  };
  const Case cases[] = {
      {PageKind::kMain, "", false, "kivra", false, "kivra.htm"},
      {PageKind::kTagIndex, "", false, "tags", true, "tags.htm"},
      {PageKind::kModule, "io", true, "foo", true, "io_foo.htm"},
      {PageKind::kModule, "", true, "calc", true, "calc.htm"},
      {PageKind::kLibrary, "geom", false, "geom", true, "geom.htm"},
  };
  for (const Case& c : cases) {
    DocNode lib = node(c.lib, "");
    char* buffer = nullptr;
    size_t size = 0;
    FILE* report = open_memstream(&buffer, &size);
    PageWriter pages({dir_, report, report, std::nullopt});
    Page p = pages.open(c.kind, c.with_lib ? &lib : nullptr, c.page, c.nav);
    EXPECT_EQ(p.file, c.file);
    p.text += "<p>body";
    EXPECT_FALSE(pages.close(&p));
    std::fclose(report);
    EXPECT_EQ(std::string(buffer, size), "Writing: " + c.file + "\n");
    std::free(buffer);
    EXPECT_EQ(page_text(c.file), page(c.page, "<p>body", c.nav)) << c.file;
  }
  // The footer's time is the one of the closing, in the asctime layout.
  std::string whole = read_file(dir_ / "kivra.htm");
  std::string stamp = whole.substr(whole.size() - 42, 25);
  EXPECT_EQ(stamp.size(), 25u);
  EXPECT_EQ(stamp[3], ' ');
  EXPECT_EQ(stamp[7], ' ');
  EXPECT_EQ(stamp[13], ':');
  EXPECT_EQ(stamp[24], '\n');
  // Only the pages are left: no temporary file.
  EXPECT_EQ(files(), (std::set<std::string>{"kivra.htm", "tags.htm", "io_foo.htm", "calc.htm",
                                            "geom.htm"}));
}

TEST_F(PagesTest, FixedTimeShowsInEveryFooterInUtc) {
  PageWriter pages({dir_, nullptr, stderr, std::time_t(1141549623)});
  Page p = pages.open(PageKind::kMain, nullptr, "kivra", false);
  EXPECT_FALSE(pages.close(&p));
  EXPECT_TRUE(read_file(dir_ / "kivra.htm")
                  .ends_with("2.6 on Sun Mar  5 09:07:03 2006\n\n\n</body></html>\n"));
}

TEST_F(PagesTest, PagesReplaceLinksInsteadOfFollowingThem) {
  // A page of the same name that is a link, to a file or to nowhere: the
  // page takes the link's place, and the link's target is left alone.
  const fs::path outside = dir_ / "outside";
  fs::create_directory(outside);
  { std::ofstream(outside / "victim") << "keep"; }
  fs::create_directory(dir_ / "out");
  fs::create_symlink(outside / "victim", dir_ / "out/kivra.htm");
  fs::create_symlink(outside / "created", dir_ / "out/tags.htm");
  PageWriter pages({(dir_ / "out").string(), nullptr, stderr, std::nullopt});
  for (const char* name : {"kivra", "tags"}) {
    Page p = pages.open(PageKind::kTag, nullptr, name, false);
    EXPECT_FALSE(pages.close(&p));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "out" / (std::string(name) + ".htm"))));
  }
  EXPECT_EQ(read_file(outside / "victim"), "keep");
  EXPECT_FALSE(fs::exists(outside / "created"));
}

TEST_F(PagesTest, PageThatCannotBeCreatedFailsTheStreamCheckAndLeavesNoTemporaryFile) {
  fs::create_directory(dir_ / "tags.htm");
  char* buffer = nullptr;
  size_t size = 0;
  FILE* report = open_memstream(&buffer, &size);
  PageWriter pages({dir_, report, report, std::nullopt});
  Page p = pages.open(PageKind::kTagIndex, nullptr, "tags", true);
  std::optional<RunError> failure = pages.close(&p);
  std::fclose(report);
  EXPECT_EQ(std::string(buffer, size), "Writing: tags.htm\n");
  std::free(buffer);
  ASSERT_TRUE(failure);
  EXPECT_THAT(failure->message,
              testing::MatchesRegex("Assertion failed at kivra line [0-9]+: stream\n"));
  EXPECT_EQ(failure->status, 1);
  EXPECT_EQ(files(), std::set<std::string>{"tags.htm"});
}

TEST_F(PagesTest, PageWrittenTwiceIsReported) {
  Site site;
  site.document("", "tags", "int a", "A.", "function,kivra");
  site.document("io", "foo", "int b", "B.", "io_foo");
  site.document("", "io", "int c", "C.", "");
  site.document("io", "bar", "int d", "D.", "");
  std::string report = write_all(site.model);
  const char* const warnings_wanted[] = {
      "Writing: tags.htm\nkivra: warning: tags.htm written twice: the module page of tags "
      "replaces the tag index page of tags\n",
      "Writing: io_foo.htm\nkivra: warning: io_foo.htm written twice: the module page of foo "
      "(library io) replaces the tag page of io_foo\n",
      "Writing: io.htm\nkivra: warning: io.htm written twice: the library page of io replaces "
      "the module page of io\n",
      "Writing: kivra.htm\nkivra: warning: kivra.htm written twice: the main page of kivra "
      "replaces the tag page of kivra\n",
  };
  for (const char* wanted : warnings_wanted) EXPECT_THAT(report, testing::HasSubstr(wanted));
  size_t warnings = 0;
  for (size_t at = 0; (at = report.find("warning", at)) != std::string::npos; ++at) ++warnings;
  EXPECT_EQ(warnings, 4u);
}

// The site of a small tree: a library io with module foo, the top-level
// module calc, and a library empty whose only module has no named object.
Site small_site() {
  Site site;
  site.comment("io", "foo", "!Input and output.", "library");
  site.comment("io", "foo", "!Reads files.\nAnd more.", "module");
  site.document("io", "foo", "int open(const char* name)", "!Opens a file.\nThe name is a path.",
                "function");
  site.document("io", "foo", "#define MAX", "Largest size.", "define");
  site.document("", "calc", "int add(int a, int b)", "!Adds.", "function,arith,_top_");
  site.document("", "calc", "int sub(int a, int b)", "Subtracts.", "function,arith,func");
  site.comment("", "calc", "!Example.\nText.", "mainpage");
  site.comment("", "calc", "Top note.", "arith,_top_");
  site.comment("empty", "bare", "Nothing named.", "module");
  site.tag("orphan");
  return site;
}

const std::string kIoBackref =
    "<p>(library <a href=\"io.htm\">io</a> : module <a href=\"io_foo.htm\">foo</a>)\n";
const std::string kCalcBackref =
    "<p>(library <a href=\".htm\"></a> : module <a href=\"calc.htm\">calc</a>)\n";
const std::string kOpenEntry =
    "<a name=\"int open(const char* name)\"><code>int open(const char* name)</code></a>\n<p>\n"
    "<p><b>Opens a file.</b><p>\nThe name is a path.";
const std::string kMaxEntry = "<a name=\"define MAX\"><code>#define MAX</code></a>\n<p>\n<p>Largest size.";
const std::string kAddEntry =
    "<a name=\"int add(int a, int b)\"><code>int add(int a, int b)</code></a>\n<p>\n<p><b>Adds.</b>";
const std::string kSubEntry =
    "<a name=\"int sub(int a, int b)\"><code>int sub(int a, int b)</code></a>\n<p>\n<p>Subtracts.";
const std::string kTagList = "<h2>tags:</h2><ul>" + kFixedTags +
                             "<li><a href=\"arith.htm\">arith</a></li>"
                             "<li><a href=\"orphan.htm\">orphan</a></li></ul>";

TEST_F(PagesTest, SmallSiteWholePages) {
  Site site = small_site();
  EXPECT_EQ(write_all(site.model),
            "Writing: tags.htm\nWriting: function.htm\nWriting: define.htm\n"
            "Writing: arith.htm\nWriting: func.htm\nWriting: orphan.htm\n"
            "Writing: io_foo.htm\nWriting: calc.htm\nWriting: io.htm\nWriting: empty.htm\n"
            "Writing: kivra.htm\n");
  EXPECT_EQ(files(),
            (std::set<std::string>{"tags.htm", "function.htm", "define.htm", "arith.htm",
                                   "func.htm", "orphan.htm", "io_foo.htm", "calc.htm", "io.htm",
                                   "empty.htm", "kivra.htm"}));

  EXPECT_EQ(page_text("tags.htm"), page("tags", kTagList));
  EXPECT_EQ(page_text("function.htm"),
            page("function", "<h1>function</h1>"
                             "<p><b>Adds.</b><br>" + kCalcBackref + "<p>\n"
                             "<ul>"
                             "<li>\n" + kOpenEntry + "<br>" + kIoBackref + "<p></li>\n"
                             "<li>\n" + kSubEntry + "<br>" + kCalcBackref + "<p></li>\n"
                             "</ul>"));
  EXPECT_EQ(page_text("define.htm"),
            page("define", "<h1>define</h1><ul><li>\n" + kMaxEntry + "<br>" + kIoBackref +
                               "<p></li>\n</ul>"));
  // The unnamed comment carrying "_top_" shows its docs in the top section.
  EXPECT_EQ(page_text("arith.htm"),
            page("arith", "<h1>arith</h1>"
                          "<p><b>Adds.</b><br>" + kCalcBackref + "<p>\n"
                          "<p>Top note.<br>" + kCalcBackref + "<p>\n"
                          "<ul><li>\n" + kSubEntry + "<br>" + kCalcBackref + "<p></li>\n</ul>"));
  EXPECT_EQ(page_text("func.htm"),
            page("func", "<h1>func</h1><ul><li>\n" + kSubEntry + "<br>" + kCalcBackref +
                             "<p></li>\n</ul>"));
  EXPECT_EQ(page_text("orphan.htm"), page("orphan", "<h1>orphan</h1><ul></ul>"));

  EXPECT_EQ(page_text("io_foo.htm"),
            page("foo", "<h1><a name=\"foo\">module: foo</a></h1><p><b>Reads files.</b><p>\nAnd more."
                        "<p>Part of the <a href=\"io.htm\">io</a> library."
                        "<ul><li>\n" + kOpenEntry + "<p></li>\n<li>\n" + kMaxEntry +
                        "<p></li>\n</ul>"));
  EXPECT_EQ(page_text("calc.htm"),
            page("calc", "<h1><a name=\"calc\">module: calc</a></h1>"
                         "<ul><li>\n" + kAddEntry + "<p></li>\n<li>\n" + kSubEntry +
                         "<p></li>\n</ul>"));

  EXPECT_EQ(page_text("io.htm"),
            page("io", "<h1><a name=\"io\">library: io</a></h1><p><b>Input and output.</b>"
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
                 "<p><b>Example.</b><p>\nText."
                 "<h2>libraries:</h2><ul>"
                 "<li><a href=\"io.htm\">io</a> \nInput and output.</li>\n"
                 "<li><a href=\"empty.htm\">empty</a> \n</li>\n"
                 "</ul>" + kTagList +
                 "<h2>modules:</h2><ul>"
                 "<li><a href=\"io_foo.htm\">foo</a> \nReads files.</li>\n"
                 "<li><a href=\"calc.htm\">calc</a> \n</li>\n"
                 "</ul><h2>documented objects:</h2><ul>"
                 "<li><a href=\"io_foo.htm#int open(const char* name)\">"
                 "int open(const char* name)</a>\nOpens a file.</li>\n"
                 "<li><a href=\"io_foo.htm#define MAX\">#define MAX</a>\n</li>\n"
                 "<li><a href=\"calc.htm#int add(int a, int b)\">int add(int a, int b)</a>\nAdds.</li>\n"
                 "<li><a href=\"calc.htm#int sub(int a, int b)\">int sub(int a, int b)</a>\n</li>\n"
                 "</ul>",
                 false));
}

TEST_F(PagesTest, EmptyTreeWritesTagIndexAndMainPageOnly) {
  RunModel empty;
  EXPECT_EQ(write_all(empty), "Writing: tags.htm\nWriting: kivra.htm\n");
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
  write_all(site.model);
  EXPECT_EQ(files(), (std::set<std::string>{"tags.htm", "remark.htm", "kivra.htm"}));
  EXPECT_EQ(page_text("kivra.htm"),
            page("kivra",
                 "<h2>tags:</h2><ul>" + kFixedTags +
                     "<li><a href=\"remark.htm\">remark</a></li></ul>"
                     "<h2>modules:</h2><ul></ul><h2>documented objects:</h2><ul></ul>",
                 false));
}

TEST_F(PagesTest, LaterPagesReplaceEarlierOnesOfTheSameName) {
  // A tag "tags" replaces the index; a tag "io" loses to the library page, a
  // tag "kivra" to the main page; a top-level module io to the library io.
  Site site;
  site.document("", "io", "int a", "A.", "function,tags,kivra");
  site.document("io", "foo", "int b", "B.", "function,io");
  std::string report = write_all(site.model);
  std::string writing;
  for (size_t at = 0; (at = report.find("Writing: ", at)) != std::string::npos;) {
    size_t end = report.find('\n', at) + 1;
    writing += report.substr(at, end - at);
    at = end;
  }
  EXPECT_EQ(writing,
            "Writing: tags.htm\nWriting: function.htm\nWriting: tags.htm\nWriting: kivra.htm\n"
            "Writing: io.htm\nWriting: io.htm\nWriting: io_foo.htm\nWriting: io.htm\n"
            "Writing: kivra.htm\n");
  EXPECT_EQ(files(), (std::set<std::string>{"tags.htm", "function.htm", "kivra.htm", "io.htm",
                                            "io_foo.htm"}));
  EXPECT_EQ(page_text("tags.htm"),
            page("tags", "<h1>tags</h1><ul><li>\n<a name=\"int a\"><code>int a</code></a>\n<p>\n"
                         "<p>A.<br><p>(library <a href=\".htm\"></a> : module "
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
  EXPECT_EQ(write_all(site.model),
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
  std::string report = write_all(site.model, &failure);
  ASSERT_TRUE(failure);
  EXPECT_THAT(failure->message, testing::HasSubstr(": stream\n"));
  EXPECT_TRUE(report.ends_with("Writing: calc.htm\n"));
  // The tag pages were written before.
  EXPECT_TRUE(fs::exists(dir_ / "function.htm"));
  EXPECT_FALSE(fs::exists(dir_ / "kivra.htm"));
}

TEST(EmitChecksDeathTest, ZeroBytesInNamesAndDocsEndTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  DocNode docs = node("", "ab\0c"s), first = node("", "\0x"s);
  std::string out;
  EXPECT_EXIT(emit_string(&out, "a\0b"s), testing::ExitedWithCode(1),
              "^Assertion failed at kivra line [0-9]+: string->data\\[i\\]\n$");
  EXPECT_EXIT(emit_docs(&out, docs, DocsMode::full), testing::ExitedWithCode(1),
              "^Assertion failed at kivra line [0-9]+: node->docs.data\\[i\\]\n$");
  EXPECT_EXIT(emit_docs(&out, docs, DocsMode::summary), testing::ExitedWithCode(1),
              "^Assertion failed at kivra line [0-9]+: node->docs.data\\[i\\]\n$");
  // The first byte is written as it is: the check covers the bytes after it.
  EXPECT_EQ(written([&](std::string* s) { emit_docs(s, first, DocsMode::full); }), "<p>\0x"s);
}

}  // namespace
