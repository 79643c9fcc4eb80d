// The example's pages in the modern theme as a reader gets them: every
// page checked by the Nu HTML Checker, the main page, a module page and
// the search page loaded in headless Chromium, light and dark rendered
// (a screenshot of each in the test's output directory), and axe-core run
// inside Chromium over every page in both colour schemes.
//
// The checker and axe-core come from the npm registry at pinned versions,
// installed by scripts/test-tools.sh into the build tree (the ctest fixture
// ModernTools.Install runs it); Java and Chromium come from Debian through
// scripts/deps.sh.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;

const fs::path kTools = KIVRA_TEST_TOOLS;
const fs::path kVnu = kTools / "node_modules/vnu-jar/build/dist/vnu.jar";
const fs::path kAxe = kTools / "node_modules/axe-core/axe.min.js";
const fs::path kOutput = KIVRA_TEST_OUTPUT;

// The pages of the example tree in the modern theme, written once for all
// the tests the way scripts/example.sh writes them, with the footer time
// fixed.
class ModernPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new e2e::TempDir;
    fs::create_symlink(fs::path(KIVRA_SOURCE_DIR) / "examples", *dir_ / "examples");
    fs::create_directory(*dir_ / "pages");
    run_ = new e2e::Result(e2e::run_kivra({"--theme", "modern", "../examples"}, *dir_ / "pages",
                                          e2e::with_env({"SOURCE_DATE_EPOCH=1141549623"})));
    fs::create_directories(kOutput);
  }
  static void TearDownTestSuite() {
    delete run_;
    delete dir_;
  }
  void SetUp() override { ASSERT_EQ(run_->status, 0) << run_->err; }

  static std::string pages() { return *dir_ / "pages"; }
  // Every page, by its path below the output directory.
  static std::vector<std::string> page_names() {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(pages()))
      if (e.path().extension() == ".htm") names.push_back(fs::relative(e.path(), pages()));
    std::sort(names.begin(), names.end());
    return names;
  }

  static e2e::TempDir* dir_;
  static e2e::Result* run_;
};
e2e::TempDir* ModernPages::dir_ = nullptr;
e2e::Result* ModernPages::run_ = nullptr;

// Chromium on this machine, or the reason the test can't load a page.
std::string chromium_or_skip_reason(std::string* reason) {
  std::string chromium = e2e::find_on_path("chromium");
  if (chromium.empty())
    *reason = "no chromium on PATH: Debian's chromium could not be installed on this machine, "
              "so no page was loaded in a browser";
  return chromium;
}

// Runs headless Chromium on `url` with `args` before it; `dark` asks for
// the dark colour scheme.
e2e::Result chromium_run(const std::string& chromium, std::vector<std::string> args, bool dark,
                         const std::string& url) {
  e2e::TempDir profile;
  std::vector<std::string> all = {
      "HOME=" + profile.path(), "timeout", "60", chromium, "--headless", "--disable-gpu",
      "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile / "data",
      // Time for the scripts of the page (the search, axe) to finish.
      "--virtual-time-budget=15000"};
  // Chromium refuses to run as root with its sandbox.
  if (getuid() == 0) all.push_back("--no-sandbox");
  if (dark) all.push_back("--force-dark-mode");
  all.insert(all.end(), args.begin(), args.end());
  all.push_back(url);
  return e2e::run("/usr/bin/env", all, profile.path());
}

// The text between `open` and `close` in `text`, or npos-marked empty.
bool between(const std::string& text, const std::string& open, const std::string& close,
             std::string* found) {
  size_t at = text.find(open);
  if (at == std::string::npos) return false;
  at += open.size();
  size_t end = text.find(close, at);
  if (end == std::string::npos) return false;
  *found = text.substr(at, end - at);
  return true;
}

TEST_F(ModernPages, EveryPageAndTheStylesheetPassTheNuHtmlChecker) {
  ASSERT_TRUE(fs::exists(kVnu)) << kVnu << " is missing: bash scripts/test-tools.sh "
                                << kTools << " installs it (ctest runs it first)";
  const std::string java = e2e::find_on_path("java");
  ASSERT_FALSE(java.empty()) << "no java on PATH: bash scripts/deps.sh test installs default-jre-headless";
  std::vector<std::string> args = {"-jar", kVnu, "--also-check-css", "--errors-only", "--exit-zero-always"};
  const std::vector<std::string> names = page_names();
  ASSERT_GE(names.size(), 15u);
  args.insert(args.end(), names.begin(), names.end());
  args.push_back("_kivra/kivra.css");
  e2e::Result check = e2e::run(java, args, pages());
  ASSERT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.err + check.out, "") << "the checker found errors";
}

struct BrowserCase {
  const char* url;  // below the output directory
  // Pieces of the document, in the order in which it must hold them.
  std::vector<std::string> in_order;
};

TEST_F(ModernPages, ChromiumShowsTheHeadingsAndLinksOfTheMainAndAModulePage) {
  std::string reason;
  const std::string chromium = chromium_or_skip_reason(&reason);
  if (chromium.empty()) GTEST_SKIP() << reason;
  const BrowserCase cases[] = {
      {"kivra.htm",
       {"<title>examples</title>", "<a class=\"project\" href=\"kivra.htm\">examples</a>",
        "<a href=\"tags.htm\">Tags</a>", "<a href=\"_kivra/az.htm\">A\xe2\x80\x93Z index</a>",
        "<a href=\"_kivra/search.htm\">Search</a>", "<h1>examples</h1>",
        "<p class=\"summary\">The KIVRA example tree.</p>", "<h2>Libraries</h2>",
        "<a href=\"geom.htm\">geom</a>", "<h2>Tags</h2>", "<a href=\"function.htm\">function</a>",
        "<a href=\"arith.htm\">arith</a>", "<h2>Modules</h2>", "<a href=\"calc.htm\">calc</a>",
        "<a href=\"geom_shape.htm\">shape</a>", "<h2>Documented objects</h2>",
        "<a href=\"calc.htm#calc_mul\"><code>calc_mul</code></a>", "Generated by"}},
      {"geom_shape.htm",
       {"<title>shape \xe2\x80\x94 examples</title>", "<h1>shape</h1>",
        "Part of the <a href=\"geom.htm\">geom</a> library.",
        "<li class=\"entry\" id=\"shape_triangle\">", "<code>shape_triangle</code>",
        "<a class=\"permalink\" href=\"#shape_triangle\"",
        "<pre class=\"decl\"><code>Shape* shape_triangle(Point a, Point b, Point c)</code></pre>",
        "<a href=\"../examples/geom/shape.h\">../examples/geom/shape.h</a>",
        "<a href=\"shapes.htm\">shapes</a>", "Generated by"}},
  };
  for (const BrowserCase& c : cases) {
    const e2e::Result dom =
        chromium_run(chromium, {"--dump-dom"}, false, "file://" + pages() + "/" + c.url);
    ASSERT_EQ(dom.status, 0) << "chromium failed on " << c.url << ":\n" << dom.err;
    size_t at = 0;
    for (const std::string& piece : c.in_order) {
      size_t found = dom.out.find(piece, at);
      EXPECT_NE(found, std::string::npos) << c.url << ": the document lacks, after what came before, "
                                          << piece << "\nThe document:\n" << dom.out;
      if (found == std::string::npos) break;
      at = found + piece.size();
    }
  }
}

// The results that the search page lists for `query`: each result's link
// target, in order.
std::vector<std::string> search_results(const std::string& chromium, const std::string& pages,
                                        const std::string& query, std::string* dom_text) {
  const e2e::Result dom = chromium_run(chromium, {"--dump-dom"}, false,
                                       "file://" + pages + "/_kivra/search.htm?q=" + query);
  *dom_text = dom.out + dom.err;
  std::string list;
  std::vector<std::string> hrefs;
  if (!between(dom.out, "id=\"kivra-results\"", "</ol>", &list)) return hrefs;
  const std::string open = "<a href=\"";
  for (size_t at = list.find(open); at != std::string::npos; at = list.find(open, at)) {
    at += open.size();
    hrefs.push_back(list.substr(at, list.find('"', at) - at));
  }
  return hrefs;
}

TEST_F(ModernPages, SearchPutsTheNamedObjectFirst) {
  std::string reason;
  const std::string chromium = chromium_or_skip_reason(&reason);
  if (chromium.empty()) GTEST_SKIP() << reason;
  struct Case {
    const char* query;
    const char* first;  // the first result's link
  } cases[] = {
      {"calc_mul", "../calc.htm#calc_mul"},
      // The exact name before the longer name that starts with it.
      {"CALC_MAX", "../calc.htm#CALC_MAX"},
      {"calc_max", "../calc.htm#CALC_MAX"},
      {"shape_area", "../geom_shape.htm#shape_area"},
      {"Point", "../geom_geom.htm#Point"},
      {"Shape", "../geom_shape.htm#Shape"},
  };
  for (const Case& c : cases) {
    std::string dom;
    const std::vector<std::string> hrefs = search_results(chromium, pages(), c.query, &dom);
    ASSERT_FALSE(hrefs.empty()) << "no results for " << c.query << ":\n" << dom;
    EXPECT_EQ(hrefs.front(), c.first) << c.query;
  }
}

TEST_F(ModernPages, SearchListsTheNamesThatStartWithOrHoldTheText) {
  std::string reason;
  const std::string chromium = chromium_or_skip_reason(&reason);
  if (chromium.empty()) GTEST_SKIP() << reason;
  struct Case {
    const char* query;
    std::vector<std::string> hrefs;
  } cases[] = {
      // Names that start with the text, shorter first, before the one
      // that only holds it.
      {"shape", {"../geom_shape.htm#Shape", "../geom_shape.htm#shape_area",
                 "../geom_shape.htm#shape_triangle"}},
      // Those that match in case first.
      {"calc_", {"../calc.htm#calc_add", "../calc.htm#calc_mul", "../calc.htm#calc_calls",
                 "../calc.htm#CALC_MAX", "../calc.htm#CALC_MAXOF"}},
      {"distance", {"../geom_geom.htm#geom_distance"}},
      {"nothing_like_this", {}},
  };
  for (const Case& c : cases) {
    std::string dom;
    EXPECT_EQ(search_results(chromium, pages(), c.query, &dom), c.hrefs) << c.query << "\n" << dom;
  }
}

// The page `name` with axe-core and a few measurements run after it has
// loaded: a copy beside it, so that its relative links still lead where
// they did. Returns the copy's path.
std::string instrumented_copy(const std::string& pages, const std::string& name) {
  std::string text = e2e::read_file(pages + "/" + name);
  const std::string runner =
      "<script src=\"file://" + kAxe.string() + "\"></script>\n<script>\n"
      "window.addEventListener('load', function () {\n"
      "  function report(text) {\n"
      "    var out = document.createElement('pre');\n"
      "    out.id = 'kivra-check';\n"
      "    out.textContent = text;\n"
      "    document.body.appendChild(out);\n"
      "  }\n"
      "  axe.run(document, {resultTypes: ['violations']}).then(function (r) {\n"
      "    var found = r.violations.map(function (v) {\n"
      "      return v.id + ' (' + v.impact + '): ' + v.help + ' at ' +\n"
      "        v.nodes.map(function (n) { return n.target.join(' '); }).join(', ');\n"
      "    });\n"
      "    var bg = getComputedStyle(document.body).backgroundColor;\n"
      "    document.body.style.width = '360px';\n"
      "    var wide = document.body.scrollWidth;\n"
      "    report('AXE[' + found.join('\\n') + ']AXE BG[' + bg + ']BG WIDTH[' + wide + ']WIDTH');\n"
      "  }, function (e) { report('AXE[axe failed: ' + e + ']AXE'); });\n"
      "});\n</script>\n";
  size_t end = text.rfind("</body>");
  text.insert(end == std::string::npos ? text.size() : end, runner);
  const std::string copy = name.substr(0, name.size() - 4) + ".check.htm";
  e2e::write_tree(pages, {{copy, text}});
  return pages + "/" + copy;
}

TEST_F(ModernPages, AxeFindsNoViolationInLightOrDarkAndNothingIsWiderThan360Pixels) {
  std::string reason;
  const std::string chromium = chromium_or_skip_reason(&reason);
  if (chromium.empty()) GTEST_SKIP() << reason;
  ASSERT_TRUE(fs::exists(kAxe)) << kAxe << " is missing: bash scripts/test-tools.sh " << kTools
                                << " installs it (ctest runs it first)";
  std::vector<std::string> copies;
  for (const std::string& name : page_names()) copies.push_back(instrumented_copy(pages(), name));
  for (const std::string& copy : copies) {
    std::string light_bg;
    for (bool dark : {false, true}) {
      const std::string scheme = dark ? "dark" : "light";
      SCOPED_TRACE(copy + " in " + scheme);
      const e2e::Result dom = chromium_run(chromium, {"--dump-dom"}, dark, "file://" + copy);
      ASSERT_EQ(dom.status, 0) << dom.err;
      std::string report, violations, bg, width;
      ASSERT_TRUE(between(dom.out, "<pre id=\"kivra-check\">", "</pre>", &report))
          << "the checks did not report:\n" << dom.out;
      ASSERT_TRUE(between(report, "AXE[", "]AXE", &violations)) << report;
      EXPECT_EQ(violations, "") << "axe-core reports violations";
      ASSERT_TRUE(between(report, "BG[", "]BG", &bg)) << report;
      ASSERT_TRUE(between(report, "WIDTH[", "]WIDTH", &width)) << report;
      EXPECT_LE(std::stoi(width), 360) << "the page is wider than 360 px";
      if (!dark) light_bg = bg;
      if (dark) {
        EXPECT_NE(bg, light_bg) << "the dark scheme has the light background " << bg;
      }
    }
  }
  for (const std::string& copy : copies) fs::remove(copy);
}

TEST_F(ModernPages, LightAndDarkBothRender) {
  std::string reason;
  const std::string chromium = chromium_or_skip_reason(&reason);
  if (chromium.empty()) GTEST_SKIP() << reason;
  std::string shots[2];
  for (bool dark : {false, true}) {
    const fs::path shot = kOutput / (dark ? "calc-dark.png" : "calc-light.png");
    fs::remove(shot);
    const e2e::Result r = chromium_run(chromium, {"--window-size=360,900", "--screenshot=" + shot.string()},
                                       dark, "file://" + pages() + "/calc.htm");
    ASSERT_EQ(r.status, 0) << r.err;
    shots[dark] = e2e::read_file(shot);
    ASSERT_GT(shots[dark].size(), 1000u) << shot << " is missing or empty";
    EXPECT_EQ(shots[dark].substr(1, 3), "PNG") << shot;
  }
  EXPECT_NE(shots[0], shots[1]) << "the light and dark screenshots are the same";
  std::printf("screenshots: %s and %s\n", (kOutput / "calc-light.png").c_str(),
              (kOutput / "calc-dark.png").c_str());
}

}  // namespace
