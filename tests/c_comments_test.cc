// Tests of finding documentation comments in C text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "crlf.h"
#include "c_comments.h"
#include "c_comments_scan.h"

// The same rule file built without its speed rules, and with one broken.
extern const CCommentRules reference_c_comments_rules;
extern const CCommentRules broken_c_comments_rules;

namespace {

using Style = FoundComment::Style;

struct Want {
  Style style;
  bool trailing;
  std::string text;
  unsigned line;
};

struct Case {
  const char* what;
  std::string source;
  std::vector<Want> found;
};


const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // The forms.
      {"block", "int a;\n/** Adds. */\nint f(void);\n", {{Style::kBlock, false, "/** Adds. */", 2}}},
      {"bang", "/*! Adds.\n * more\n */\n", {{Style::kBang, false, "/*! Adds.\n * more\n */", 1}}},
      {"trailing block", "int a; /**< the a */\n", {{Style::kBlock, true, "/**< the a */", 1}}},
      {"trailing bang", "int a; /*!< the a */\n", {{Style::kBang, true, "/*!< the a */", 1}}},
      {"closer of two stars", "/** text **/", {{Style::kBlock, false, "/** text **/", 1}}},
      {"opener on its own line", "/**\n * f() - x\n */", {{Style::kBlock, false, "/**\n * f() - x\n */", 1}}},
      {"run of lines", "\n/// one\n  /// two\n///\nint f(void);\n",
       {{Style::kLines, false, "/// one\n/// two\n///", 2}}},
      {"run of bang lines", "//! one\n//! two\n", {{Style::kBangLines, false, "//! one\n//! two", 1}}},
      {"a blank line ends a run", "/// one\n\n/// two\n",
       {{Style::kLines, false, "/// one", 1}, {Style::kLines, false, "/// two", 3}}},
      {"the other line form ends a run", "/// one\n//! two\n",
       {{Style::kLines, false, "/// one", 1}, {Style::kBangLines, false, "//! two", 2}}},
      {"code ends a run", "int a; ///< a\nint b; ///< b\n",
       {{Style::kLines, true, "///< a", 1}, {Style::kLines, true, "///< b", 2}}},
      {"a trailing line begins a run, lines after it go on", "/// x\n///< a\n/// more\n",
       {{Style::kLines, false, "/// x", 1}, {Style::kLines, true, "///< a\n/// more", 2}}},
      {"trailing bang line", "int a; //!< a\n", {{Style::kBangLines, true, "//!< a", 1}}},

      // What is not documentation.
      {"empty comment", "/**/ int a;", {}},
      {"banner", "/*********\n * Section\n *********/\n", {}},
      {"banner closed at once", "/*****/ /** x */", {{Style::kBlock, false, "/** x */", 1}}},
      {"four slashes", "//// not\n", {}},
      {"plain comments", "/* plain */ // plain\n", {}},
      {"opener in a string", "s = \"/** no */\";\n", {}},
      {"escaped quote in a string", "s = \"\\\" /** no */\";\n", {}},
      {"opener after a string", "s = \"a\\\\\"; /** yes */",
       {{Style::kBlock, false, "/** yes */", 1}}},
      {"quote in a character literal", "c = '\"'; /** yes */", {{Style::kBlock, false, "/** yes */", 1}}},
      {"escaped quote in a character literal", "c = '\\''; /** yes */",
       {{Style::kBlock, false, "/** yes */", 1}}},
      {"a string left open ends at its line", "s = \"open\n/** yes */\n",
       {{Style::kBlock, false, "/** yes */", 2}}},
      {"apostrophe in a directive", "#error don't\n/** yes */\n", {{Style::kBlock, false, "/** yes */", 2}}},
      {"opener in a plain comment", "/* /** no */ /** yes */", {{Style::kBlock, false, "/** yes */", 1}}},
      {"opener in a line comment", "// /** no */\n/// yes\n", {{Style::kLines, false, "/// yes", 2}}},
      {"documentation comment holds a string quote", "/** say \" */ /** next */",
       {{Style::kBlock, false, "/** say \" */", 1}, {Style::kBlock, false, "/** next */", 1}}},
      {"left open at the end", "/** open", {}},
      {"opener at the end", "int a; /**", {}},
      {"nothing", "", {}},

      // Lines.
      {"lines after literals and comments", "/* a\nb */ \"x\\\ny\"\n'\\n'\n/** z */",
       {{Style::kBlock, false, "/** z */", 5}}},
      {"bytes from 0x80 and a zero byte", std::string("\xff\xfe\0\n/** \xc3\xa9 */", 13),
       {{Style::kBlock, false, "/** \xc3\xa9 */", 2}}},
  };
  return all;
}

void expect_found(const std::string& source, const std::vector<Want>& want) {
  std::vector<FoundComment> got = find_doc_comments(source);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].style, want[i].style);
    EXPECT_EQ(got[i].trailing, want[i].trailing);
    EXPECT_EQ(got[i].text, want[i].text);
    EXPECT_EQ(got[i].line, want[i].line);
    ASSERT_LE(got[i].begin, got[i].end);
    ASSERT_LE(got[i].end, source.size());
    // The offsets hold the opener and the last closer or line.
    std::string_view span = std::string_view(source).substr(got[i].begin, got[i].end - got[i].begin);
    EXPECT_EQ(span.substr(0, 3), want[i].text.substr(0, 3));
    std::string tail = want[i].text.substr(want[i].text.rfind('\n') + 1);
    EXPECT_TRUE(span.ends_with(tail)) << span;
  }
}

TEST(FindDocComments, Cases) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    expect_found(c.source, c.found);
  }
}

// A CR LF file gives what its LF form gives: lines counted by LF, texts
// without the CRs.
TEST(FindDocComments, CrLfAsLf) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    expect_found(crlf(c.source), c.found);
  }
}

// The scan where the text lies finds what the scan of a copy finds, and
// leaves the text as it was.
TEST(FindDocComments, InPlaceLeavesTheText) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    std::string room = c.source + "\xaa\xaa";
    std::vector<FoundComment> got = find_doc_comments_in_place(room.data(), c.source.size());
    EXPECT_EQ(room.substr(0, c.source.size()), c.source);
    std::vector<FoundComment> want = find_doc_comments(c.source);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, want[i].text);
      EXPECT_EQ(got[i].begin, want[i].begin);
      EXPECT_EQ(got[i].end, want[i].end);
    }
  }
}

TEST(FindDocComments, ManyCommentsAndLongStretches) {
  std::string source;
  for (int i = 0; i < 2000; ++i) source += std::string(500, 'x') + "\n/** c */ \"/** s */\" /* p */\n";
  std::vector<FoundComment> got = find_doc_comments(source);
  ASSERT_EQ(got.size(), 2000u);
  EXPECT_EQ(got.back().line, 2 * 2000u);
  EXPECT_EQ(source.substr(got.back().begin, 8), "/** c */");
}

// Texts of random pieces: the cases' sources and the bytes and forms the
// rules treat apart, with stretches of code and comment text longer than
// the blocks the skips search at once.
std::vector<std::string> random_texts() {
  static const std::vector<std::string> pieces = {
      "/*", "*/", "/**", "/**<", "/*!", "/*!<", "/**/", "/***", "***/", "//", "///", "///<", "////",
      "//!", "//!<", "/", "*", "**", "\"", "'", "\\", "\\\"", "\\'", "\n", "\r\n", "\r", " ", "\t",
      "x", "int f(void);", std::string(1, '\0'), "\x80", "\xff", std::string(40, 'c'),
      std::string(17, ' '), "a * b / c", "s = \"/* no */\";", "c = '\\'';",
  };
  std::vector<std::string> texts;
  std::mt19937_64 random(20261225);
  for (int t = 0; t < 3000; ++t) {
    std::string text;
    size_t count = 1 + random() % 60;
    for (size_t i = 0; i < count; ++i) {
      if (random() % 8 == 0) {
        text += cases()[random() % cases().size()].source;
      } else {
        text += pieces[random() % pieces.size()];
      }
    }
    texts.push_back(std::move(text));
  }
  for (const Case& c : cases()) texts.push_back(c.source);
  return texts;
}

// What `rules` find in `text`, all of it, and whether they left it as it was.
std::string found_by(CCommentRules rules, const std::string& text) {
  std::string room = text + "\xaa\xaa";
  std::vector<FoundComment> found;
  CCommentScan ctx;
  ctx.text = {room.data(), text.size()};
  ctx.out = &found;
  rules(ctx, room.data());
  std::string out = room.compare(0, text.size(), text) == 0 ? "" : "text changed\n";
  for (const FoundComment& c : found)
    out += std::to_string(int(c.style)) + " " + std::to_string(c.trailing) + " " + std::to_string(c.line) +
           " " + std::to_string(c.begin) + "-" + std::to_string(c.end) + " [" + c.text + "]\n";
  return out;
}

// The speed rules change nothing the rules find: every comment, its text,
// line and offsets are those of the rules alone. The rules with one speed
// rule broken on purpose find other comments in some of the texts, or the
// comparison could catch nothing.
TEST(FindDocComments, SpeedRulesFindWhatTheRulesAloneFind) {
  size_t broken_differs = 0;
  for (const std::string& text : random_texts()) {
    std::string want = found_by(reference_c_comments_rules, text);
    ASSERT_EQ(found_by(c_comments_rules, text), want) << text;
    if (found_by(broken_c_comments_rules, text) != want) ++broken_differs;
  }
  EXPECT_GT(broken_differs, 0u);
}

// Whether `text` holds an opener, one position at a time.
bool holds_opener_slowly(std::string_view text) {
  for (size_t i = 0; i + 3 <= text.size(); ++i) {
    std::string_view three = text.substr(i, 3);
    if (three == "/**" || three == "/*!" || three == "///" || three == "//!") return true;
  }
  return false;
}

// The opener check looks at many positions at once: an opener, or a near
// miss, at every place of texts of every length across those blocks (and
// past a plain "/*" or "//" before it) is told as one position at a time
// tells it, and so are the random texts.
TEST(HoldsDocOpener, AnswersAsEachPositionAlone) {
  const std::vector<std::string> marks = {"/**", "/*!", "///", "//!", "/*", "//", "/*x", "//x",
                                          "*/*", "/ *", "/", "*"};
  for (const char* before : {"", "/* a */ // b\n"}) {
    for (size_t size = 0; size <= 100; ++size) {
      for (const std::string& mark : marks) {
        for (size_t at = 0; at + mark.size() <= size; ++at) {
          std::string text = std::string(before) + std::string(size, 'c');
          text.replace(std::string_view(before).size() + at, mark.size(), mark);
          ASSERT_EQ(holds_doc_opener(text), holds_opener_slowly(text)) << text;
        }
      }
    }
  }
  size_t holding = 0;
  for (const std::string& text : random_texts()) {
    ASSERT_EQ(holds_doc_opener(text), holds_opener_slowly(text)) << text;
    holding += holds_opener_slowly(text);
  }
  EXPECT_GT(holding, 0u);
}

}  // namespace
