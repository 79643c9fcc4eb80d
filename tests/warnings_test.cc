// Tests of the warning classes, the class filter and the baseline, in
// memory; the manual page lists every class of the table.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e.h"
#include "warning_classes.h"
#include "warnings.h"

namespace {

// Ties the table to the manual page: a class added to one without the other fails here, and so
// does an example that differs from the page.
TEST(WarningClasses, NamesAreUniqueTakeNoNoPrefixAndAreInTheManualPage) {
  const std::string page = e2e::read_file(KIVRA_SOURCE_DIR "/doc/kivra.1");
  // Stops at once if the page cannot be read, instead of failing for each class in turn.
  ASSERT_FALSE(page.empty());
  // The page writes a minus as \- and an apostrophe as \(aq.
  auto man = [](std::string s) {
    std::string out;
    // Works character by character, so the backslashes it adds are not escaped again. For example,
    // '-Wtag-file' becomes '\-Wtag\-file', and a backslash in the text becomes '\e'.
    for (char c : s) out += c == '-' ? "\\-" : c == '\'' ? "\\(aq" : c == '\\' ? "\\e" : std::string(1, c);
    return out;
  };
  std::set<std::string> seen;
  for (const WarningClass& c : warning_classes()) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(seen.insert(c.name).second);
    // A name starting with 'no-' could not be told from a switch that turns a class off.
    EXPECT_FALSE(std::string_view(c.name).starts_with("no-"));
    // Compares addresses, so the lookup has to return the entry of the table itself and not a
    // copy.
    EXPECT_EQ(find_warning_class(c.name), &c);
    // The newline makes the name fill the rest of its line, so a longer name with the same
    // beginning does not count.
    EXPECT_NE(page.find(".B " + man(std::string("-W") + c.name) + "\n"), std::string::npos);
    EXPECT_NE(page.find(man(c.example) + "\n"), std::string::npos);
    EXPECT_NE(std::string(c.example).find(std::string("[-W") + c.name + "]"), std::string::npos);
  }
  EXPECT_EQ(find_warning_class("bogus"), nullptr);
}

TEST(WarningClasses, EnabledSetsFollowFormsThenSwitchesInOrder) {
  using Set = std::set<std::string>;
  // These two belong to the run and are in the default set of every form tested below.
  const Set run = {"page-clash", "tag-file"};
  auto plus = [&](Set s) {
    s.insert(run.begin(), run.end());
    return s;
  };
  Set all;
  // Built from the table, so the 'all' case follows when a class is added. The default sets below
  // are written out and need an edit by hand.
  for (const WarningClass& c : warning_classes()) all.insert(c.name);
  const Set kd = plus({"param-missing", "param-excess", "member-missing", "member-excess", "name-mismatch",
                       "not-kernel-doc", "declaration-missing"});
  // The forms give the starting set, the union where several are named, and the switches then
  // change it from left to right. 'all' also turns on classes of forms that were not chosen, and
  // 'error' and 'no-error' leave the set alone.
  const struct {
    std::vector<std::string> forms, switches;
    Set want;
  } cases[] = {
      {{"kivra"}, {}, run},
      {{"kernel-doc"}, {}, kd},
      {{"doxygen"}, {}, plus({"unknown-command", "param-unknown"})},
      {{"kivra", "doxygen", "kernel-doc"}, {},
       plus({"param-missing", "param-excess", "member-missing", "member-excess", "name-mismatch",
             "not-kernel-doc", "declaration-missing", "unknown-command", "param-unknown"})},
      {{"kivra"}, {"all"}, all},
      {{"kernel-doc"}, {"none"}, {}},
      {{"kernel-doc"}, {"none", "return-missing", "error"}, {"return-missing"}},
      {{"kernel-doc"}, {"no-param-missing", "no-tag-file", "no-page-clash", "no-error"},
       {"param-excess", "member-missing", "member-excess", "name-mismatch", "not-kernel-doc",
        "declaration-missing"}},
      {{"kivra"}, {"all", "no-page-clash", "none", "page-clash"}, {"page-clash"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.switches));
    EXPECT_EQ(enabled_warning_classes(c.forms, c.switches), c.want);
  }
  for (const char* ok : {"all", "none", "error", "no-error", "param-missing", "no-tag-file"})
    EXPECT_TRUE(is_warning_switch(ok)) << ok;
  // Names are matched whole and by case. 'all' and 'none' have no 'no-' form, and 'no-' needs a
  // class after it.
  for (const char* bad : {"", "no-", "no-all", "no-none", "bogus", "no-bogus", "Param-missing", "errors"})
    EXPECT_FALSE(is_warning_switch(bad)) << bad;
}

// The key drops the line number, so that a warning is still known after its line has moved. Only
// the number goes: 'a:b.h:3: warning: x: y [-Wc]' keeps the colons in its path and text and
// becomes 'a:b.h: warning: x: y [-Wc]'. With two bracketed names, the last one is the class.
TEST(Baseline, KeysAreWarningLinesWithoutTheirLineNumber) {
  const struct {
    const char* line;
    const char* key;  // null: not a warning line
    const char* cls;
  } cases[] = {
      {"src/a.h:12: warning: text [-Wparam-missing]", "src/a.h: warning: text [-Wparam-missing]", "param-missing"},
      {"a:b.h:3: warning: x: y [-Wc]", "a:b.h: warning: x: y [-Wc]", "c"},
      {"kivra: warning: tags.htm written twice [-Wpage-clash]", "kivra: warning: tags.htm written twice [-Wpage-clash]",
       "page-clash"},
      {"src/a.h:12: warning: text [-Wparam-missing] [-Wx]", "src/a.h: warning: text [-Wparam-missing] [-Wx]", "x"},
      {"src/a.h:12: warning: text", nullptr, nullptr},
      {"src/a.h:12: warning: text [-W]", nullptr, nullptr},
      {"src/a.h:1x: warning: text [-Wc]", nullptr, nullptr},
      {"src/a.h: warning: text [-Wc]", nullptr, nullptr},
      {":3: warning: text [-Wc]", nullptr, nullptr},
      {"kivra: warning: tags.htm written twice", nullptr, nullptr},
      {"kivra: 3 warnings", nullptr, nullptr},
      {"kivra: 3 known warnings not shown, 1 fixed", nullptr, nullptr},
      {"file: src/a.h", nullptr, nullptr},
      {"Writing: tags.htm", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string cls;
    std::optional<std::string> key = baseline_key(c.line, &cls);
    EXPECT_EQ(key.has_value(), c.key != nullptr);
    // Reads the key only when there is one and one was expected; a mismatch has already been
    // reported above.
    if (key && c.key) {
      EXPECT_EQ(*key, c.key);
      EXPECT_EQ(cls, c.cls);
    }
  }
  // The key of a warning is that of its printed line.
  const DocWarning w{{"a:b.h", 7}, "param-missing", "x"};
  EXPECT_EQ(warning_text_line(w), "a:b.h:7: warning: x [-Wparam-missing]");
  // Both ways to a key must agree. Otherwise a warning saved from standard error would not be
  // recognised when the next run reports it.
  EXPECT_EQ(warning_key(w), *baseline_key(warning_text_line(w)));
  // A warning without a file or line takes the layout of the run's own messages, and the same rule
  // holds for it.
  const DocWarning r{{}, "page-clash", "t"};
  EXPECT_EQ(warning_key(r), *baseline_key(warning_text_line(r)));
}

TEST(Baseline, IsAMultisetOfKeysAndCountsWhatIsLeftOfEnabledClasses) {
  Baseline b;
  // Four entries result, two of them equal. The '\r' before a newline is not part of the key, the
  // progress line is skipped, and the last line counts without its newline.
  b.add_lines(
      "f.h:1: warning: twice [-Wa]\r\n"
      "f.h:9: warning: twice [-Wa]\n"
      "progress\n"
      "f.h:2: warning: once [-Wb]\n"
      "g.h:2: warning: other class [-Wc]");  // no newline at the end
  EXPECT_TRUE(b.take("f.h: warning: twice [-Wa]"));
  EXPECT_EQ(b.left({"a", "b", "c"}), 3u);
  // Each take() uses up one entry, so the two equal lines cover two warnings and the third attempt
  // fails.
  EXPECT_TRUE(b.take("f.h: warning: twice [-Wa]"));
  EXPECT_FALSE(b.take("f.h: warning: twice [-Wa]"));
  // The file is part of the key: the same text in f.h does not cover g.h.
  EXPECT_FALSE(b.take("g.h: warning: once [-Wb]"));
  EXPECT_EQ(b.left({"a", "b", "c"}), 2u);
  EXPECT_EQ(b.left({"b"}), 1u);
  // What is left counts only for the classes passed in, so an empty set gives 0 although two
  // entries remain.
  EXPECT_EQ(b.left({}), 0u);
}

// The report's lines, through a temporary file.
std::string report_lines(WarningSettings settings, const std::vector<DocWarning>& source,
                         const std::vector<std::pair<const char*, std::string>>& run, int* status) {
  std::FILE* out = std::tmpfile();
  WarningReport report(std::move(settings), out);
  for (const DocWarning& w : source) report.source(w);
  for (const auto& [cls, line] : run) report.run(cls, line);
  *status = report.finish();
  // The stream has just been written, and C requires a repositioning before it is read.
  std::rewind(out);
  std::string text;
  // An int, so that EOF stays distinct from every byte.
  for (int c; (c = std::fgetc(out)) != EOF;) text += char(c);
  std::fclose(out);
  return text;
}

TEST(WarningReport, LayoutsCountsAndStatus) {
  // Class 'b' is in none of the enabled sets below, so 'two' must not appear in any output.
  const std::vector<DocWarning> source = {{{"f.h", 3}, "a", "one"}, {{"f.h", 4}, "b", "two"}};
  const std::vector<std::pair<const char*, std::string>> run = {
      {"page-clash", "kivra: warning: x.htm written twice"}, {"tag-file", "kivra: tag 'a/b' names no page"}};
  int status = -1;
  WarningSettings plain;
  plain.enabled = {"a", "page-clash", "tag-file"};
  // Without 'classed', the source warning 'one' is not printed although its class is enabled, and
  // the run's lines come out unchanged with no total.
  EXPECT_EQ(report_lines(plain, source, run, &status),
            "kivra: warning: x.htm written twice\nkivra: tag 'a/b' names no page\n");
  EXPECT_EQ(status, 0);

  WarningSettings classed = plain;
  classed.classed = true;
  classed.as_errors = true;
  // The tag line gains the 'warning: ' it lacked, while the clash line, which has it, does not get
  // it twice. One source and two run warnings make 3.
  EXPECT_EQ(report_lines(classed, source, run, &status),
            "f.h:3: warning: one [-Wa]\n"
            "kivra: warning: x.htm written twice [-Wpage-clash]\n"
            "kivra: warning: tag 'a/b' names no page [-Wtag-file]\n"
            "kivra: 3 warnings treated as errors\n");
  EXPECT_EQ(status, 1);

  classed.baseline.emplace();
  classed.baseline->add_lines("f.h:30: warning: one [-Wa]\nf.h:1: warning: gone [-Wa]\nf.h:1: warning: off [-Wb]\n"
                              "kivra: warning: x.htm written twice [-Wpage-clash]\n");
  // The tag warning is not in the baseline and would be new. With its class off nothing new is
  // left, so the status is 0 even with as_errors set.
  classed.enabled.erase("tag-file");
  EXPECT_EQ(report_lines(classed, source, run, &status), "kivra: 2 known warnings not shown, 1 fixed\n");
  EXPECT_EQ(status, 0);
}

}  // namespace
