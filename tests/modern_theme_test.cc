// The modern theme in process: the short names and anchors of the object
// index, the search data, and how the values of the rendered comment forms
// become markup (escaped, with links between entries).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "modern_index.h"
#include "modern_theme.h"
#include "search_index.h"
#include "site_plan.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Each row pairs a declaration with the one identifier the index files it under. The harder rows
// are those where the name is not the last word: grid loses its subscripts and semicolon,
// compare_fn and signal sit inside a parenthesised declarator among parameter names, and die
// follows an attribute with parentheses of its own. Text that holds no identifier, such as +++,
// comes back unchanged.
TEST(ModernIndex, DeclaredNameOfEachKindOfDeclaration) {
  struct Case {
    const char* decl;
    const char* name;
  } cases[] = {
      {"int calc_add(int a, int b)", "calc_add"},
      {"#define CALC_MAX", "CALC_MAX"},
      {"#define CALC_MAXOF(a, b)", "CALC_MAXOF"},
      {"extern int calc_calls;", "calc_calls"},
      {"extern const char* names[16];", "names"},
      {"extern int grid[4][4];", "grid"},
      {"typedef struct shape Shape;", "Shape"},
      {"Point", "Point"},
      {"Shape* shape_triangle(Point a, Point b, Point c)", "shape_triangle"},
      {"typedef int (*compare_fn)(const void* a, const void* b);", "compare_fn"},
      {"void (*signal(int sig, void (*handler)(int)))(int)", "signal"},
      {"__attribute__((noreturn)) void die(const char* why)", "die"},
      {"typedef struct { int x; int y; } Point;", "Point"},
      {"+++", "+++"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
  // declaration tells which row failed.
  for (const Case& c : cases) EXPECT_EQ(declared_name(c.decl), c.name) << c.decl;
}

// A model of one module "io" in no library, filled by the test.
struct Fixture {
  // Must stay declared before module: members are initialised in declaration order, and
  // module_node is given the address of this model.
  RunModel model;
  DocNode* module = module_node(&model, "", "io");

  // Files the entry under its declaration in module and notes its tags twice, on the node and in
  // the model's all_tags, so that a test need not keep the two in step by hand.
  DocNode* object(const std::string& decl, std::shared_ptr<DocEntry> entry) {
    DocNode* node = find_or_add_child(module, decl);
    for (const std::string& tag : entry->tags) {
      node->tags.add(tag);
      model.all_tags.add(tag);
    }
    // Comes after the loop over the tags because the move leaves entry null.
    node->entries.push_back(std::move(entry));
    return node;
  }
};

std::shared_ptr<DocEntry> kivra_entry(const std::string& kind, const std::string& text) {
  auto e = std::make_shared<DocEntry>();
  e->form = "kivra";
  e->kind = kind;
  e->tags = {kind};
  e->parts.push_back({DocPart::Kind::kComment, text, "", 1});
  // A leading exclamation mark sets this: "!Opens." has a summary line, "x" has none.
  e->summary_line = text.starts_with('!');
  e->pos = {"io.h", 1};
  return e;
}

// Two overloads share the name io_open, so the first takes the bare name as its anchor and the
// second gets the suffix -2. The objects are expected in the order they were added.
TEST(ModernIndex, AnchorsAreIdentifiersUniqueOnTheirPage) {
  Fixture f;
  f.object("int io_open(const char* name)", kivra_entry("function", "!Opens."));
  f.object("int io_open(int fd)", kivra_entry("function", "!Opens again."));
  f.object("#define IO_MAX", kivra_entry("define", "!Most."));
  const SitePlan plan = plan_site(f.model);
  ModernIndex index(f.model, plan);
  // ASSERT, as the indexing below would read past the end of a shorter list.
  ASSERT_EQ(index.objects().size(), 3u);
  EXPECT_EQ(index.objects()[0].anchor, "io_open");
  EXPECT_EQ(index.objects()[1].anchor, "io_open-2");
  EXPECT_EQ(index.objects()[2].anchor, "IO_MAX");
  EXPECT_EQ(index.objects()[2].kind, "define");
  EXPECT_EQ(index.objects()[0].file, "io.htm");
  // Compares addresses: the lookup has to return the element of objects() itself, and for a shared
  // name the first one. Trailing parentheses in the query make no difference.
  EXPECT_EQ(index.find_name("io_open"), &index.objects()[0]);
  EXPECT_EQ(index.find_name("io_open()"), &index.objects()[0]);
  EXPECT_EQ(index.find_name("missing"), nullptr);
  EXPECT_TRUE(index.tag_has_page("function"));
  // There is a page io.htm, but it belongs to the module; the question is only about tags.
  EXPECT_FALSE(index.tag_has_page("io"));
}

TEST(ModernIndex, ObjectsOfAModulePageThatAPageReplacesAreLeftOut) {
  // The library page geom.htm replaces the page of the module geom that
  // lies in no library: the objects of that module have no page.
  RunModel model;
  DocNode* lone = module_node(&model, "", "geom");
  find_or_add_child(lone, "int lone(void)")->entries.push_back(kivra_entry("function", "x"));
  // The module shape in the library geom is what brings the library page geom.htm into the plan.
  // Its own page joins both names, geom_shape.htm.
  DocNode* inside = module_node(&model, "geom", "shape");
  find_or_add_child(inside, "int area(void)")->entries.push_back(kivra_entry("function", "y"));
  const SitePlan plan = plan_site(model);
  ModernIndex index(model, plan);
  ASSERT_EQ(index.objects().size(), 1u);
  EXPECT_EQ(index.objects()[0].name, "area");
  EXPECT_EQ(index.objects()[0].file, "geom_shape.htm");
  // Looking up the node of an object without a page gives null, so a caller has to check the
  // result.
  EXPECT_EQ(index.find(lone->children[0].get()), nullptr);
}

// In the expected script, each digit of "001" is an index into the kinds in k: two functions, then
// a define. The map at the end lists only anchors that differ from the name, here position 1 with
// io_open-2. The name of the third object ends at the quote, leaving IO_.
TEST(SearchIndex, ScriptHoldsNamesKindsPagesAndOddAnchors) {
  Fixture f;
  f.object("int io_open(int fd)", kivra_entry("function", "!Opens."));
  f.object("int io_open(char* s)", kivra_entry("function", "!Opens."));
  f.object("#define IO_\"Q\"", kivra_entry("define", "!Odd."));
  const SitePlan plan = plan_site(f.model);
  ModernIndex index(f.model, plan);
  EXPECT_EQ(search_index_script(index),
            "window.kivraSearchIndex={k:[\"function\",\"define\"],p:[\n"
            "[\"io.htm\",\"io\",\"\",\"001\",[\"io_open\",\"io_open\",\"IO_\"],"
            "{\"1\":\"io_open-2\"}]]};\n");
}

TEST(ModernIndex, FileNamesBecomeValidUrlPaths) {
  EXPECT_EQ(url_path("geom_shape.htm"), "geom_shape.htm");
  EXPECT_EQ(url_path("<.htm"), "%3C.htm");
  // Left bare, # and ? would end the path and % would start an escape, so all three are encoded,
  // as is the space.
  EXPECT_EQ(url_path("a b#c?d%e.htm"), "a%20b%23c%3Fd%25e.htm");
  // Bytes outside ASCII are encoded one by one: é is C3 A9 in UTF-8 and becomes %C3%A9.
  EXPECT_EQ(url_path("\xc3\xa9t\xc3\xa9.htm"), "%C3%A9t%C3%A9.htm");
  // An ampersand is valid in a path and stays; escaping it for HTML is a separate step.
  EXPECT_EQ(url_path("x&y.htm"), "x&y.htm");
}

TEST(SearchIndex, StringsAreEscapedForScript) {
  std::string out;
  append_js_string(&out, "a\"b\\c\nd\x01\xe2\x80\xa8z");
  EXPECT_EQ(out, "\"a\\\"b\\\\c\\u000ad\\u0001\\u2028z\"");
}

// A kernel-doc entry that uses every value a rendered form gives.
std::shared_ptr<DocEntry> rendered_entry() {
  auto e = std::make_shared<DocEntry>();
  e->form = "kernel-doc";
  e->kind = "function";
  e->name = "io_read";
  e->decl = "ssize_t io_read(int fd, char* buf, size_t n)";
  e->tags = {"function"};
  e->pos = {"io.h", 12};
  using K = DocSpan::Kind;
  // The reference targets io_open, which the rendering test also documents, so it becomes a link.
  e->summary = {{K::kText, "Reads <bytes> & more", ""}, {K::kRef, "io_open()", "io_open"}};
  DocBlock para;
  // Holds the two spans that must lose their link: gone names no entry and stays as plain code,
  // and the javascript: address is dropped while its text, trap, remains.
  para.spans = {{K::kEmphasis, "fast", ""}, {K::kText, " see ", ""},
                {K::kRef, "gone()", "gone"},  {K::kText, " or ", ""},
                {K::kLink, "docs", "https://example.org/a?b=1&c=2"},
                {K::kLink, "trap", "javascript:alert(1)"}};
  DocBlock list;
  list.kind = DocBlock::Kind::kBulletList;
  list.items = {{{K::kCode, "a<b", ""}}, {{K::kStrong, "two", ""}}};
  DocBlock code;
  code.kind = DocBlock::Kind::kCode;
  code.code = "if (a < b)\n  return;";
  e->description = {para, list, code};
  // fd has a direction and a text, while buf below has neither, so both shapes of a parameter are
  // rendered.
  DocField fd{"fd", "in", {}, 0};
  fd.text.push_back(DocBlock{DocBlock::Kind::kParagraph, {{K::kText, "the file", ""}}, {}, ""});
  e->params = {fd, DocField{"buf", "", {}, 0}};
  e->sections = {DocSection{"Return", {DocBlock{DocBlock::Kind::kParagraph, {{K::kText, "bytes read", ""}}, {}, ""}}}};
  return e;
}

TEST(ModernTheme, RenderedFormsAreEscapedAndLinkTheEntriesTheRunDocuments) {
  Fixture f;
  f.object("int io_open(int fd)", kivra_entry("function", "!Opens <b>a</b> file."));
  f.object("ssize_t io_read(int fd, char* buf, size_t n)", rendered_entry());
  const SitePlan plan = plan_site(f.model);
  SiteInfo site;
  site.model = &f.model;
  site.plan = &plan;
  // Zero is the Unix epoch, which makes the footer time a constant the test can name.
  site.fixed_time = 0;
  site.title = "Demo & co";
  site.source_href = [](const std::string& path) { return "../src/" + path; };
  ModernTheme theme;
  // The plan holds tag and index pages too; the loop picks out the page of the fixture's single
  // module.
  const PlannedPage* module_page = nullptr;
  for (const PlannedPage& p : plan.pages)
    if (p.kind == PageKind::kModule) module_page = &p;
  ASSERT_NE(module_page, nullptr);
  const std::string page = theme.render(*module_page, site);

  // Each piece is searched for on its own, so their order on the page is not checked.
  for (const char* piece : {
           "<!DOCTYPE html>\n<html lang=\"en\">", "<meta charset=\"utf-8\">",
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
           "<title>io \xe2\x80\x94 Demo &amp; co</title>",
           "<link rel=\"stylesheet\" href=\"_kivra/kivra.css\">",
           "<a class=\"project\" href=\"kivra.htm\">Demo &amp; co</a>",
           // The kivra form: the author's markup as written.
           "<p class=\"summary\">Opens <b>a</b> file. </p>\n(<a href=\"../src/io.h\">io.h</a>)</div>",
           "<li class=\"entry\" id=\"io_read\">",
           "<pre class=\"decl\"><code>ssize_t io_read(int fd, char* buf, size_t n)</code></pre>",
           "<p class=\"summary\">Reads &lt;bytes&gt; &amp; more<a href=\"io.htm#io_open\"><code>io_open()</code></a></p>",
           "<em>fast</em> see <code>gone()</code> or ",
           "<a href=\"https://example.org/a?b=1&amp;c=2\">docs</a>trap</p>",
           "<li><code>a&lt;b</code></li>", "<li><strong>two</strong></li>",
           "<pre><code>if (a &lt; b)\n  return;</code></pre>",
           "<h4>Parameters</h4>", "<dt><code>fd</code> <span class=\"dir\">[in]</span></dt>",
           "<dd><p>the file</p>", "<dt><code>buf</code></dt>", "<h4>Return</h4>\n<p>bytes read</p>",
           "<a href=\"../src/io.h\">io.h:12</a>",
           "<ul class=\"tags\" aria-label=\"Tags\"><li><a href=\"function.htm\">function</a></li></ul>",
           "on 1970-01-01 00:00:00 UTC</p></footer>",
       })
    EXPECT_THAT(page, HasSubstr(piece));
  EXPECT_THAT(page, Not(HasSubstr("javascript:")));
  EXPECT_THAT(page, Not(HasSubstr("href=\"#gone\"")));
}

TEST(ModernTheme, OwnFilesLieUnderTheirDirectory) {
  Fixture f;
  f.object("int io_open(int fd)", kivra_entry("function", "!Opens."));
  const SitePlan plan = plan_site(f.model);
  SiteInfo site;
  site.model = &f.model;
  site.plan = &plan;
  site.fixed_time = 0;
  ModernTheme theme;
  std::vector<std::string> paths;
  for (const ThemeFile& file : theme.files(site)) {
    paths.push_back(file.path);
    EXPECT_FALSE(file.whole().empty()) << file.path;
  }
  // The order counts as well as the names: the line below takes the A-Z page by its index, 3, and
  // the next test takes the search data by index 2.
  EXPECT_EQ(paths, (std::vector<std::string>{"_kivra/kivra.css", "_kivra/kivra.js",
                                             "_kivra/search-index.js", "_kivra/az.htm",
                                             "_kivra/search.htm"}));
  // The A-Z page links up to the module page; without a script its search
  // box leads to the A-Z index itself.
  const std::string az = theme.files(site)[3].whole();
  EXPECT_THAT(az, HasSubstr("<a href=\"../io.htm#io_open\"><code>io_open</code></a>"));
  EXPECT_THAT(az, HasSubstr("action=\"az.htm\" data-search=\"search.htm\""));
  EXPECT_THAT(az, HasSubstr("<h2 id=\"letter-I\">I</h2>"));
}

TEST(ModernTheme, OneThemeServesSitesOneAfterAnother) {
  // A theme keeps the object index of the site it began last: the second
  // site's files name its objects, not the first's, whose model is gone.
  ModernTheme theme;
  // Each call builds its own model, plan and site, which are destroyed on return while theme lives
  // on. The search data is therefore returned by value.
  auto files_of = [&theme](const std::string& decl) {
    Fixture f;
    f.object(decl, kivra_entry("function", "!Does."));
    const SitePlan plan = plan_site(f.model);
    SiteInfo site;
    site.model = &f.model;
    site.plan = &plan;
    site.fixed_time = 0;
    // Called for each site before its files are asked for, so that the theme moves on from the
    // previous model.
    theme.begin_site(site);
    return theme.files(site)[2].text;  // the search data
  };
  EXPECT_THAT(files_of("int first_one(void)"), HasSubstr("first_one"));
  const std::string second = files_of("int second_one(void)");
  EXPECT_THAT(second, HasSubstr("second_one"));
  EXPECT_THAT(second, Not(HasSubstr("first_one")));
}

}  // namespace
