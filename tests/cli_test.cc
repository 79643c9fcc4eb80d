// Tests of the command line through the built binary: every option and
// operand form, every error, and what is (not) written for each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e.h"
#include "page_expect.h"
#include "product.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs the built program in temporary directories and compares its exit status, its output streams
// and the files it leaves. The usual path is to write a small source tree, run the binary from a
// chosen directory and then inspect the result. An old page planted beforehand tells a run that
// must not write from one that does. The theme tests at the end gather everything a run produced
// into one value, so that whole runs can be compared with each other.
const char* const kEarlier = "a page of an earlier run\n";

// A tree with one documented module below src/, and a page of an earlier
// run in the directory, to see whether anything is written or replaced.
void write_fixture(const e2e::TempDir& dir) {
  // Later cases rely on these names: notes.txt serves as an operand that is no directory, and
  // kivra.htm is a page that a successful run writes, so an unwanted write would replace its text.
  e2e::write_tree(dir.path(), {{"src/io.h", "/** !Opens a file. */\nint io_open(void);\n"},
                               {"notes.txt", "a file, not a directory\n"},
                               {"kivra.htm", kEarlier}});
}

// The names below `dir`, directories with a trailing "/".
std::vector<std::string> entries_below(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    names.push_back(fs::relative(e.path(), dir).string() + (e.is_directory() ? "/" : ""));
  // Directory iteration has no specified order; sorting lets two listings be compared with ==.
  std::sort(names.begin(), names.end());
  return names;
}

// One command line and what it must give. Rows with status 2 end with the usage hint, rows with
// status 1 do not.
struct ErrorCase {
  std::vector<std::string> args;
  int status;
  std::string err;  // all of standard error
};

TEST(CommandLine, ErrorsWriteNothing) {
  const std::string usage = "Try 'kivra --help'.\n";
  // The operand of 4094 characters is one past the limit of 4093 in its message. The row with -qx
  // shows that a bad letter is reported by itself even when it follows a valid one in the same
  // argument.
  const ErrorCase cases[] = {
      {{"-x"}, 2, "kivra: invalid option -- 'x'\n" + usage},
      {{"-qx", "src"}, 2, "kivra: invalid option -- 'x'\n" + usage},
      {{"--bogus"}, 2, "kivra: unrecognized option '--bogus'\n" + usage},
      {{"--help=yes"}, 2, "kivra: option '--help' doesn't allow an argument\n" + usage},
      {{"-o"}, 2, "kivra: option requires an argument -- 'o'\n" + usage},
      {{"src", "--output"}, 2, "kivra: option '--output' requires an argument\n" + usage},
      {{"-j", "0"}, 2, "kivra: invalid number of jobs: '0' (1 to 1024)\n" + usage},
      {{"--jobs=many"}, 2, "kivra: invalid number of jobs: 'many' (1 to 1024)\n" + usage},
      {{"-j", "-3"}, 2, "kivra: invalid number of jobs: '-3' (1 to 1024)\n" + usage},
      {{"-j2000"}, 2, "kivra: invalid number of jobs: '2000' (1 to 1024)\n" + usage},
      {{"src", "other"}, 2, "kivra: extra operand 'other'\n" + usage},
      {{"--theme", "fancy", "src"}, 2, "kivra: unknown theme 'fancy' (classic or modern)\n" + usage},
      {{"-t", "", "src"}, 2, "kivra: unknown theme '' (classic or modern)\n" + usage},
      {{"-tModern", "src"}, 2, "kivra: unknown theme 'Modern' (classic or modern)\n" + usage},
      {{"src", "--theme"}, 2, "kivra: option '--theme' requires an argument\n" + usage},
      {{"src", "--title"}, 2, "kivra: option '--title' requires an argument\n" + usage},
      {{"missing"}, 1, "kivra: missing: No such file or directory\n"},
      {{"notes.txt"}, 1, "kivra: notes.txt: Not a directory\n"},
      {{"notes.txt/sub"}, 1, "kivra: notes.txt/sub: Not a directory\n"},
      {{"/nonexistent-kivra-dir"}, 1, "kivra: /nonexistent-kivra-dir: No such file or directory\n"},
      {{std::string(4094, 'd')}, 1,
       "kivra: directory argument too long: at most 4093 characters\n"},
      {{"-o", "notes.txt", "src"}, 1, "kivra: notes.txt: Not a directory\n"},
      {{"-o", "notes.txt/sub", "src"}, 1, "kivra: notes.txt/sub: Not a directory\n"},
      {{"--output=", "src"}, 1, "kivra: : No such file or directory\n"},
  };
  for (const ErrorCase& c : cases) {
    // Cut to 80 characters so that the 4094-character operand does not flood a failure message.
    SCOPED_TRACE(testing::PrintToString(c.args).substr(0, 80));
    e2e::TempDir dir;
    write_fixture(dir);
    const std::vector<std::string> before = entries_below(dir.path());
    e2e::Result r = e2e::run_kivra(c.args, dir.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    // The listing holds names only, so it shows files added or removed; the next check reads the
    // old page to notice one overwritten in place.
    EXPECT_EQ(entries_below(dir.path()), before);
    EXPECT_EQ(e2e::read_file(dir / "kivra.htm"), kEarlier);
  }
}

TEST(CommandLine, InvalidSourceDateEpochWritesNothing) {
  // Covers an empty value, a word, digits followed by a letter, a negative number, a leading
  // blank, which the strtol family would skip, and twenty digits, which exceed 64 bits.
  for (const char* value : {"", "soon", "12a", "-5", " 12", "99999999999999999999"}) {
    SCOPED_TRACE(value);
    e2e::TempDir dir;
    write_fixture(dir);
    e2e::Result r =
        e2e::run_kivra({"src"}, dir.path(), e2e::with_env({"SOURCE_DATE_EPOCH=" + std::string(value)}));
    // A bad environment value gives status 1 without the usage hint, unlike a bad option, which
    // gives 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kivra: SOURCE_DATE_EPOCH: not a count of seconds since 1970: '" +
                         std::string(value) + "'\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(e2e::read_file(dir / "kivra.htm"), kEarlier);
  }
}

TEST(CommandLine, HelpAndVersion) {
  // The first element spells out its type because the bare braces after it cannot have theirs
  // deduced. The list also covers a shortened long option and an option placed after the operand.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-h"}, {"--help"}, {"--he"}, {"src", "--help"}}) {
    e2e::TempDir dir;
    write_fixture(dir);
    e2e::Result r = e2e::run_kivra(args, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(r.out, StartsWith("Usage: kivra [OPTION]... [DIRECTORY]\n"));
    for (const char* option : {"-o, --output=DIR", "-q, --quiet", "-j, --jobs=N", "-h, --help",
                               "-t, --theme=NAME", "--title=TEXT", "--version", "SOURCE_DATE_EPOCH", "Exit status", "kivra(1)"})
      EXPECT_THAT(r.out, HasSubstr(option));
    EXPECT_EQ(e2e::read_file(dir / "kivra.htm"), kEarlier);
  }
  e2e::TempDir dir;
  write_fixture(dir);
  e2e::Result r = e2e::run_kivra({"--version"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "kivra 2.6\nCopyright (C) 2026 the KIVRA developers\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(e2e::read_file(dir / "kivra.htm"), kEarlier);
}

// The source link of the object on page `page`: where its href leads.
std::string link_target(const std::string& page) {
  // The parenthesis before the anchor is part of the search, so links without it are passed over.
  // A page with no such link gives an empty string.
  size_t at = page.find("(<a href=\"");
  if (at == std::string::npos) return "";
  // Ten is the length of the text searched for, so the position moves to the first character of
  // the target, which runs up to the closing quote.
  at += 10;
  return page.substr(at, page.find('"', at) - at);
}

TEST(CommandLine, OutputDirectoryAndSourceLinks) {
  struct Case {
    std::string output;  // relative to the run's directory, or absolute
    std::string operand;
  };
  // Apart from the parent directory, none of these output directories exists before the run, so
  // the program has to create them, including the nested one.
  const Case cases[] = {
      {"pages", "src"},
      {"deep/er/pages", "src"},
      {"..", "src"},
      {"@ABS@/out", "src"},
      {"pages", "@ABS@/src"},
  };
  for (const Case& c : cases) {
    e2e::TempDir dir;
    e2e::write_tree(dir.path(), {{"work/src/io.h", "/** !Opens a file. */\nint io_open(void);\n"},
                                 {"work/src/io.c", "/** Reads. */\nint io_read(void);\n"}});
    auto absolute = [&](std::string s) {
      // The temporary path is not known when the table is written, so a five-character marker
      // stands for it: "@ABS@/out" becomes the work directory followed by "/out".
      if (s.starts_with("@ABS@")) s = dir.path() + "/work" + s.substr(5);
      return s;
    };
    const std::string output = absolute(c.output), operand = absolute(c.operand);
    SCOPED_TRACE(output + " " + operand);
    // Starting one level down keeps the output directory ".." inside the temporary directory.
    const std::string cwd = dir / "work";
    e2e::Result r = e2e::run_kivra({"-o", output, operand}, cwd);
    ASSERT_EQ(r.status, 0) << r.err;
    // The progress lines show the paths as given.
    EXPECT_THAT(r.err, HasSubstr("file: " + std::string(operand) + "/io.h\n"));
    // A relative output path is resolved against the directory the program ran in, not that of the
    // test process.
    const fs::path pages = output.starts_with('/') ? fs::path(output) : fs::path(cwd) / output;
    const std::string module_page = e2e::read_file((pages / "io.htm").string());
    ASSERT_FALSE(module_page.empty());
    const std::string target = link_target(module_page);
    // The operand alone decides the form of the link: an absolute one gives an absolute link even
    // with a relative output directory. A relative link is resolved from the page, so from
    // work/pages a target such as ../src/io.h reaches work/src/io.h.
    if (operand.starts_with('/')) {
      EXPECT_EQ(target, operand + "/io.h");
    } else {
      EXPECT_FALSE(target.starts_with('/')) << target;
    }
    // The link leads from the page to the source file.
    EXPECT_TRUE(fs::exists(target.starts_with('/') ? fs::path(target) : pages / target)) << target;
    // Nothing else was written where the run started.
    if (c.output != "..") {
      EXPECT_FALSE(fs::exists(fs::path(cwd) / "kivra.htm"));
    }
  }
}

TEST(CommandLine, QuietKeepsWarningsAndErrors) {
  e2e::TempDir dir;
  // The tag a/b contains a slash and so cannot be a file name; this draws the warning that -q must
  // let through.
  e2e::write_tree(dir.path(),
                  {{"src/rec.h", "/** !A record. */\ntypedef struct {\n  /**a/b the a */\n  int a;\n} rec;\n"}});
  e2e::Result r = e2e::run_kivra({"-q", "src"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");  // the banner is progress too
  EXPECT_EQ(r.err, "kivra: tag 'a/b' names no page file: it gets no page\n");
  EXPECT_TRUE(fs::exists(dir / "rec.htm"));
  // The trailing slash makes bad.h a directory, a header by its name that cannot be read as one.
  e2e::write_tree(dir.path(), {{"src/bad.h/", ""}});
  r = e2e::run_kivra({"--quiet", "src"}, dir.path());
  EXPECT_EQ(r.status, 1);
  // The pattern must match all of standard error, so the run has to stop before the warning about
  // a/b, whose source is still in the tree.
  EXPECT_THAT(r.err, testing::MatchesRegex("Assertion failed at kivra line [0-9]+: yyin\n"));
}

TEST(CommandLine, JsonGoesToItsFileOrInsteadOfTheBanner) {
  e2e::TempDir dir;
  // Enough objects that the document goes out in several writes.
  std::string many;
  for (int i = 0; i < 2000; ++i)
    many += "/** !Does thing " + std::to_string(i) + ". */\nint thing_" + std::to_string(i) + "(void);\n";
  e2e::write_tree(dir.path(), {{"src/io.h", "/** !Opens. */\nint io_open(void);\n"}, {"src/many.h", many}});
  e2e::Result r = e2e::run_kivra({"-q", "--json", "model.json", "src"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string model = e2e::read_file(dir / "model.json");
  EXPECT_THAT(model, HasSubstr("\"name\":\"int io_open(void)\""));
  EXPECT_THAT(model, HasSubstr("\"file\":\"src/io.h\",\"line\":1"));
  // Guards the purpose of the 2000 objects: the document has to exceed 262144 bytes, or about 131
  // bytes per object. If the output format shrinks, raise the count.
  ASSERT_GT(model.size(), size_t(256) << 10);
  EXPECT_THAT(model, HasSubstr("\"name\":\"int thing_1999(void)\""));
  // The closing brackets show that the last part of the long document was written too.
  EXPECT_TRUE(model.ends_with("]}\n"));
  // To standard output, without the banner, progress lines still on
  // standard error.
  r = e2e::run_kivra({"--json=-", "src"}, dir.path());
  EXPECT_EQ(r.status, 0);
  // Same tree and same operand, so standard output must carry exactly the bytes that went to the
  // file before, with no banner mixed in.
  EXPECT_EQ(r.out, model);
  EXPECT_THAT(r.err, HasSubstr("Writing: kivra.htm\n"));
  // A file that can't be made is an error after the pages.
  r = e2e::run_kivra({"-q", "--json", "no/such/dir/m.json", "src"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kivra: no/such/dir/m.json: No such file or directory\n");
  // A write that fails is an error too.
  r = e2e::run_kivra({"-q", "--json", "/dev/full", "src"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kivra: writing /dev/full: No space left on device\n");
  r = e2e::run_kivra({"--json"}, dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "kivra: option '--json' requires an argument\nTry 'kivra --help'.\n");
}

TEST(CommandLine, DoubleDashEndsTheOptions) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"-odd-dir/odd.h", "/** !Odd. */\nint odd(void);\n"}});
  // Without the double dash, -odd-dir would be read as the option -o with the argument "dd-dir".
  e2e::Result r = e2e::run_kivra({"--", "-odd-dir"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("file: -odd-dir/odd.h\n"));
  EXPECT_TRUE(fs::exists(dir / "odd.htm"));
}

TEST(CommandLine, SourceDateEpochGivesTheSamePagesInEveryTimeZone) {
  std::map<std::string, std::string> first;
  for (const char* zone : {"TZ=UTC", "TZ=America/Los_Angeles", "TZ=Asia/Kolkata"}) {
    e2e::TempDir dir;
    e2e::write_tree(dir.path(), {{"src/io.h", "/** !Opens a file. */\nint io_open(void);\n"}});
    // The number is 09:07:03 UTC on 5 March 2006. Local time would show 01:07:03 in Los Angeles
    // and 14:37:03 in Kolkata, so a footer that followed the zone would fail.
    e2e::Result r =
        e2e::run_kivra({"src"}, dir.path(), e2e::with_env({"SOURCE_DATE_EPOCH=1141549623", zone}));
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> pages;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.is_regular_file()) pages[e.path().filename()] = e2e::read_file(e.path());
    // The source directory lies beside the pages and is left out by the regular-file test, so only
    // the four written pages count.
    ASSERT_EQ(pages.size(), 4u);
    for (const auto& [name, text] : pages)
      EXPECT_TRUE(text.ends_with("2.6 on Sun Mar  5 09:07:03 2006\n\n\n</body></html>\n")) << name;
    // The first zone supplies the reference that the later zones are compared with.
    if (first.empty()) first = pages;
    EXPECT_EQ(pages, first) << zone;
  }
}

TEST(CommandLine, BannerComesFirstAlsoThroughAPipe) {
  e2e::TempDir dir;
  write_fixture(dir);
  // Both streams go into one, which makes their order visible. Standard output to a pipe is
  // normally held in a buffer, so a banner left unflushed would appear after the progress lines.
  e2e::Result r = e2e::run_kivra({"src"}, dir.path(), [] { e2e::RunSetting s; s.merge_output = true; return s; }());
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> lines = e2e::lines_of(r.out);
  // Ends the test early when there are too few lines, since the indexes below go up to 7.
  ASSERT_GE(lines.size(), 8u) << r.out;
  // The banner carries its own version text, different from the 2.6 that --version prints; each is
  // checked separately.
  EXPECT_EQ(lines[0], "KIVRA 2.0");
  EXPECT_EQ(lines[3], "usage: kivra [directory]");
  EXPECT_EQ(lines[5], kHomePageUrl);
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "module: io.h");
  EXPECT_EQ(lines.back(), "Writing: kivra.htm");
}

TEST(CommandLine, PageClashIsReported) {
  e2e::TempDir dir;
  // A header called tags.h makes a module page tags.htm, the same file name as the tag index page.
  e2e::write_tree(dir.path(), {{"src/tags.h", "/** !Tags. */\nint tags(void);\n"}});
  e2e::Result r = e2e::run_kivra({"-q", "src"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "kivra: warning: tags.htm written twice: the module page of tags replaces the tag "
            "index page of tags\n");
  // The page written last stays, here the module page, as the warning says; the clash leaves the
  // status at 0.
  EXPECT_THAT(e2e::read_file(dir / "tags.htm"), HasSubstr("module: tags"));
}

}  // namespace

namespace {

// What a run with `args` writes into a fresh directory beside a tree with
// a tag page "search", a module "_kivra" and a title of its own: every
// file with its bytes, and what it prints.
struct ThemeRun {
  // Keyed by the path relative to the output directory, such as "_kivra/az.htm". The map keeps the
  // names sorted, which the list comparisons below depend on.
  std::map<std::string, std::string> files;
  e2e::Result result;
};

ThemeRun run_theme(const std::vector<std::string>& args) {
  e2e::TempDir dir;
  // The empty out directory must exist beforehand because the run starts in it and names its
  // source as ../src.
  e2e::write_tree(dir.path(), {{"src/io.h", "/**search !Opens a file. */\nint io_open(void);\n"},
                               {"src/_kivra.h", "/** !Clashes with no theme file. */\nint k(void);\n"},
                               {"out/", ""}});
  std::vector<std::string> all = args;
  all.push_back("../src");
  ThemeRun run;
  // A fixed time keeps the page footers equal between runs; with the clock, byte comparisons could
  // fail whenever the second changed.
  run.result = e2e::run_kivra(all, dir / "out", e2e::with_env({"SOURCE_DATE_EPOCH=1000000000"}));
  for (const std::string& name : entries_below(dir / "out"))
    if (name.back() != '/') run.files[name] = e2e::read_file(dir / "out/" + name);
  return run;
}

TEST(CommandLine, ThemeClassicIsTheDefaultByteForByte) {
  const ThemeRun plain = run_theme({});
  // A title has no effect on the classic theme, so that run too must equal the one without
  // options.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--theme", "classic"}, {"-tclassic"}, {"--title", "Ignored"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const ThemeRun themed = run_theme(args);
    EXPECT_EQ(themed.result.status, 0);
    EXPECT_EQ(themed.result.out, plain.result.out);
    EXPECT_EQ(themed.result.err, plain.result.err);
    EXPECT_EQ(themed.files, plain.files);
  }
}

TEST(CommandLine, ThemeModernWritesThePagesOfTheSameNamesAndItsOwnDirectory) {
  const ThemeRun plain = run_theme({});
  const ThemeRun modern = run_theme({"-t", "modern", "--title", "Tiny <IO>"});
  ASSERT_EQ(modern.result.status, 0) << modern.result.err;
  // The modern theme prints the same progress lines as the classic one, so its additional files
  // are not announced.
  EXPECT_EQ(modern.result.err, plain.result.err);
  std::vector<std::string> pages, own;
  // The slash in the prefix matters: _kivra.htm, the page of the module, counts as a page, while
  // files inside the _kivra directory belong to the theme.
  for (const auto& [name, text] : modern.files) {
    (name.starts_with("_kivra/") ? own : pages).push_back(name);
    if (name.ends_with(".htm")) {
      EXPECT_THAT(text, StartsWith("<!DOCTYPE html>\n")) << name;
    }
  }
  std::vector<std::string> classic_pages;
  for (const auto& [name, text] : plain.files) classic_pages.push_back(name);
  EXPECT_EQ(pages, classic_pages);
  // An exact list in byte order, where "-" sorts before ".", so search-index.js precedes
  // search.htm. A file added to the theme must be added here.
  EXPECT_EQ(own, (std::vector<std::string>{"_kivra/az.htm", "_kivra/kivra.css", "_kivra/kivra.js",
                                           "_kivra/search-index.js", "_kivra/search.htm"}));
  // The tag page "search" and the module "_kivra" keep their own files.
  EXPECT_TRUE(modern.files.count("search.htm"));
  EXPECT_TRUE(modern.files.count("_kivra.htm"));
  // The angle brackets given in the title must come out as character entities, or they would be
  // read as markup.
  EXPECT_THAT(modern.files.at("kivra.htm"), HasSubstr("<title>Tiny &lt;IO&gt;</title>"));
}

}  // namespace
