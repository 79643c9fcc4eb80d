// Tests of the site plan: which pages a model gets, under which file names,
// with which objects, which pages replace which, and the warnings before a
// page, all in memory.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scan_fixture.h"
#include "site_fixture.h"
#include "site_plan.h"

namespace {

using site_fixture::Site;

const char* kind_text(PageKind kind) {
  switch (kind) {
    case PageKind::kTagIndex: return "tag-index";
    case PageKind::kTag: return "tag";
    case PageKind::kModule: return "module";
    case PageKind::kLibrary: return "library";
    case PageKind::kMain: return "main";
  }
  return "?";
}

// One line per page: kind, file and name; the library and module of the
// page, the subject where it is not the name, the page it replaces and the
// warnings printed before it.
std::vector<std::string> pages_of(const SitePlan& plan) {
  std::vector<std::string> lines;
  for (const PlannedPage& p : plan.pages) {
    std::string line = std::string(kind_text(p.kind)) + " " + p.file + " name=" + p.name;
    if (p.library) line += " lib=" + p.library->name;
    if (p.module) line += " mod=" + p.module->name;
    if (p.subject != p.name) line += " subject=" + p.subject;
    if (p.replaces != kNoPage) line += " replaces=" + std::to_string(p.replaces);
    for (const std::string& w : p.warnings_before) line += " warn=" + w;
    lines.push_back(line);
  }
  return lines;
}

// The objects of a tag page as "library/module:name", an unnamed object by
// its text in parentheses.
std::vector<std::string> objects_of(const PlannedPage& page) {
  std::vector<std::string> out;
  for (const PlacedObject& p : page.objects) {
    std::string name = p.object->name.empty() ? "(" + scan_fixture::texts(*p.object) + ")"
                                              : p.object->name;
    out.push_back(p.library->name + "/" + p.module->name + ":" + name);
  }
  return out;
}

const PlannedPage* page_named(const SitePlan& plan, const std::string& file) {
  for (const PlannedPage& p : plan.pages)
    if (p.file == file) return &p;
  return nullptr;
}

using Lines = std::vector<std::string>;

TEST(SitePlan, SmallSitePagesInWritingOrder) {
  Site site = site_fixture::small_site();
  // Tag pages in the order the run met the tags, the page tags and "_top_"
  // left out; module pages in tree order; library pages; the main page.
  EXPECT_EQ(pages_of(plan_site(site.model)),
            (Lines{
                "tag-index tags.htm name=tags",
                "tag function.htm name=function",
                "tag define.htm name=define",
                "tag arith.htm name=arith",
                "tag func.htm name=func",
                "tag orphan.htm name=orphan",
                "module io_foo.htm name=foo lib=io mod=foo subject=foo (library io)",
                "module calc.htm name=calc lib= mod=calc",
                "library io.htm name=io lib=io",
                "library empty.htm name=empty lib=empty",
                "main kivra.htm name=kivra",
            }));
}

TEST(SitePlan, TagPagesHoldTheirObjectsInTreeOrder) {
  Site site = site_fixture::small_site();
  SitePlan plan = plan_site(site.model);
  struct Case {
    std::string file;
    Lines objects;
  };
  const Case cases[] = {
      {"function.htm", {"io/foo:int open(const char* name)", "/calc:int add(int a, int b)",
                        "/calc:int sub(int a, int b)"}},
      {"define.htm", {"io/foo:#define MAX"}},
      // An unnamed object, a tagged comment, is on the page like any other.
      {"arith.htm", {"/calc:int add(int a, int b)", "/calc:int sub(int a, int b)",
                     "/calc:(Top note.)"}},
      {"func.htm", {"/calc:int sub(int a, int b)"}},
      // A tag that only joined the run's list has a page without objects.
      {"orphan.htm", {}},
  };
  for (const Case& c : cases) {
    const PlannedPage* page = page_named(plan, c.file);
    ASSERT_NE(page, nullptr) << c.file;
    EXPECT_EQ(objects_of(*page), c.objects) << c.file;
  }
  for (const PlannedPage& p : plan.pages) {
    if (p.kind != PageKind::kTag) {
      EXPECT_TRUE(p.objects.empty()) << p.file;
    }
  }
}

TEST(SitePlan, TreeOrderIsLibrariesThenModulesNotFilingOrder) {
  // Filed x, y, z; the tree holds library b (first met) before the
  // top-level library, and module b/n after b/m.
  Site site;
  site.document("b", "m", "int x", "X.", "t");
  site.document("", "m", "int y", "Y.", "t");
  site.document("b", "n", "int z", "Z.", "t");
  const SitePlan plan = plan_site(site.model);
  const PlannedPage* page = page_named(plan, "t.htm");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(objects_of(*page), (Lines{"b/m:int x", "b/n:int z", "/m:int y"}));
}

TEST(SitePlan, EmptyTreeHasTagIndexAndMainPageOnly) {
  RunModel empty;
  EXPECT_EQ(pages_of(plan_site(empty)),
            (Lines{"tag-index tags.htm name=tags", "main kivra.htm name=kivra"}));
}

TEST(SitePlan, ModuleWithOnlyUnnamedNodesHasNoPage) {
  Site site;
  site.comment("", "notes", "!About notes.", "module");
  site.comment("", "notes", "A remark.", "remark");
  site.comment("lib", "bare", "Nothing named.", "library");
  EXPECT_EQ(pages_of(plan_site(site.model)),
            (Lines{"tag-index tags.htm name=tags", "tag remark.htm name=remark",
                   "library lib.htm name=lib lib=lib", "main kivra.htm name=kivra"}));
}

TEST(SitePlan, PageWrittenTwiceReplacesTheEarlierOne) {
  Site site;
  site.document("", "tags", "int a", "A.", "function,kivra");
  site.document("io", "foo", "int b", "B.", "io_foo");
  site.document("", "io", "int c", "C.", "");
  site.document("io", "bar", "int d", "D.", "");
  SitePlan plan = plan_site(site.model);
  EXPECT_EQ(pages_of(plan),
            (Lines{
                "tag-index tags.htm name=tags",
                "tag function.htm name=function",
                "tag kivra.htm name=kivra",
                "tag io_foo.htm name=io_foo",
                "module tags.htm name=tags lib= mod=tags replaces=0",
                "module io.htm name=io lib= mod=io",
                "module io_foo.htm name=foo lib=io mod=foo subject=foo (library io) replaces=3",
                "module io_bar.htm name=bar lib=io mod=bar subject=bar (library io)",
                "library io.htm name=io lib=io replaces=5",
                "main kivra.htm name=kivra replaces=2",
            }));
  Lines warnings;
  for (const PlannedPage& p : plan.pages)
    if (p.replaces != kNoPage) warnings.push_back(clash_warning(p, plan.pages[p.replaces]));
  EXPECT_EQ(warnings,
            (Lines{
                "kivra: warning: tags.htm written twice: the module page of tags replaces the "
                "tag index page of tags",
                "kivra: warning: io_foo.htm written twice: the module page of foo (library io) "
                "replaces the tag page of io_foo",
                "kivra: warning: io.htm written twice: the library page of io replaces the "
                "module page of io",
                "kivra: warning: kivra.htm written twice: the main page of kivra replaces the "
                "tag page of kivra",
            }));
}

TEST(SitePlan, LaterPagesReplaceTheLatestEarlierPageOfTheSameName) {
  // A tag "tags" replaces the index; a tag "io" is replaced by the
  // top-level module io, which the library io replaces in turn; a tag
  // "kivra" is replaced by the main page.
  Site site;
  site.document("", "io", "int a", "A.", "function,tags,kivra");
  site.document("io", "foo", "int b", "B.", "function,io");
  SitePlan plan = plan_site(site.model);
  EXPECT_EQ(pages_of(plan),
            (Lines{
                "tag-index tags.htm name=tags",
                "tag function.htm name=function",
                "tag tags.htm name=tags replaces=0",
                "tag kivra.htm name=kivra",
                "tag io.htm name=io",
                "module io.htm name=io lib= mod=io replaces=4",
                "module io_foo.htm name=foo lib=io mod=foo subject=foo (library io)",
                "library io.htm name=io lib=io replaces=5",
                "main kivra.htm name=kivra replaces=3",
            }));
  EXPECT_EQ(clash_warning(plan.pages[2], plan.pages[0]),
            "kivra: warning: tags.htm written twice: the tag page of tags replaces the tag "
            "index page of tags");
}

TEST(SitePlan, TagsThatNameNoFileWarnBeforeTheNextPage) {
  const std::string longest(251, 'l');
  const std::string too_long(252, 'l');
  auto warning = [](const std::string& tag) {
    return " warn=kivra: tag '" + tag + "' names no page file: it gets no page";
  };
  struct Case {
    const char* what;
    std::string tags;
    bool named;  // the tags are those of a named object, else of a comment
    Lines pages;
  };
  const Case cases[] = {
      {"the warnings go before the next tag page; a name of 251 bytes has a page",
       "function,x/y,../up," + longest + "," + too_long + ",_top_/x,ok",
       true,
       {"tag-index tags.htm name=tags", "tag function.htm name=function",
        "tag " + longest + ".htm name=" + longest + warning("x/y") + warning("../up"),
        "tag ok.htm name=ok" + warning(too_long), "module calc.htm name=calc lib= mod=calc",
        "main kivra.htm name=kivra"}},
      {"after the last tag, before the first module page", "function,a/b", true,
       {"tag-index tags.htm name=tags", "tag function.htm name=function",
        "module calc.htm name=calc lib= mod=calc" + warning("a/b"), "main kivra.htm name=kivra"}},
      {"with no module page, before the main page", "a/b", false,
       {"tag-index tags.htm name=tags", "main kivra.htm name=kivra" + warning("a/b")}},
      {"tags that get no page by their name alone warn of nothing",
       "_top_/z,_top_" + too_long, false,
       {"tag-index tags.htm name=tags", "main kivra.htm name=kivra"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Site site;
    if (c.named)
      site.document("", "calc", "int f(int)", "F.", c.tags);
    else
      site.comment("", "calc", "F.", c.tags);
    EXPECT_EQ(pages_of(plan_site(site.model)), c.pages);
  }
}

TEST(SitePlan, UniquePagesNeverReplaceOneAnother) {
  // Module names that are paths, a module named like a tag, the index, the
  // main page or a library, and two whose "/" and "_" spellings meet.
  Site site;
  site.document("", "drivers/net/e1000_main", "int a", "A.", "function");
  site.document("", "function", "int b", "B.", "function");
  site.document("", "kivra", "int c", "C.", "function");
  site.document("", "tags", "int d", "D.", "function");
  site.document("io", "x/y", "int e", "E.", "function");
  site.document("", "io", "int f", "F.", "function");
  site.document("", "a/b_c", "int g", "G.", "function");
  site.document("", "a_b/c", "int h", "H.", "function");
  site.document("", std::string(300, 'n'), "int i", "I.", "function");
  PlanOptions unique;
  unique.unique_pages = true;
  const SitePlan plan = plan_site(site.model, unique);
  std::set<std::string> files;
  for (const PlannedPage& page : plan.pages) {
    EXPECT_EQ(page.replaces, kNoPage) << page.file;
    EXPECT_TRUE(files.insert(page.file).second) << page.file << " planned twice";
    EXPECT_EQ(page.file.find('/'), std::string::npos) << page.file;
    EXPECT_LE(page.file.size(), 255u) << page.file;
  }
  // The fixed pages and the library keep their names; the others are told
  // apart by a number, in writing order; every link names the page's file.
  EXPECT_EQ(pages_of(plan),
            (Lines{
                "tag-index tags.htm name=tags",
                "tag function.htm name=function",
                "module drivers_net_e1000_main.htm name=drivers/net/e1000_main lib= mod=drivers/net/e1000_main",
                "module function-2.htm name=function lib= mod=function",
                "module kivra-2.htm name=kivra lib= mod=kivra",
                "module tags-2.htm name=tags lib= mod=tags",
                "module io-2.htm name=io lib= mod=io",
                "module a_b_c.htm name=a/b_c lib= mod=a/b_c",
                "module a_b_c-2.htm name=a_b/c lib= mod=a_b/c",
                "module " + std::string(239, 'n') + ".htm name=" + std::string(300, 'n') + " lib= mod=" +
                    std::string(300, 'n'),
                "module io_x_y.htm name=x/y lib=io mod=x/y subject=x/y (library io)",
                "library io.htm name=io lib=io",
                "main kivra.htm name=kivra",
            }));
  const DocNode& io = *site.model.root.children.at(1);
  EXPECT_EQ(plan.library_file(io), "io.htm");
  EXPECT_EQ(plan.module_file(io, *io.children.at(0)), "io_x_y.htm");
  EXPECT_EQ(plan.tag_file("function"), "function.htm");
  // Without unique pages the same model plans today's names and clashes.
  const SitePlan plain = plan_site(site.model);
  size_t replaced = 0;
  for (const PlannedPage& page : plain.pages) replaced += page.replaces != kNoPage;
  EXPECT_EQ(replaced, 4u);  // function, kivra, tags and io
}

}  // namespace
