// Tests of the classic theme: the emitters, and entries, titles and the
// lines back to library and module rendered on small pages, in memory.
#include <gtest/gtest.h>

#include <ctime>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classic_theme.h"
#include "page_expect.h"
#include "site_fixture.h"

namespace {

using namespace std::string_literals;
using page_expect::page;
using site_fixture::kEndLink;
using site_fixture::kLinkAnchor;

// What `write` appends to an empty text.
template <class Write>
std::string written(Write write) {
  std::string s;
  write(&s);
  return s;
}

// The last page of `model` written as `file`, rendered by the classic
// theme with the source links of the fixtures, its footer time masked.
std::string rendered(const RunModel& model, const std::string& file, SiteInfo site = {}) {
  const SitePlan plan = plan_site(model);
  const PlannedPage* found = nullptr;
  for (const PlannedPage& p : plan.pages)
    if (p.file == file) found = &p;
  if (!found) {
    ADD_FAILURE() << "no page " << file;
    return "";
  }
  site.model = &model;
  site.plan = &plan;
  site.source_href = site_fixture::href_of;
  return page_expect::mask_footer_time(ClassicTheme().render(*found, site));
}

// A node of `parent` named `name`, documented by one comment `docs`
// unless it is empty.
DocNode* documented(DocNode* parent, const std::string& name, const std::string& docs) {
  DocNode* node = find_or_add_child(parent, name);
  if (!docs.empty()) node->entries.push_back(site_fixture::entry_of(DocPart::Kind::kComment, docs, {}));
  return node;
}

TEST(EmitDocs, SummaryLineConvention) {
  struct Case {
    std::string docs;
    std::string full;
    std::string summary;
  };
  const Case cases[] = {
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
  for (const Case& c : cases) {
    EXPECT_EQ(written([&](std::string* s) { emit_docs(s, c.docs, DocsMode::full); }), c.full)
        << c.docs;
    EXPECT_EQ(written([&](std::string* s) { emit_docs(s, c.docs, DocsMode::summary); }),
              c.summary)
        << c.docs;
  }
}

TEST(ClassicTheme, EntryIsAnchorNameAndDocsOnTheModulePage) {
  struct Case {
    std::string name;
    std::string docs;
    std::string entry;
  };
  const Case cases[] = {
      {"int f(int a)", "!Does f.",
       "<a name=\"int f(int a)\"><code>int f(int a)</code></a>\n<p>\n<p><b>Does f. </b><p>\n" +
           kLinkAnchor},
      {"int g(void)", "!Does g.\nWell.",
       "<a name=\"int g(void)\"><code>int g(void)</code></a>\n<p>\n<p><b>Does g.</b><p>\nWell." +
           kEndLink},
      {"io", "", "<a name=\"io\"><code>io</code></a>"},
      // The anchor leaves out a leading "#".
      {"#define MAX(a,b)", "Larger.",
       "<a name=\"define MAX(a,b)\"><code>#define MAX(a,b)</code></a>\n<p>\n<p>Larger." +
           kEndLink},
      {"#", "", "<a name=\"\"><code>#</code></a>"},
  };
  for (const Case& c : cases) {
    RunModel model;
    documented(module_node(&model, "", "m"), c.name, c.docs);
    // An unnamed object is not on the module page.
    documented(module_node(&model, "", "m"), "", "Unnamed.");
    EXPECT_EQ(rendered(model, "m.htm"),
              page("m", "<h1><a name=\"m\">module: m</a></h1><ul><li>\n" + c.entry +
                            "<p></li>\n</ul>"))
        << c.name;
  }
}

// The rendered forms' text is escaped byte by byte where it must be and
// goes out in runs where it need not: both give the same page.
TEST(ClassicTheme, RenderedTextEscaped) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  };
  const std::string run(40, 'a');
  const Case cases[] = {
      {"markup characters", "a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e'f"},
      {"escapes at both ends of a long run", "<" + run + ">", "&lt;" + run + "&gt;"},
      {"control bytes dropped, tab and line kept", "\x01x\x1f\ty\nz\x7f", "x\ty\nz\x7f"},
      {"UTF-8 as its characters", "\xc3\xa9t\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80",
       "&#xE9;t&#xE9; &#x2014; &#x1F600;"},
      {"other bytes from 0x80 up as U+FFFD", "\xff\xe2\x80 \xc0\xaf", "&#xFFFD;&#xFFFD;&#xFFFD; &#xFFFD;&#xFFFD;"},
      {"only escapes", "&&", "&amp;&amp;"},
  };
  // Each byte that ends a run, at every place of a long run (in its blocks
  // of sixteen and in the last bytes, looked at in the sixteen that end the
  // text), and a newline and a tab, which do not.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  const std::pair<std::string, std::string> stops[] = {
      {"&", "&amp;"}, {"\"", "&quot;"}, {"\x1f", ""}, {"\x80", "&#xFFFD;"}, {"\n", "\n"}, {"\t", "\t"}};
  for (size_t length : {14, 21, 40})
    for (const auto& [byte, shown] : stops)
      for (size_t at = 0; at <= length; ++at) {
        std::string text(length, 'a'), expected(length, 'a');
        text.insert(at, byte);
        expected.insert(at, shown);
        all.push_back({"a byte inside a long run", text, expected});
      }
  for (const Case& c : all) {
    RunModel model;
    DocNode* node = find_or_add_child(module_node(&model, "", "m"), "f");
    auto entry = std::make_shared<DocEntry>();
    entry->form = "kernel-doc";
    entry->kind = "function";
    entry->name = "f";
    entry->decl = "int f(void)";
    entry->pos = {site_fixture::kPath, 1};
    entry->summary.push_back({DocSpan::Kind::kText, "[" + c.text + "]", {}});
    node->entries.push_back(entry);
    EXPECT_NE(rendered(model, "m.htm").find("[" + c.shown + "]"), std::string::npos)
        << c.what << ": " << testing::PrintToString(c.text);
  }
}

TEST(ClassicTheme, RenderedSpansAndReferences) {
  struct Case {
    const char* what;
    DocSpan span;
    std::string shown;
  };
  using K = DocSpan::Kind;
  const Case cases[] = {
      {"code", {K::kCode, "a<b", {}}, "<code>a&lt;b</code>"},
      {"emphasis", {K::kEmphasis, "e", {}}, "<em>e</em>"},
      {"strong", {K::kStrong, "s", {}}, "<strong>s</strong>"},
      {"a reference to a documented item links to its entry", {K::kRef, "g()", "g"},
       "<a href=\"m.htm#g\"><code>g()</code></a>"},
      {"a reference to no item is code", {K::kRef, "&struct nowhere", "nowhere"},
       "<code>&amp;struct nowhere</code>"},
      {"a web link", {K::kLink, "the site", "https://example.org/?a=1&b=2"},
       "<a href=\"https://example.org/?a=1&amp;b=2\">the site</a>"},
      {"a link of another scheme is text", {K::kLink, "click", "javascript:alert(1)"}, "[click]"},
  };
  for (const Case& c : cases) {
    RunModel model;
    DocNode* module = module_node(&model, "", "m");
    for (const char* name : {"f", "g"}) {
      auto entry = std::make_shared<DocEntry>();
      entry->form = "kernel-doc";
      entry->kind = "function";
      entry->name = name;
      entry->pos = {site_fixture::kPath, 1};
      if (std::string_view(name) == "f") {
        entry->summary = {{K::kText, "[", {}}, c.span, {K::kText, "]", {}}};
      }
      find_or_add_child(module, name)->entries.push_back(entry);
    }
    const std::string page = rendered(model, "m.htm");
    const std::string want = c.shown.starts_with("[") ? c.shown : "[" + c.shown + "]";
    EXPECT_NE(page.find(want), std::string::npos) << c.what << "\n" << page;
  }
}

TEST(ClassicTheme, TitlesOfModuleLibraryAndMainPages) {
  RunModel model;
  DocNode* lib = library_node(&model, "io");
  DocNode* mod = module_node(&model, "io", "#m");
  documented(mod, "int x", "");
  DocNode* bare = module_node(&model, "io", "bare");
  documented(bare, "int y", "");
  const std::string reads = "<p><b>Reads. </b><p>\n" + kLinkAnchor;
  for (DocNode* node : {lib, mod, &model.root})
    node->entries.push_back(site_fixture::entry_of(DocPart::Kind::kTagged, "!Reads.", {}));

  EXPECT_EQ(rendered(model, "io_#m.htm"),
            page("#m", "<h1><a name=\"m\">module: #m</a></h1>" + reads +
                           "<p>Part of the <a href=\"io.htm\">io</a> library."
                           "<ul><li>\n<a name=\"int x\"><code>int x</code></a><p></li>\n</ul>"));
  // Without docs, the title stands alone.
  EXPECT_TRUE(rendered(model, "io_bare.htm")
                  .find("<h1><a name=\"bare\">module: bare</a></h1><p>Part of") !=
              std::string::npos);
  EXPECT_TRUE(rendered(model, "io.htm").find("<h1><a name=\"io\">library: io</a></h1>" + reads +
                                             "<h2>modules:</h2>") != std::string::npos);
  // The main page has no title: its text stands first.
  EXPECT_TRUE(rendered(model, "kivra.htm")
                  .starts_with(page_expect::kHead + "kivra</title>\n</head><body>\n" + reads +
                               "<h2>libraries:</h2>"));
}

TEST(ClassicTheme, TagPageLinksBackToLibraryAndModule) {
  struct Case {
    std::string lib;
    std::string tags;
    std::string body;
  };
  const std::string entry = "<a name=\"int f\"><code>int f</code></a>\n<p>\n<p>F." + kEndLink;
  const Case cases[] = {
      {"io", "t",
       "<h1>t</h1><ul><li>\n" + entry +
           "<br><p>(library <a href=\"io.htm\">io</a> : module <a href=\"io_foo.htm\">foo</a>)\n"
           "<p></li>\n</ul>"},
      // The top-level library has no page, and the link says so.
      {"", "t",
       "<h1>t</h1><ul><li>\n" + entry +
           "<br><p>(library <a href=\".htm\"></a> : module <a href=\"foo.htm\">foo</a>)\n"
           "<p></li>\n</ul>"},
      // "_top_": the whole docs without anchor, above the list.
      {"io", "t,_top_",
       "<h1>t</h1><p>F." + kEndLink +
           "<br><p>(library <a href=\"io.htm\">io</a> : module <a href=\"io_foo.htm\">foo</a>)\n"
           "<p>\n<ul></ul>"},
  };
  for (const Case& c : cases) {
    site_fixture::Site site;
    site.document(c.lib, "foo", "int f", "F.", c.tags);
    EXPECT_EQ(rendered(site.model, "t.htm"), page("t", c.body)) << c.lib << " " << c.tags;
  }
}

TEST(PageTime, AsctimeLayout) {
  page_expect::TimeZone utc("UTC");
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
  page_expect::TimeZone tokyo("Asia/Tokyo");
  EXPECT_EQ(page_time_text(t, true), "Sun Mar  5 09:07:03 2006\n");
  EXPECT_EQ(page_time_text(t, false), "Sun Mar  5 18:07:03 2006\n");
}

TEST(ClassicTheme, FooterWithoutFixedTimeShowsTheTimeOfRendering) {
  RunModel model;
  const SitePlan plan = plan_site(model);
  SiteInfo site;
  site.model = &model;
  site.plan = &plan;
  std::time_t before = std::time(nullptr);
  std::string whole = ClassicTheme().render(plan.pages.back(), site);
  std::time_t after = std::time(nullptr);
  ASSERT_GT(whole.size(), 42u);
  std::string stamp = whole.substr(whole.size() - 42, 25);
  EXPECT_TRUE(stamp == page_time_text(before, false) || stamp == page_time_text(after, false))
      << stamp;
}

TEST(EmitChecksDeathTest, ZeroBytesInNamesAndDocsEndTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string out;
  EXPECT_EXIT(emit_string(&out, "a\0b"s), testing::ExitedWithCode(1),
              "^Assertion failed at kivra line [0-9]+: string->data\\[i\\]\n$");
  EXPECT_EXIT(emit_docs(&out, "ab\0c"s, DocsMode::full), testing::ExitedWithCode(1),
              "^Assertion failed at kivra line [0-9]+: node->docs.data\\[i\\]\n$");
  EXPECT_EXIT(emit_docs(&out, "ab\0c"s, DocsMode::summary), testing::ExitedWithCode(1),
              "^Assertion failed at kivra line [0-9]+: node->docs.data\\[i\\]\n$");
  // The first byte is written as it is: the check covers the bytes after it.
  EXPECT_EQ(written([&](std::string* s) { emit_docs(s, "\0x"s, DocsMode::full); }), "<p>\0x"s);
}

}  // namespace
