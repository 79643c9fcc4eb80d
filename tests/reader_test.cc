// The example tree's pages as a reader gets them: every page parsed by an
// HTML 4.01 Strict parser (onsgmls with the DTD of w3c-sgml-lib), every
// relative link followed to a page, an anchor or a source file, and the main
// page and a module page loaded in headless Chromium.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "e2e.h"
#include "example_tree.h"

namespace {

namespace fs = std::filesystem;

// The SGML catalog of w3c-sgml-lib: it maps the public identifier of the
// pages' document type to the HTML 4.01 Strict DTD on this machine, so the
// parser needs no network, and names the SGML declaration of HTML 4.
const char kCatalog[] = "/usr/share/xml/w3c-sgml-lib/schema/dtd/sgml.soc";

using e2e::find_on_path;

// The values of every attribute `attribute`="..." in `html`, in order. The
// pages never escape a quote, so a value runs to the next double quote.
std::vector<std::string> attribute_values(const std::string& html, const std::string& attribute) {
  std::vector<std::string> values;
  const std::string open = attribute + "=\"";
  for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
    at += open.size();
    size_t end = html.find('"', at);
    if (end == std::string::npos) break;
    values.push_back(html.substr(at, end - at));
    at = end + 1;
  }
  return values;
}

// `href` as a browser reads it: without the blanks and control characters
// around it and without any tab or newline inside it. The module links of a
// library page begin with a newline, and lead to the module page all the same.
std::string url_of(const std::string& href) {
  size_t first = 0, last = href.size();
  while (first < last && static_cast<unsigned char>(href[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(href[last - 1]) <= ' ') --last;
  std::string url;
  for (char c : href.substr(first, last - first))
    if (c != '\t' && c != '\n' && c != '\r') url += c;
  return url;
}

// The pages of the example tree, written the way scripts/example.sh writes
// them: into a directory beside the tree, which is named by a relative path,
// so the source links lead from the pages to the example files. The tree is
// a copy whose listings come in a known order, which the order of modules
// and objects on the pages follows.
class ExamplePages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (dir_.path().empty()) GTEST_SKIP() << "no directory can be made in /dev/shm";
    if (std::string why = example_tree::copy_in_order(fs::path(KIVRA_SOURCE_DIR) / "examples",
                                                      dir_.path() + "/examples",
                                                      example_tree::kKivraExample);
        !why.empty())
      GTEST_SKIP() << "the example tree can't be laid out in a known listing order: " << why;
    fs::create_directory(pages_);
    e2e::Result run = e2e::run_kivra({"../examples"}, pages_);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto& e : fs::directory_iterator(pages_)) names_.push_back(e.path().filename());
    std::sort(names_.begin(), names_.end());
    ASSERT_FALSE(names_.empty());
  }

  example_tree::ShmDir dir_;
  const std::string pages_ = dir_.path() + "/pages";
  std::vector<std::string> names_;
};

// Pages that are not valid HTML 4.01 Strict because the design makes them so,
// with the one error the parser must report for them.
struct KnownInvalid {
  const char* page;
  const char* error;
  const char* reason;
};
const KnownInvalid kKnownInvalid[] = {
    {"arith.htm", "end tag for \"UL\" which is not finished",
     "the one object tagged arith also carries _top_, so it heads the page and leaves its "
     "list empty: a tag page always writes its list, and <ul></ul> must hold an item"},
};

TEST_F(ExamplePages, EveryPageParsesAsHtml401Strict) {
  const std::string onsgmls = find_on_path("onsgmls");
  ASSERT_FALSE(onsgmls.empty()) << "onsgmls is missing: bash scripts/deps.sh test installs opensp";
  ASSERT_TRUE(fs::exists(kCatalog))
      << kCatalog << " is missing: bash scripts/deps.sh test installs w3c-sgml-lib";
  std::map<std::string, const KnownInvalid*> known;
  for (const KnownInvalid& k : kKnownInvalid) known[k.page] = &k;

  for (const std::string& name : names_) {
    e2e::Result parse = e2e::run(onsgmls, {"-s", "-c", kCatalog, name}, pages_);
    auto k = known.find(name);
    if (k == known.end()) {
      EXPECT_EQ(parse.status, 0) << name << " is not valid HTML 4.01 Strict:\n" << parse.err;
      EXPECT_EQ(parse.err, "") << name;
      continue;
    }
    EXPECT_NE(parse.status, 0) << name << " is valid now; drop it from kKnownInvalid";
    for (const std::string& line : e2e::lines_of(parse.err))
      EXPECT_NE(line.find(k->second->error), std::string::npos)
          << name << " has another error than the one its design forces ("
          << k->second->reason << "):\n" << line;
    known.erase(k);
  }
  for (const auto& [page, k] : known)
    ADD_FAILURE() << "kKnownInvalid names " << page << ", which the example no longer writes";
}

// Relative links that the design leaves dangling, by their target.
struct KnownDangling {
  const char* href;
  const char* reason;
};
const KnownDangling kKnownDangling[] = {
    {".htm",
     "the back-reference of an object outside every library links to the page of the "
     "library with the empty name, which is never written"},
};

TEST_F(ExamplePages, EveryRelativeLinkLeadsToAPageAnAnchorOrASourceFile) {
  std::map<std::string, std::set<std::string>> anchors;  // page -> its anchor names
  std::map<std::string, std::string> texts;
  for (const std::string& name : names_) {
    texts[name] = e2e::read_file(pages_ + "/" + name);
    for (const std::string& anchor : attribute_values(texts[name], "name"))
      anchors[name].insert(anchor);
  }
  std::map<std::string, const KnownDangling*> dangling;
  for (const KnownDangling& d : kKnownDangling) dangling[d.href] = &d;
  std::set<std::string> seen_dangling;
  size_t followed = 0;

  for (const std::string& name : names_) {
    for (const std::string& href : attribute_values(texts[name], "href")) {
      const std::string url = url_of(href);
      // An absolute address (the home page in the footer) leaves the web.
      if (url.find("://") != std::string::npos) continue;
      if (dangling.count(url)) {
        seen_dangling.insert(url);
        continue;
      }
      ++followed;
      const size_t hash = url.find('#');
      const std::string target = url.substr(0, hash);
      const std::string page = target.empty() ? name : target;
      const fs::path file = fs::path(pages_) / page;
      if (!fs::is_regular_file(file)) {
        ADD_FAILURE() << name << " links to " << href << ", which is neither a page nor a file";
        continue;
      }
      if (hash == std::string::npos) continue;
      const std::string fragment = url.substr(hash + 1);
      EXPECT_TRUE(anchors.count(page) && anchors[page].count(fragment))
          << name << " links to " << href << ", but " << page << " has no anchor " << fragment;
    }
  }
  EXPECT_GT(followed, 0u);
  for (const KnownDangling& d : kKnownDangling)
    EXPECT_TRUE(seen_dangling.count(d.href))
        << "kKnownDangling names " << d.href << ", which no page links to any more";
}

// What headless Chromium makes of one page: its document, serialised.
e2e::Result dump_dom(const std::string& chromium, const std::string& page) {
  e2e::TempDir profile;
  std::vector<std::string> args = {
      "HOME=" + profile.path(), "timeout", "60", chromium, "--headless", "--disable-gpu",
      "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile / "data"};
  // Chromium refuses to run as root with its sandbox.
  if (getuid() == 0) args.push_back("--no-sandbox");
  args.push_back("--dump-dom");
  args.push_back("file://" + page);
  return e2e::run("/usr/bin/env", args, profile.path());
}

struct BrowserCase {
  const char* page;
  // Pieces of the document, in the order in which it must hold them.
  std::vector<std::string> in_order;
};

TEST_F(ExamplePages, ChromiumShowsTheHeadingsAndLinksOfTheMainAndAModulePage) {
  const std::string chromium = find_on_path("chromium");
  if (chromium.empty())
    GTEST_SKIP() << "no chromium on PATH: Debian's chromium could not be installed on this "
                    "machine, so no page was loaded in a browser";
  const BrowserCase cases[] = {
      {"kivra.htm",
       {"<title>kivra</title>", "<p><b>The KIVRA example tree.</b></p>",
        "<h2>libraries:</h2>", "<a href=\"geom.htm\">geom</a>", "<h2>tags:</h2>",
        "<a href=\"function.htm\">function</a>", "<a href=\"arith.htm\">arith</a>",
        "<h2>modules:</h2>", "<a href=\"calc.htm\">calc</a>",
        "<a href=\"geom_shape.htm\">shape</a>", "<h2>documented objects:</h2>",
        "<a href=\"calc.htm#int calc_mul(int a, int b)\">int calc_mul(int a, int b)</a>",
        "</ul><p>Generated by <a href=\"https://kivra-docs.org/\">KIVRA</a>"}},
      {"geom_shape.htm",
       {"<title>shape</title>", "<a href=\"kivra.htm\">mainpage</a>",
        "<a href=\"tags.htm\">tags</a>", "<h1><a name=\"shape\">module: shape</a></h1>",
        "Part of the <a href=\"geom.htm\">geom</a> library.",
        "<a name=\"Shape* shape_triangle(Point a, Point b, Point c)\"><code>"
        "Shape* shape_triangle(Point a, Point b, Point c)</code></a>",
        "<a href=\"../examples/geom/shape.c\">../examples/geom/shape.c</a>",
        "</ul><p>Generated by"}},
  };
  for (const BrowserCase& c : cases) {
    const e2e::Result dom = dump_dom(chromium, pages_ + "/" + c.page);
    ASSERT_EQ(dom.status, 0) << "chromium failed on " << c.page << ":\n" << dom.err;
    size_t at = 0;
    for (const std::string& piece : c.in_order) {
      size_t found = dom.out.find(piece, at);
      EXPECT_NE(found, std::string::npos)
          << c.page << ": the document lacks, after what came before, " << piece
          << "\nThe document:\n" << dom.out;
      if (found == std::string::npos) break;
      at = found + piece.size();
    }
  }
}

}  // namespace
