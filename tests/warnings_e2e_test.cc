// Tests of the warnings through the built binary: the classes of each form
// and their default sets, the -W switches, -Werror, the baseline and the
// summary, the same lines at any number of workers, and the bad options.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "e2e.h"
#include "warning_classes.h"

namespace {

using ::testing::HasSubstr;

// One fixture tree with a finding of every class: kd.h for kernel-doc,
// dx.h for Doxygen, tags.h for a page clash, rec.h for a tag with no page.
const std::vector<e2e::Entry> kTree = {
    {"src/kd.h",
     "/**\n"
     " * kd_open() - Opens a file.\n"
     " * @name: its name\n"
     " * @mode: none such\n"
     " */\n"
     "int kd_open(const char *name, int flags);\n"  // 6
     "\n"
     "/**\n"
     " * kd_close() - Closes a file.\n"
     " */\n"
     "void kd_shut(void);\n"  // 11
     "\n"
     "/**\n"
     " * struct kd_file - A file.\n"
     " * fd: its descriptor\n"
     " */\n"
     "struct kd_file {\n"
     "\tint fd;\n"
     "\tint pos;\n"
     "};\n"  // 20
     "\n"
     "/**\n"
     " * enum kd_mode - Modes.\n"
     " * @KD_A: the first\n"
     " * @KD_B: the second\n"
     " * @KD_C: none such\n"
     " */\n"
     "enum kd_mode { KD_A, KD_B };\n"  // 28
     "\n"
     "/**\n"
     " * struct kd_buf - A buffer.\n"
     " */\n"
     "int kd_buf_size;\n"  // 33
     "\n"
     "/**\n"
     " * Opens nothing.\n"  // 36
     " */\n"
     "void kd_none(void);\n"},
    {"src/dx.h",
     "/// \\brief Connects.\n"
     "/// \\sumary Misspelt.\n"  // 2
     "/// \\param host the host\n"
     "/// \\param port none such\n"  // 4
     "int dx_connect(const char *host);\n"},
    {"src/tags.h", "/** !Tags. */\nint tags(void);\n"},
    {"src/rec.h", "/** !A record. */\ntypedef struct {\n  /**a/b the a */\n  int a;\n} rec;\n"},
};

// The lines the fixture can print, by class.
const std::string kParamMissing =
    "src/kd.h:6: warning: parameter 'flags' of 'kd_open' is not described [-Wparam-missing]";
const std::string kParamExcess =
    "src/kd.h:6: warning: parameter 'mode' is described but 'kd_open' has none of that name "
    "[-Wparam-excess]";
const std::string kReturnMissing =
    "src/kd.h:6: warning: 'kd_open' returns a value but its comment has no Return: section "
    "[-Wreturn-missing]";
const std::string kNameMismatch =
    "src/kd.h:11: warning: kernel-doc comment for 'kd_close' is followed by the declaration of "
    "'kd_shut' [-Wname-mismatch]";
// The fixture writes 'fd:' without its '@', so the member counts as not described even though a
// text for it is there.
const std::string kMemberMissingFd =
    "src/kd.h:20: warning: member 'fd' of 'struct kd_file' is not described [-Wmember-missing]";
const std::string kMemberMissingPos =
    "src/kd.h:20: warning: member 'pos' of 'struct kd_file' is not described [-Wmember-missing]";
const std::string kMemberExcess =
    "src/kd.h:28: warning: member 'KD_C' is described but 'enum kd_mode' has none of that name "
    "[-Wmember-excess]";
// The comment promises a struct, but an int follows. The warning stands at the line of that int,
// 33.
const std::string kDeclarationMissing =
    "src/kd.h:33: warning: no declaration of the struct 'struct kd_buf' follows its kernel-doc "
    "comment [-Wdeclaration-missing]";
// The position is that of the first line of text, 36, one below the opening of the comment.
const std::string kNotKernelDoc =
    "src/kd.h:36: warning: comment opens with '/**' but its first line does not name an item as "
    "kernel-doc does [-Wnot-kernel-doc]";
const std::string kUnknownCommand = "src/dx.h:2: warning: unknown command \\sumary [-Wunknown-command]";
const std::string kParamUnknown = "src/dx.h:4: warning: 'port' is no parameter of dx_connect [-Wparam-unknown]";
// This text already contains 'warning: ', so its classed form below needs only the class at the
// end. The tag message lacks that word, so its classed form is spelt out whole.
const std::string kPlainClash =
    "kivra: warning: tags.htm written twice: the module page of tags replaces the tag index page of "
    "tags";
const std::string kClash = kPlainClash + " [-Wpage-clash]";
const std::string kPlainTag = "kivra: tag 'a/b' names no page file: it gets no page";
const std::string kTag = "kivra: warning: tag 'a/b' names no page file: it gets no page [-Wtag-file]";

// The order matters, since the tests compare the whole of standard error: the findings follow
// their lines in kd.h, 6, 6, 11, 20, 20, 28, 33 and 36. kReturnMissing is left out because that
// class must be asked for.
const std::vector<std::string> kKernelDocDefaults = {
    kParamMissing, kParamExcess,       kNameMismatch, kMemberMissingFd,
    kMemberMissingPos, kMemberExcess, kDeclarationMissing, kNotKernelDoc};

// Ends each line with a newline, the last one too. An empty list gives an empty string, which is
// how a case states that nothing is printed.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// Takes the first list by value, so a shared constant such as kKernelDocDefaults stays as it is
// while a case adds its summary line.
std::vector<std::string> with(std::vector<std::string> lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// One run of the program. The fields describe its complete result, so a case must list the summary
// line as well as the warnings.
struct RunCase {
  const char* what;
  std::vector<std::string> args;  // before "src"
  std::vector<std::string> lines;  // all of standard error
  int status;
};

TEST(Warnings, DefaultSetsSwitchesAndErrors) {
  // The number in a summary is that of the warning lines above it. In the doxygen case, dx.h gives
  // two, and kd.h gives four, because '@mode' and the three '@KD_' tags are no Doxygen commands,
  // while '@name' is one and stays silent: 6 warnings. The switches work from left to right, so
  // '-Wno-param-missing -Wall -Wnone -Wparam-missing' ends with param-missing alone.
  const RunCase cases[] = {
      {"the kivra form prints as it always has", {}, {kPlainTag, kPlainClash}, 0},
      {"-Werror alone fails on the run's warnings", {"-Werror"}, {kTag, kClash, "kivra: 2 warnings treated as errors"}, 1},
      {"-Wno-error takes -Werror back", {"-Werror", "-Wno-error"}, {kTag, kClash, "kivra: 2 warnings"}, 0},
      {"-Wall in the kivra form: the run's classes, with the summary", {"-Wall"}, {kTag, kClash, "kivra: 2 warnings"}, 0},
      {"-Wnone prints nothing", {"-Wnone"}, {}, 0},
      {"-Werror without a warning passes", {"-Wnone", "-Werror"}, {}, 0},
      {"kernel-doc's default set lacks return-missing",
       {"--comments=kernel-doc"}, with(kKernelDocDefaults, {"kivra: 8 warnings"}), 0},
      {"doxygen's default set", {"--comments=doxygen", "-Wno-tag-file", "-Wno-page-clash"},
       {"src/dx.h:2: warning: unknown command \\sumary [-Wunknown-command]", kParamUnknown,
        "src/kd.h:4: warning: unknown command @mode [-Wunknown-command]",
        "src/kd.h:24: warning: unknown command @KD_A [-Wunknown-command]",
        "src/kd.h:25: warning: unknown command @KD_B [-Wunknown-command]",
        "src/kd.h:26: warning: unknown command @KD_C [-Wunknown-command]", "kivra: 6 warnings"},
       0},
      {"one class alone", {"--comments=kernel-doc", "-Wnone", "-Wmember-missing"},
       {kMemberMissingFd, kMemberMissingPos, "kivra: 2 warnings"}, 0},
      {"an extra check asked for", {"--comments=kernel-doc", "-Wnone", "-Wreturn-missing"},
       {kReturnMissing, "kivra: 1 warning"}, 0},
      {"-Wno- takes one class out",
       {"--comments=kernel-doc", "-Wno-member-missing", "-Wno-not-kernel-doc", "-Wno-tag-file"},
       {kParamMissing, kParamExcess, kNameMismatch, kMemberExcess, kDeclarationMissing, "kivra: 5 warnings"}, 0},
      {"switches apply in their order", {"--comments=kernel-doc", "-Wno-param-missing", "-Wall", "-Wnone", "-Wparam-missing"},
       {kParamMissing, "kivra: 1 warning"}, 0},
      {"-Wall after -Wno- brings it back", {"--comments=kernel-doc", "-Wno-param-missing", "-Wall", "-Wno-tag-file"},
       {kParamMissing, kParamExcess, kReturnMissing, kNameMismatch, kMemberMissingFd, kMemberMissingPos,
        kMemberExcess, kDeclarationMissing, kNotKernelDoc, "kivra: 9 warnings"},
       0},
      {"-Werror with findings", {"--comments=kernel-doc", "-Wnone", "-Wparam-excess", "-Werror"},
       {kParamExcess, "kivra: 1 warning treated as errors"}, 1},
      {"a form's classes mean nothing to another form", {"-Wnone", "-Wparam-missing", "-Werror"}, {}, 0},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh directory for each case, so that the page looked for at the end can only come from
    // this run.
    e2e::TempDir dir;
    e2e::write_tree(dir.path(), kTree);
    std::vector<std::string> args = {"-q", "-o", "out"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("src");
    e2e::Result r = e2e::run_kivra(args, dir.path());
    EXPECT_EQ(r.status, c.status);
    // An exact comparison: a warning too many, one in another place or a missing summary fails
    // just as a missing warning does.
    EXPECT_EQ(r.err, joined(c.lines));
    EXPECT_EQ(r.out, "");
    // The pages are written whatever the warnings.
    EXPECT_THAT(e2e::read_file(dir / "out/kivra.htm"), HasSubstr("</html>"));
  }
}

// Every class of the table is found in the fixture by its own form, alone,
// and every warning line of any form has a class of the table.
TEST(Warnings, EveryClassOfTheTableIsReportedAlone) {
  // All runs of this test share one tree and one output directory. That does no harm here, as only
  // the status and standard error are looked at.
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), kTree);
  // regex_match has to cover the whole line, so the group captures the class in the last brackets,
  // at the very end. A plain line without a class does not match.
  const std::regex source_line(R"(src/[a-z]+\.h:[0-9]+: warning: .+ \[-W([a-z-]+)\])");
  // Warnings of the run have no file and line in front, only the name of the program.
  const std::regex run_line(R"(kivra: warning: .+ \[-W([a-z-]+)\])");
  for (const WarningClass& c : warning_classes()) {
    SCOPED_TRACE(c.name);
    // The order is needed: -Wnone empties the set first, then the class is added. The other way
    // round nothing would be left.
    std::vector<std::string> args = {"-q", "-o", "out", "-Wnone", std::string("-W") + c.name};
    // A class with an empty form belongs to the run itself and is found without --comments.
    if (*c.form) args.push_back(std::string("--comments=") + c.form);
    args.push_back("src");
    e2e::Result r = e2e::run_kivra(args, dir.path());
    EXPECT_EQ(r.status, 0);
    std::vector<std::string> lines = e2e::lines_of(r.err);
    // At least one warning and the summary. This has to be an ASSERT, because back() and
    // pop_back() below must not be called on an empty vector.
    ASSERT_GE(lines.size(), 2u) << r.err;
    EXPECT_THAT(lines.back(), ::testing::MatchesRegex("kivra: [0-9]+ warnings?"));
    // The summary carries no class, so it has to go before each remaining line is matched against
    // a pattern.
    lines.pop_back();
    for (const std::string& line : lines) {
      std::smatch m;
      // The class decides which layout is right: a source class printed without a position fails,
      // and so does a run class printed with one.
      bool matched = std::regex_match(line, m, *c.form ? source_line : run_line);
      EXPECT_TRUE(matched) << line;
      if (matched) {
        EXPECT_EQ(m[1], c.name) << line;
      }
    }
  }
  // The other direction: with everything on, a class that is printed but not in the table shows up
  // here. Lines that match neither pattern, such as the summary, are passed over.
  e2e::Result all = e2e::run_kivra({"-q", "-o", "out", "-Wall", "--comments=kernel-doc,doxygen", "src"}, dir.path());
  for (const std::string& line : e2e::lines_of(all.err)) {
    std::smatch m;
    if (std::regex_match(line, m, source_line) || std::regex_match(line, m, run_line)) {
      EXPECT_NE(find_warning_class(m[1].str()), nullptr) << line;
    }
  }
}

// The order of the walk, whatever the number of workers: many files, each
// with findings, give the same standard error at 1 and at 3 workers.
TEST(Warnings, SameLinesAtOneAndThreeWorkers) {
  e2e::TempDir dir;
  std::vector<e2e::Entry> tree;
  // Each file gives four warnings under -Wall: 'a' and 'b' are not described, 'z' is described but
  // does not exist, and the int result has no Return: section.
  for (int i = 0; i < 40; ++i) {
    std::string n = std::to_string(i);
    // Files of very different sizes finish out of order.
    std::string padding(size_t(i % 7) * 20000, '\n');
    tree.push_back({"src/m" + n + ".h", padding + "/**\n * f" + n + "() - F.\n * @z: none\n */\nint f" + n +
                                            "(int a, int b);\n"});
  }
  e2e::write_tree(dir.path(), tree);
  // Each run has its own output directory, so the second does not meet the pages of the first.
  e2e::Result one = e2e::run_kivra({"-q", "-o", "o1", "-j", "1", "--comments=kernel-doc", "-Wall", "src"}, dir.path());
  e2e::Result three = e2e::run_kivra({"-q", "-o", "o3", "-j", "3", "--comments=kernel-doc", "-Wall", "src"}, dir.path());
  EXPECT_EQ(one.status, 0);
  // 40 files with 4 warnings each and one summary line make 161 lines. Without this check, two
  // equally empty outputs would pass the comparison below.
  EXPECT_EQ(e2e::lines_of(one.err).size(), 40u * 4 + 1);
  // Only the agreement of the two runs is required; which file comes first is not fixed here.
  EXPECT_EQ(one.err, three.err);
}

// A baseline from one run; then the tree changes: lines move, one finding
// is fixed, one is new. Only the new one is printed.
TEST(Warnings, BaselineKnowsMovedWarningsAndCountsFixedOnes) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), kTree);
  const std::vector<std::string> kd = {"-q", "-o", "out", "--comments=kernel-doc"};
  // Puts the extra options between the common ones and 'src'. It captures by reference, so each
  // call sees the tree as it stands at that moment.
  auto run = [&](std::vector<std::string> more) {
    std::vector<std::string> args = kd;
    args.insert(args.end(), more.begin(), more.end());
    args.push_back("src");
    return e2e::run_kivra(args, dir.path());
  };
  e2e::Result first = run({});
  // The output of this run becomes the baseline, so nothing below makes sense if it fails.
  ASSERT_EQ(first.status, 0);
  // Progress lines and the summary in the file are not warnings: ignored.
  e2e::write_tree(dir.path(), {{"base.txt", "module: src/kd.h\nfile: src/kd.h\n" + first.err}});

  // All 8 warnings are in the baseline, so -Werror has nothing to act on: the status stays 0 and
  // no warning total is printed.
  e2e::Result same = run({"-Werror", "--baseline=base.txt"});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.err, "kivra: 8 known warnings not shown, 0 fixed\n");

  // Two lines above everything, 'pos' now described, a new parameter.
  std::string text = e2e::read_file(dir / "src/kd.h");
  // A length of 0 makes this an insertion before the 'fd' line. If the fixture loses that text,
  // find() gives npos and replace() throws, so the edit cannot be skipped silently.
  text.replace(text.find(" * fd: its"), 0, " * @pos: where\n");
  // The 10 is the length of 'int flags)' and has to change with it.
  text.replace(text.find("int flags)"), 10, "int flags, int more)");
  e2e::write_tree(dir.path(), {{"src/kd.h", "/* moved */\n\n" + text}});
  const std::string added =
      "src/kd.h:8: warning: parameter 'more' of 'kd_open' is not described [-Wparam-missing]\n";
  e2e::Result changed = run({"--baseline=base.txt"});
  EXPECT_EQ(changed.status, 0);
  // Of the 8 known warnings, 7 are still found although their lines moved, and that for 'pos' is
  // gone: 1 fixed. The order is fixed too: new warnings, the baseline line, then the total.
  EXPECT_EQ(changed.err, added + "kivra: 7 known warnings not shown, 1 fixed\nkivra: 1 warning\n");
  e2e::Result failing = run({"--baseline=base.txt", "-Werror"});
  EXPECT_EQ(failing.status, 1);
  // Only the new warning counts as an error, not the 7 known ones.
  EXPECT_EQ(failing.err, added + "kivra: 7 known warnings not shown, 1 fixed\nkivra: 1 warning treated as errors\n");

  // A class switched off is neither printed nor counted as fixed.
  e2e::Result fewer = run({"--baseline=base.txt", "-Wno-member-missing", "-Wno-param-missing"});
  EXPECT_EQ(fewer.status, 0);
  // The baseline holds two entries of member-missing and one of param-missing. Leaving them out
  // gives 8 - 3 = 5 known. The missing 'pos' entry belongs to a disabled class, so 0 are fixed,
  // and the warning for 'more' is off as well.
  EXPECT_EQ(fewer.err, "kivra: 5 known warnings not shown, 0 fixed\n");

  // An empty baseline knows nothing.
  e2e::write_tree(dir.path(), {{"empty.txt", ""}});
  e2e::Result empty = run({"--baseline=empty.txt", "-Wnone", "-Wparam-excess"});
  // The digit at index 9, just after 'src/kd.h:', is exchanged from 6 to 8, since the tree is
  // still the moved one. With 0 known and 0 fixed, no baseline line is printed.
  EXPECT_EQ(empty.err, kParamExcess.substr(0, 9) + "8" + kParamExcess.substr(10) + "\nkivra: 1 warning\n");
}

TEST(Warnings, BadOptionsWriteNothing) {
  // Follows the messages for a wrong command line, which end with status 2. A baseline that cannot
  // be read gives status 1 and no such hint.
  const std::string usage = "Try 'kivra --help'.\n";
  // The arguments are complete here, as the loop adds no 'src'. That lets '-W' stand last, where
  // its argument is missing, while '-W' with an empty argument is an invalid name instead. The
  // last case uses the fixture's own 'src' directory as a baseline, so opening the path is not
  // enough: it must also be readable as a file.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"-Wbogus"}, 2, "kivra: invalid warning option: '-Wbogus'\n" + usage},
      {{"-Wno-bogus"}, 2, "kivra: invalid warning option: '-Wno-bogus'\n" + usage},
      {{"-Wno-"}, 2, "kivra: invalid warning option: '-Wno-'\n" + usage},
      {{"-Wno-all"}, 2, "kivra: invalid warning option: '-Wno-all'\n" + usage},
      {{"-W", ""}, 2, "kivra: invalid warning option: '-W'\n" + usage},
      {{"-WALL"}, 2, "kivra: invalid warning option: '-WALL'\n" + usage},
      {{"src", "-W"}, 2, "kivra: option requires an argument -- 'W'\n" + usage},
      {{"--baseline"}, 2, "kivra: option '--baseline' requires an argument\n" + usage},
      {{"--baseline=none.txt", "src"}, 1, "kivra: none.txt: No such file or directory\n"},
      {{"--baseline=src", "src"}, 1, "kivra: reading src: Is a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    e2e::TempDir dir;
    e2e::write_tree(dir.path(), kTree);
    std::vector<std::string> args = {"-o", "out"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    e2e::Result r = e2e::run_kivra(args, dir.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    // The options are checked before any output: even the cases that name a valid 'src' must leave
    // no page behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out/kivra.htm"));
  }
}

}  // namespace
