// Tests of the Markdown that C headers write in comments, on strings.
#include <gtest/gtest.h>

#include "doc_text.h"
#include "markdown.h"

namespace {

// Splits at each newline and drops it. The lines are views into `text`, which must outlive them;
// the tests pass string literals.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // The comparison is <= so that a final newline still yields an empty last line. For "a\n" (size
  // 2) the first round takes "a" and sets start to 2, the second takes "" and sets start to 3,
  // which ends the loop. An empty text gives one empty line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(Markdown, InlineForms) {
  struct Case {
    const char* text;
    // The spans as show() prints them: code in backticks, emphasis in "*", strong in "**", a
    // reference as {shown text->target}. Plain text is printed as it is, so "*emphasis*" would
    // look the same unread; "_this_" turning into "*this*" is what proves the reading.
    const char* spans;
  } cases[] = {
      {"plain <b>html</b> & text", "plain <b>html</b> & text"},
      {"use `git_oid` here", "use `git_oid` here"},
      {"double ``a ` b`` code", "double `a ` b` code"},
      {"an `unclosed tick", "an `unclosed tick"},
      {"*emphasis* and _this_", "*emphasis* and *this*"},
      {"**strong** and __this__", "**strong** and **this**"},
      {"snake_case_name stays", "snake_case_name stays"},
      {"char *p, int *q", "char *p, int *q"},
      {"a * b * c", "a * b * c"},
      {"see [the site](https://example.org/x) now", "see [the site](https://example.org/x) now"},
      {"[not a link] (x)", "[not a link] (x)"},
      {"call git_free() after", "call {git_free()->git_free} after"},
      {"the #git_oid type, ::SDL_Init too", "the {git_oid->git_oid} type, {SDL_Init->SDL_Init} too"},
      {"issue #12 and a#b", "issue #12 and a#b"},
      {"escaped \\*stars\\* and \\`tick", "escaped *stars* and `tick"},
      {"no ref in `f()` code", "no ref in `f()` code"},
      {"email a@b.org", "email a@b.org"},
      // A closer inside a code span closes nothing; one past an unpaired
      // backtick neither.
      {"*a `*` b* c", "*a `*` b* c"},
      {"*a `b* c", "*a `b* c"},
      {"*a* `x` *b*", "*a* `x` *b*"},
      {"*a `x` `y` b* c", "*a `x` `y` b* c"},
      {"*a *b *c", "*a *b *c"},
      // Plain runs end where a reference or emphasis may begin: at a name
      // that "()" follows, not at one after a digit, nor inside a name.
      {"1st() then a_b() and _c_", "1st() then {a_b()->a_b} and *c*"},
      {"ends with name()", "ends with {name()->name}"},
      {"x2y() 2x() x_()", "{x2y()->x2y} 2x() {x_()->x_}"},
      {"snake_case_name() or x_y_z()", "{snake_case_name()->snake_case_name} or {x_y_z()->x_y_z}"},
      {"(wrapped()) and f(x)", "({wrapped()->wrapped}) and f(x)"},
      // After an escaped "_" the name goes on, so it is no reference.
      {"\\_x() and a\\_b()", "_x() and a_b()"},
  };
  for (const Case& c : cases) EXPECT_EQ(show(markdown_inline(c.text)), c.spans) << c.text;
}

TEST(Markdown, InlineCommandHookReadsOnlyWhatItKnows) {
  // The hook returns how many bytes it consumed from `at`, or 0 when the text there is not its
  // command, and appends its span only in the first case. For "a \\c NULL or" it is asked at 2,
  // finds the next space at 9, appends "NULL" and returns 7, so the space itself stays in the
  // plain text.
  InlineCommand hook = [](std::string_view text, size_t at, DocSpans* out) -> size_t {
    if (text.substr(at, 3) != "\\c ") return 0;
    size_t end = text.find(' ', at + 3);
    // A command at the end of the text has no space after it, so its argument runs to the end.
    if (end == std::string_view::npos) end = text.size();
    out->push_back({DocSpan::Kind::kCode, std::string(text.substr(at + 3, end - at - 3)), ""});
    return end - at;
  };
  EXPECT_EQ(show(markdown_inline("a \\c NULL or \\x y", hook)), "a `NULL` or \\x y");
  EXPECT_EQ(show(markdown_inline("in `\\c x` code", hook)), "in `\\c x` code");
  // The backslash follows a letter, so the hook must not take effect here: asked at 4, it would
  // match and turn "x" into code.
  EXPECT_EQ(show(markdown_inline("word\\c x", hook)), "word\\c x");
}

TEST(Markdown, Blocks) {
  struct Case {
    const char* what;
    const char* lines;
    // The blocks as show() prints them, joined by " / ", with list items joined by " | ".
    // Paragraph lines are joined by a space, while fenced code keeps its newlines and loses only
    // the indent of its fence: with a fence indented by two, "    y();" becomes "  y();".
    const char* blocks;
  } cases[] = {
      {"paragraphs", "one\ntwo\n\n  three", "P:one two / P:three"},
      {"bullets of each marker", "intro:\n- a\n* b\n+ c\n  more c\nafter", "P:intro: / UL:a | b | c more c after"},
      {"a blank line ends a list", "- a\n\nafter", "UL:a / P:after"},
      {"items apart by blank lines", "- a\n\n- b", "UL:a | b"},
      {"numbered", "1. one\n2) two\n-# three", "OL:one | two | three"},
      {"a number inside a paragraph", "the value\n2. is not an item", "P:the value 2. is not an item"},
      {"nested items flatten", "- a\n  - a1\n- b", "UL:a | a1 | b"},
      {"bullets then numbers", "- a\n1. b", "UL:a / OL:b"},
      {"minus one is text", "-1 on error", "P:-1 on error"},
      {"fenced code", "see:\n  ```c\n  int x;\n    y();\n  ```\nafter", "P:see: / CODE:int x;\n  y();\n / P:after"},
      {"tilde fence, unclosed", "~~~\na\n\nb", "CODE:a\n\nb\n"},
      {"spans in items", "- `x` is *set*", "UL:`x` is *set*"},
  };
  for (const Case& c : cases) EXPECT_EQ(show(markdown_blocks(lines_of(c.lines))), c.blocks) << c.what;
}

// The copying overload serves as the reference: the moving one must leave the same spans, whether
// it starts from an empty list or must join onto the last run.
TEST(Markdown, AppendSpansMovedJoinsAsCopied) {
  const DocSpan text{DocSpan::Kind::kText, "t", {}};
  // An empty run is easy to lose or keep in just one of the two overloads, so it appears at the
  // start, in the middle and at the end of the inputs.
  const DocSpan empty{DocSpan::Kind::kText, "", {}};
  const DocSpan code{DocSpan::Kind::kCode, "c", {}};
  struct Case {
    const char* what;
    DocSpans out;
    DocSpans spans;
  } cases[] = {
      {"into nothing", {}, {text, code, text}},
      {"adjacent plain runs into nothing", {}, {text, text, code, empty, text, text}},
      {"empty runs into nothing", {}, {empty, code, empty}},
      {"onto a plain run", {text}, {text, code}},
      {"onto code", {code}, {text, empty, text}},
      {"nothing", {text}, {}},
  };
  for (const Case& c : cases) {
    DocSpans copied = c.out, moved = c.out;
    append_spans(&copied, c.spans);
    // The case is const, and std::move on a const list would select the copying overload again. A
    // local copy makes sure that the moving one runs.
    DocSpans spans = c.spans;
    append_spans(&moved, std::move(spans));
    // Fatal, because the loop below indexes both lists by the size of one.
    ASSERT_EQ(moved.size(), copied.size()) << c.what;
    for (size_t i = 0; i < moved.size(); ++i) {
      EXPECT_EQ(moved[i].kind, copied[i].kind) << c.what << " " << i;
      EXPECT_EQ(moved[i].text, copied[i].text) << c.what << " " << i;
    }
  }
}

}  // namespace
