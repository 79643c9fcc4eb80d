// Tests of the page frame, the emitters and the page writers, run in the
// test process on trees built with the model's commits.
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

#include "globals.h"
#include "model.h"
#include "page_expect.h"
#include "pages.h"
#include "product.h"
#include "support.h"
#include "tags.h"
#include "text.h"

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

std::set<std::string> files_here() {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::current_path()))
    names.insert(e.path().filename().string());
  return names;
}

void set_text(vector* v, std::string_view s) {
  text_clear(v);
  text_append(v, s);
}

// Commits one documented declaration in module `mod` of library `lib`.
void document(std::string_view lib, std::string_view mod, std::string_view decl,
              std::string_view docs, std::string_view tags) {
  set_text(&libname, lib);
  set_text(&modname, mod);
  text_append(&cur_decl, decl);
  text_append(&cur_docs, docs);
  text_append(&cur_tags, tags);
  commit_entity();
}

// Commits a tagged comment in module `mod` of library `lib`.
void comment(std::string_view lib, std::string_view mod, std::string_view text,
             const char* tags) {
  set_text(&libname, lib);
  set_text(&modname, mod);
  vector v = make_text(text);
  commit_comment(&v, tags);
  vector_free(&v);
}

// What the driver does between the walk and the pages.
void close_tag_list() { text_append_byte(&all_tags, 0); }

void write_all_pages() {
  write_tag_pages();
  write_module_pages();
  write_library_pages();
  write_main_page();
}

// A fresh current directory for the pages, and a fresh run state.
class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    char name[] = "/tmp/kivra-pages-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    home_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(home_);
    fs::remove_all(dir_);
    reset_run_state();
  }

  fs::path dir_;
  fs::path home_;
};

// A detached node for the emitters; its texts are freed with it.
struct Node {
  docnode node{};
  Node(std::string_view name, std::string_view docs) {
    text_append(&node.name, name);
    text_append(&node.docs, docs);
  }
  ~Node() {
    vector_free(&node.name);
    vector_free(&node.docs);
  }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
};

// What `write` puts on a stream.
template <class Write>
std::string written(Write write) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  write(stream);
  std::fclose(stream);
  std::string s(buffer, size);
  std::free(buffer);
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
    Node n("", c.docs);
    EXPECT_EQ(written([&](FILE* s) { emit_docs(&n.node, s, DocsMode::full); }), c.full)
        << c.docs;
    EXPECT_EQ(written([&](FILE* s) { emit_docs(&n.node, s, DocsMode::summary); }), c.summary)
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
    Node n(c.name, c.docs);
    EXPECT_EQ(written([&](FILE* s) { emit_entry(&n.node, s); }), c.entry) << c.name;
    EXPECT_EQ(written([&](FILE* s) { emit_title(&n.node, s, "module: "); }), c.title) << c.name;
  }
}

TEST(EmitBackref, LinksLibraryAndModulePages) {
  Node lib("io", ""), top("", ""), mod("foo", "");
  EXPECT_EQ(written([&](FILE* s) { emit_backref(&lib.node, &mod.node, s); }),
            "<p>(library <a href=\"io.htm\">io</a> : module <a href=\"io_foo.htm\">foo</a>)\n");
  EXPECT_EQ(written([&](FILE* s) { emit_backref(&top.node, &mod.node, s); }),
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
    uint32_t n = uint32_t(c.tag.size());
    EXPECT_EQ(tag_is_listed(c.tag.data(), n), c.listed) << c.tag;
    EXPECT_EQ(tag_has_page(c.tag.data(), n), c.paged) << c.tag;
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
  EXPECT_EQ(page_time_text(t), "Sun Mar  5 09:07:03 2006\n");
  // Every day of a year, against the C library's own asctime.
  for (int day = 0; day < 366; ++day) {
    std::time_t at = t + std::time_t(day) * 86400 + day * 977;
    std::tm local{};
    localtime_r(&at, &local);
    char reference[32];
    asctime_r(&local, reference);
    EXPECT_EQ(page_time_text(at), reference);
  }
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(PagesTest, PageOpenNamesFilesAndWritesTheFrame) {
  struct Case {
    std::string lib;
    bool with_lib;
    std::string page;
    bool nav;
    std::string file;
  };
  const Case cases[] = {
      {"", false, "kivra", false, "kivra.htm"},
      {"", false, "tags", true, "tags.htm"},
      {"io", true, "foo", true, "io_foo.htm"},
      {"", true, "calc", true, "calc.htm"},
      {"geom", false, "geom", true, "geom.htm"},
  };
  for (const Case& c : cases) {
    Node lib(c.lib, "");
    vector name = make_text(c.page);
    testing::internal::CaptureStderr();
    FILE* stream = page_open(c.with_lib ? &lib.node : nullptr, &name, c.nav);
    ASSERT_NE(stream, nullptr) << c.file;
    emit_text("<p>body", stream);
    page_close(stream);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Writing: " + c.file + "\n");
    EXPECT_EQ(masked_page(c.file), page(c.page, "<p>body", c.nav)) << c.file;
    vector_free(&name);
  }
  // The footer's time is the one of the closing, in the asctime layout.
  std::string whole = read_file("kivra.htm");
  std::string stamp = whole.substr(whole.size() - 42, 25);
  EXPECT_EQ(stamp.size(), 25u);
  EXPECT_EQ(stamp[3], ' ');
  EXPECT_EQ(stamp[7], ' ');
  EXPECT_EQ(stamp[13], ':');
  EXPECT_EQ(stamp[24], '\n');
}

TEST_F(PagesTest, PageThatCannotBeCreatedReportsWritingThenReturnsNone) {
  fs::create_directory("tags.htm");
  vector name = make_text("tags");
  testing::internal::CaptureStderr();
  EXPECT_EQ(page_open(nullptr, &name, true), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Writing: tags.htm\n");
  vector_free(&name);
}

// The site of a small tree: a library io with module foo, the top-level
// module calc, and a library empty whose only module has no named object.
void build_small_site() {
  comment("io", "foo", "!Input and output.", "library");
  comment("io", "foo", "!Reads files.\nAnd more.", "module");
  document("io", "foo", "int open(const char * name)", "!Opens a file.\nThe name is a path.",
           ",function,");
  document("io", "foo", "#define MAX", "Largest size.", ",define,");
  document("", "calc", "int add(int a, int b)", "!Adds.", ",function,arith,_top_,");
  document("", "calc", "int sub(int a, int b)", "Subtracts.", ",function,arith,func,");
  comment("", "calc", "!Example.\nText.", "mainpage");
  comment("", "calc", "Top note.", "arith,_top_");
  comment("empty", "bare", "Nothing named.", "module");
  tags_add(&all_tags, "orphan");
  close_tag_list();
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
  build_small_site();
  testing::internal::CaptureStderr();
  write_all_pages();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Writing: tags.htm\nWriting: function.htm\nWriting: define.htm\n"
            "Writing: arith.htm\nWriting: func.htm\nWriting: orphan.htm\n"
            "Writing: io_foo.htm\nWriting: calc.htm\nWriting: io.htm\nWriting: empty.htm\n"
            "Writing: kivra.htm\n");
  EXPECT_EQ(files_here(),
            (std::set<std::string>{"tags.htm", "function.htm", "define.htm", "arith.htm",
                                   "func.htm", "orphan.htm", "io_foo.htm", "calc.htm", "io.htm",
                                   "empty.htm", "kivra.htm"}));

  EXPECT_EQ(masked_page("tags.htm"), page("tags", kTagList));
  EXPECT_EQ(masked_page("function.htm"),
            page("function", "<h1>function</h1>"
                             "<p><b>Adds.</b><br>" + kCalcBackref + "<p>\n"
                             "<ul>"
                             "<li>\n" + kOpenEntry + "<br>" + kIoBackref + "<p></li>\n"
                             "<li>\n" + kSubEntry + "<br>" + kCalcBackref + "<p></li>\n"
                             "</ul>"));
  EXPECT_EQ(masked_page("define.htm"),
            page("define", "<h1>define</h1><ul><li>\n" + kMaxEntry + "<br>" + kIoBackref +
                               "<p></li>\n</ul>"));
  // The unnamed comment carrying "_top_" shows its docs in the top section.
  EXPECT_EQ(masked_page("arith.htm"),
            page("arith", "<h1>arith</h1>"
                          "<p><b>Adds.</b><br>" + kCalcBackref + "<p>\n"
                          "<p>Top note.<br>" + kCalcBackref + "<p>\n"
                          "<ul><li>\n" + kSubEntry + "<br>" + kCalcBackref + "<p></li>\n</ul>"));
  EXPECT_EQ(masked_page("func.htm"),
            page("func", "<h1>func</h1><ul><li>\n" + kSubEntry + "<br>" + kCalcBackref +
                             "<p></li>\n</ul>"));
  EXPECT_EQ(masked_page("orphan.htm"), page("orphan", "<h1>orphan</h1><ul></ul>"));

  EXPECT_EQ(masked_page("io_foo.htm"),
            page("foo", "<h1><a name=\"foo\">module: foo</a></h1><p><b>Reads files.</b><p>\nAnd more."
                        "<p>Part of the <a href=\"io.htm\">io</a> library."
                        "<ul><li>\n" + kOpenEntry + "<p></li>\n<li>\n" + kMaxEntry +
                        "<p></li>\n</ul>"));
  EXPECT_EQ(masked_page("calc.htm"),
            page("calc", "<h1><a name=\"calc\">module: calc</a></h1>"
                         "<ul><li>\n" + kAddEntry + "<p></li>\n<li>\n" + kSubEntry +
                         "<p></li>\n</ul>"));

  EXPECT_EQ(masked_page("io.htm"),
            page("io", "<h1><a name=\"io\">library: io</a></h1><p><b>Input and output.</b>"
                       "<h2>modules:</h2><ul>"
                       "<li><a href=\"\nio_foo.htm\">foo</a> \nReads files.</li>\n"
                       "</ul><h2>documented objects:</h2><ul>"
                       "<li><a href=\"io_foo.htm#int open(const char* name)\">"
                       "int open(const char* name)</a>\nOpens a file.</li>\n"
                       "<li><a href=\"io_foo.htm#define MAX\">#define MAX</a>\n</li>\n"
                       "</ul>"));
  EXPECT_EQ(masked_page("empty.htm"),
            page("empty", "<h1><a name=\"empty\">library: empty</a></h1>"
                          "<h2>modules:</h2><ul></ul><h2>documented objects:</h2><ul></ul>"));

  EXPECT_EQ(masked_page("kivra.htm"),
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
  close_tag_list();
  testing::internal::CaptureStderr();
  write_all_pages();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Writing: tags.htm\nWriting: kivra.htm\n");
  EXPECT_EQ(files_here(), (std::set<std::string>{"tags.htm", "kivra.htm"}));
  const std::string list = "<h2>tags:</h2><ul>" + kFixedTags + "</ul>";
  EXPECT_EQ(masked_page("tags.htm"), page("tags", list));
  EXPECT_EQ(masked_page("kivra.htm"),
            page("kivra",
                 list + "<h2>modules:</h2><ul></ul><h2>documented objects:</h2><ul></ul>",
                 false));
}

TEST_F(PagesTest, ModuleWithOnlyUnnamedNodesHasNoPage) {
  comment("", "notes", "!About notes.", "module");
  comment("", "notes", "A remark.", "remark");
  close_tag_list();
  write_all_pages();
  EXPECT_EQ(files_here(), (std::set<std::string>{"tags.htm", "remark.htm", "kivra.htm"}));
  EXPECT_EQ(masked_page("kivra.htm"),
            page("kivra",
                 "<h2>tags:</h2><ul>" + kFixedTags +
                     "<li><a href=\"remark.htm\">remark</a></li></ul>"
                     "<h2>modules:</h2><ul></ul><h2>documented objects:</h2><ul></ul>",
                 false));
}

TEST_F(PagesTest, LaterPagesReplaceEarlierOnesOfTheSameName) {
  // A tag "tags" replaces the index; a tag "io" loses to the library page, a
  // tag "kivra" to the main page; a top-level module io to the library io.
  document("", "io", "int a", "A.", ",function,tags,kivra,");
  document("io", "foo", "int b", "B.", ",function,io,");
  close_tag_list();
  testing::internal::CaptureStderr();
  write_all_pages();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Writing: tags.htm\nWriting: function.htm\nWriting: tags.htm\nWriting: kivra.htm\n"
            "Writing: io.htm\nWriting: io.htm\nWriting: io_foo.htm\nWriting: io.htm\n"
            "Writing: kivra.htm\n");
  EXPECT_EQ(files_here(),
            (std::set<std::string>{"tags.htm", "function.htm", "kivra.htm", "io.htm",
                                   "io_foo.htm"}));
  EXPECT_EQ(masked_page("tags.htm"),
            page("tags", "<h1>tags</h1><ul><li>\n<a name=\"int a\"><code>int a</code></a>\n<p>\n"
                         "<p>A.<br><p>(library <a href=\".htm\"></a> : module "
                         "<a href=\"io.htm\">io</a>)\n<p></li>\n</ul>"));
  EXPECT_TRUE(masked_page("io.htm").starts_with(kHead + "io</title>\n</head><body>\n" + kNav +
                                                "<h1><a name=\"io\">library: io</a></h1>"));
  EXPECT_TRUE(masked_page("kivra.htm").starts_with(kHead + "kivra</title>"));
  EXPECT_EQ(masked_page("kivra.htm").find("<h1>"), std::string::npos);
}

TEST_F(PagesTest, TagsThatNameNoFileGetNoEntryNoPageAndTheRunGoesOn) {
  const std::string longest(251, 'l');
  const std::string too_long(252, 'l');
  document("", "calc", "int f(int)", "F.",
           ",function,x/y,../up," + longest + "," + too_long + ",_top_/x,ok,");
  close_tag_list();
  testing::internal::CaptureStderr();
  write_all_pages();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Writing: tags.htm\nWriting: function.htm\n"
            "kivra: tag 'x/y' names no page file: it gets no page\n"
            "kivra: tag '../up' names no page file: it gets no page\n"
            "Writing: " + longest + ".htm\n"
            "kivra: tag '" + too_long + "' names no page file: it gets no page\n"
            "Writing: ok.htm\nWriting: calc.htm\nWriting: kivra.htm\n");
  EXPECT_EQ(files_here(), (std::set<std::string>{"tags.htm", "function.htm", longest + ".htm",
                                                 "ok.htm", "calc.htm", "kivra.htm"}));
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "up.htm"));
  const std::string list = "<h2>tags:</h2><ul>" + kFixedTags + "<li><a href=\"" + longest +
                           ".htm\">" + longest + "</a></li><li><a href=\"ok.htm\">ok</a></li></ul>";
  EXPECT_EQ(masked_page("tags.htm"), page("tags", list));
  EXPECT_NE(masked_page("kivra.htm").find(list), std::string::npos);
}

TEST_F(PagesTest, PageThatCannotBeCreatedEndsTheRunThroughStream) {
  document("", "calc", "int f(int)", "F.", ",function,");
  close_tag_list();
  fs::create_directory("calc.htm");
  EXPECT_EXIT(write_all_pages(), testing::ExitedWithCode(1),
              "Writing: calc.htm\nAssertion failed at kivra line [0-9]+: stream\n$");
  // The child wrote the tag pages before it stopped.
  EXPECT_TRUE(fs::exists("function.htm"));
  EXPECT_FALSE(fs::exists("kivra.htm"));
}

TEST_F(PagesTest, FailedWriteEndsTheRunNamingThePage) {
  document("", "io", "int f(int)", "F.", ",function,");
  close_tag_list();
  fs::create_symlink("/dev/full", "io.htm");
  EXPECT_EXIT(write_all_pages(), testing::ExitedWithCode(1),
              "Writing: io.htm\nkivra: writing io.htm: No space left on device\n$");
  EXPECT_TRUE(fs::exists("function.htm"));
  EXPECT_FALSE(fs::exists("kivra.htm"));
}

TEST(EmitChecks, ZeroBytesInNamesAndDocsEndTheRun) {
  Node name("a\0b"s, ""), docs("", "ab\0c"s), first("", "\0x"s);
  EXPECT_EXIT(emit_string(&name.node.name, stdout), testing::ExitedWithCode(1),
              "Assertion failed at kivra line [0-9]+: string->data\\[i\\]\n");
  EXPECT_EXIT(emit_docs(&docs.node, stdout, DocsMode::full), testing::ExitedWithCode(1),
              "Assertion failed at kivra line [0-9]+: node->docs.data\\[i\\]\n");
  EXPECT_EXIT(emit_docs(&docs.node, stdout, DocsMode::summary), testing::ExitedWithCode(1),
              "Assertion failed at kivra line [0-9]+: node->docs.data\\[i\\]\n");
  // The first byte is written as it is: the check covers the bytes after it.
  EXPECT_EQ(written([&](FILE* s) { emit_docs(&first.node, s, DocsMode::full); }), "<p>\0x"s);
}

}  // namespace
