// End-to-end tests of the pages: the built kivra on small fixture trees,
// whole pages compared byte for byte with the footer time masked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e.h"
#include "page_expect.h"
#include "product.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using page_expect::kFixedTags;
using page_expect::kHead;
using page_expect::kNav;
using page_expect::kTimeMask;
using page_expect::page;

std::string masked(std::string s) { return page_expect::mask_footer_time(std::move(s)); }

std::string masked_page(const e2e::TempDir& dir, const std::string& name) {
  return masked(e2e::read_file(dir / name));
}

// The regular files of the directory: the pages of a run in it.
std::set<std::string> pages_in(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() || e.is_symlink()) names.insert(e.path().filename().string());
  return names;
}

std::vector<std::string> writing_lines(const std::string& err) {
  std::vector<std::string> lines;
  for (const std::string& line : e2e::lines_of(err))
    if (line.starts_with("Writing: ")) lines.push_back(line.substr(9));
  return lines;
}

// The source link behind each comment of `path`, as it stands in trimmed docs.
std::string link(const std::string& path) {
  return " \n(<a href=\"" + path + "\">" + path + "</a>)";
}

const std::string kTopLink = link("src/top.h");
const std::string kTopBackref =
    "<p>(library <a href=\".htm\"></a> : module <a href=\"top.htm\">top</a>)\n";

// A top-level module with every form of docs text and the custom tags that
// the lists and pages treat apart; a library with nothing named; a module
// with module docs only.
const std::vector<e2e::Entry> kSite = {
    {"src/top.h",
     "/**mainpage !Main text. */\n"
     "\n"
     "/** !Lead*/\n"
     "int top_lead(void);\n"
     "\n"
     "/**func !\n"
     "Body*/\n"
     "int top_body(void);\n"
     "\n"
     "/** Plain text. */\n"
     "int top_plain(void);\n"
     "\n"
     "/**lib,mainpages,_top,_top_list !Tagged. */\n"
     "int top_tagged(void);\n"
     "\n"
     "/**_top_,func !Top one. */\n"
     "#define TOP_MAX 3\n"
     "\n"
     "/**geo,kivra x */\n"
     "extern int top_count;\n"
     "\n"
     "#define SQ(x) ((x)*(x))\n"},
    {"src/geo/geo.h", "/**library !Geometry. */\n"},
    {"src/notes.h", "/**module !Notes only. */\n"},
};

const std::string kLeadEntry =
    "<a name=\"int top_lead(void)\"><code>int top_lead(void)</code></a>\n<p>\n"
    "<p><b>Lead </b><p>\n(<a href=\"src/top.h\">src/top.h</a>)";
const std::string kBodyEntry =
    "<a name=\"int top_body(void)\"><code>int top_body(void)</code></a>\n<p>\n"
    "<p><b></b><p>\nBody" + kTopLink;
const std::string kPlainEntry =
    "<a name=\"int top_plain(void)\"><code>int top_plain(void)</code></a>\n<p>\n"
    "<p>Plain text. " + kTopLink;
const std::string kTaggedEntry =
    "<a name=\"int top_tagged(void)\"><code>int top_tagged(void)</code></a>\n<p>\n"
    "<p><b>Tagged.  </b><p>\n(<a href=\"src/top.h\">src/top.h</a>)";
const std::string kMaxDocs = "<p><b>Top one.  </b><p>\n(<a href=\"src/top.h\">src/top.h</a>)";
const std::string kMaxEntry =
    "<a name=\"define TOP_MAX\"><code>#define TOP_MAX</code></a>\n<p>\n" + kMaxDocs;
const std::string kCountEntry =
    "<a name=\"extern int top_count;\"><code>extern int top_count;</code></a>\n<p>\n"
    "<p>x " + kTopLink;
const std::string kTagList = "<h2>tags:</h2><ul>" + kFixedTags +
                             "<li><a href=\"mainpages.htm\">mainpages</a></li>"
                             "<li><a href=\"_top.htm\">_top</a></li>"
                             "<li><a href=\"geo.htm\">geo</a></li>"
                             "<li><a href=\"kivra.htm\">kivra</a></li></ul>";

std::string listed(const std::string& entry) {
  return "<li>\n" + entry + "<br>" + kTopBackref + "<p></li>\n";
}

TEST(PagesEndToEnd, SmallSite) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), kSite);
  e2e::Result r = e2e::run_kivra({"src"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;

  EXPECT_EQ(writing_lines(r.err),
            (std::vector<std::string>{"tags.htm", "function.htm", "func.htm", "mainpages.htm",
                                      "_top.htm", "define.htm", "geo.htm", "kivra.htm",
                                      "global.htm", "macro.htm", "top.htm", "geo.htm",
                                      "kivra.htm"}));
  EXPECT_EQ(pages_in(dir.path()),
            (std::set<std::string>{"tags.htm", "function.htm", "func.htm", "mainpages.htm",
                                   "_top.htm", "define.htm", "geo.htm", "kivra.htm",
                                   "global.htm", "macro.htm", "top.htm"}));

  // What the page writers make of the scanned comments: the tag lists,
  // lists and routes themselves are the writers' and tested on models
  // built in the test (pages_test.cc); here, the summary lines of real
  // comments, the "_top_" object from a #define that opens a tag page, and
  // the main page text that replaces the tag page of its name.
  // "func" has a page but no entry; the "_top_" object opens it.
  EXPECT_EQ(masked_page(dir, "func.htm"),
            page("func", "<h1>func</h1>" + kMaxDocs + "<br>" + kTopBackref + "<p>\n<ul>" +
                             listed(kBodyEntry) + "</ul>"));
  EXPECT_EQ(masked_page(dir, "top.htm"),
            page("top", "<h1><a name=\"top\">module: top</a></h1><ul>"
                        "<li>\n" + kLeadEntry + "<p></li>\n"
                        "<li>\n" + kBodyEntry + "<p></li>\n"
                        "<li>\n" + kPlainEntry + "<p></li>\n"
                        "<li>\n" + kTaggedEntry + "<p></li>\n"
                        "<li>\n" + kMaxEntry + "<p></li>\n"
                        "<li>\n" + kCountEntry + "<p></li>\n"
                        "</ul>"));
  const std::string main_page = masked_page(dir, "kivra.htm");
  EXPECT_TRUE(main_page.starts_with(kHead + "kivra</title>\n</head><body>\n"
                                    "<p><b>Main text.  </b><p>\n(<a href=\"src/top.h\">src/top.h</a>)"
                                    "<h2>libraries:</h2><ul><li><a href=\"geo.htm\">geo</a> \n"
                                    "Geometry.  </li>\n</ul>" + kTagList))
      << main_page;
  EXPECT_THAT(main_page,
              testing::HasSubstr(
                  "<h2>documented objects:</h2><ul>"
                  "<li><a href=\"top.htm#int top_lead(void)\">int top_lead(void)</a>\nLead </li>\n"
                  "<li><a href=\"top.htm#int top_body(void)\">int top_body(void)</a>\n</li>\n"
                  "<li><a href=\"top.htm#int top_plain(void)\">int top_plain(void)</a>\n</li>\n"
                  "<li><a href=\"top.htm#int top_tagged(void)\">int top_tagged(void)</a>\nTagged.  </li>\n"
                  "<li><a href=\"top.htm#define TOP_MAX\">#define TOP_MAX</a>\nTop one.  </li>\n"
                  "<li><a href=\"top.htm#extern int top_count;\">extern int top_count;</a>\n</li>\n"
                  "</ul>"));
}

TEST(PagesEndToEnd, TreeWithNothingDocumented) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"src/plain.c", "int x;\n"}, {"src/x.h", "int y;\n"}});
  e2e::Result r = e2e::run_kivra({"src"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "module: x.h\nfile: src/x.h\nWriting: tags.htm\nWriting: kivra.htm\n");
  EXPECT_EQ(pages_in(dir.path()), (std::set<std::string>{"tags.htm", "kivra.htm"}));
  const std::string list = "<h2>tags:</h2><ul>" + kFixedTags + "</ul>";
  EXPECT_EQ(masked_page(dir, "tags.htm"), page("tags", list));
  EXPECT_EQ(masked_page(dir, "kivra.htm"),
            page("kivra", list + "<h2>modules:</h2><ul></ul><h2>documented objects:</h2><ul></ul>",
                 false));
}

TEST(PagesEndToEnd, MemberTagsThatNameNoFileCostOnlyTheirOwnPages) {
  // Member comments read their tag up to a blank: a path, a decorative
  // line and an overlong word all become tags. None may write outside the
  // current directory or stop the run.
  const std::string deco = "/" + std::string(29, '*') + "/";
  const std::string wide(260, 'w');
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {
      {"run/src/rec.h",
       "/** !A record. */\n"
       "typedef struct {\n"
       "    /**../../escape the a */\n"
       "    int a;\n"
       "    /**" + wide + " the w */\n"
       "    int w;\n"
       "    /**member the b */\n"
       "    int b;\n"
       "    " + deco + "\n"
       "    int c; /* plain */\n"
       "    int d;\n"
       "} rec;\n"},
  });
  const std::string cwd = dir / "run";
  e2e::Result r = e2e::run_kivra({"src"}, cwd);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("kivra: tag '../../escape' names no page file: it gets no page\n"),
            std::string::npos) << r.err;
  EXPECT_NE(r.err.find("kivra: tag '" + wide + "' names no page file: it gets no page\n"),
            std::string::npos) << r.err;
  EXPECT_NE(r.err.find("kivra: tag '" + deco.substr(3) + "' names no page file: it gets no page\n"),
            std::string::npos) << r.err;
  EXPECT_EQ(pages_in(cwd),
            (std::set<std::string>{"tags.htm", "type.htm", "member.htm", "rec.htm", "kivra.htm"}));
  EXPECT_FALSE(fs::exists(dir / "escape.htm"));
  EXPECT_EQ(masked_page(dir, "run/tags.htm"),
            page("tags", "<h2>tags:</h2><ul>" + kFixedTags +
                             "<li><a href=\"member.htm\">member</a></li></ul>"));
  // The tag stays on its object's docs: the record lists its members.
  EXPECT_NE(e2e::read_file(dir / "run/rec.htm").find("int a;</b> the a"), std::string::npos);
}

TEST(PagesEndToEnd, FailedWriteEndsTheRunAndKeepsEarlierPages) {
  // Pages up to a size limit can be written: the tag index can, the tag
  // page with the long docs can't. The page of that name from an earlier
  // run stays as it was, and no temporary file is left.
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"src/io.h", "/** !Opens. " + std::string(8000, 'x') +
                                                " */\nint io_open(void);\n"},
                               {"function.htm", "earlier page\n"}});
  e2e::Result r = e2e::run_kivra({"src"}, dir.path(), [] { e2e::RunSetting s; s.file_size_limit = 4096; return s; }());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.ends_with("Writing: function.htm\nkivra: writing function.htm: File too large\n"))
      << r.err;
  EXPECT_TRUE(e2e::read_file(dir / "tags.htm").ends_with("</body></html>\n"));
  EXPECT_EQ(e2e::read_file(dir / "function.htm"), "earlier page\n");
  EXPECT_FALSE(fs::exists(dir / "kivra.htm"));
  EXPECT_EQ(pages_in(dir.path()), (std::set<std::string>{"tags.htm", "function.htm"}));
}

TEST(PagesEndToEnd, PageThatCannotBeCreatedEndsTheRunThroughStream) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"src/io.h", "/** !Opens. */\nint io_open(void);\n"},
                               {"function.htm/", ""}});
  e2e::Result r = e2e::run_kivra({"src"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, testing::ContainsRegex(
                        "Writing: function.htm\nAssertion failed at kivra line [0-9]+: stream\n$"));
  EXPECT_TRUE(e2e::read_file(dir / "tags.htm").ends_with("</body></html>\n"));
  EXPECT_FALSE(fs::exists(dir / "io.htm"));
}

// Zero bytes in declarations reach no page: the run writes every page.
TEST(PagesEndToEnd, ZeroBytesInTheSourceDoNotStopTheRun) {
  e2e::TempDir dir;
  const std::string header(
      "/** S */\ntypedef struct {\n  /** m */\n  int a\0b;\n  int c\0d; /** n */\n} S;\n"
      "/** T */\ntypedef int T\0x;\n/** G */\nextern int g\0h;\n",
      124);
  e2e::write_tree(dir.path(), {{"z.h", header}});
  e2e::Result r = e2e::run_kivra({}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string module = e2e::read_file(dir / "z.htm");
  EXPECT_NE(module.find("<code>typedef int Tx;</code>"), std::string::npos);
  EXPECT_NE(module.find("<code>extern int gh;</code>"), std::string::npos);
  EXPECT_NE(module.find("member: <b>\n  int ab;</b>"), std::string::npos);
  EXPECT_NE(module.find("member: <b>\n  int cd</b>"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "kivra.htm"));
}

}  // namespace
