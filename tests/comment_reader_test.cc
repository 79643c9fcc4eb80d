// Tests of the comment reader over an input in memory, which it sees in
// windows of every size from one byte up, the way it sees the scanner's
// buffer: every stretch may end at any byte.
#include <gtest/gtest.h>

#include <string>

#include "comment_reader.h"
#include "scan_fixture.h"
#include "scanner.h"

namespace {

const std::string L = scan_fixture::link();

// The input of a scan context: a string, shown `window` bytes at a time.
struct StringInput {
  std::string bytes;
  size_t window;
  size_t at = 0;
};

StringInput& input_of(ScanContext& ctx) { return *static_cast<StringInput*>(ctx.scanner); }

const ScanRules kStringRules = {
    nullptr,
    nullptr,
    nullptr,
    [](ScanContext& ctx) -> int {
      StringInput& in = input_of(ctx);
      if (in.at == in.bytes.size()) {
        ctx.at_eof = true;
        return kScanEof;
      }
      return static_cast<unsigned char>(in.bytes[in.at++]);
    },
    [](ScanContext& ctx, int c) {
      StringInput& in = input_of(ctx);
      ASSERT_GT(in.at, 0u);
      ASSERT_EQ(in.bytes[in.at - 1], char(c)) << "only the byte just read goes back";
      --in.at;
    },
    [](ScanContext& ctx) -> std::string_view {
      StringInput& in = input_of(ctx);
      return std::string_view(in.bytes).substr(in.at, in.window);
    },
    [](ScanContext& ctx, size_t n) {
      StringInput& in = input_of(ctx);
      ASSERT_LE(n, in.window);
      in.at += n;
    },
};

// Runs `read` on `input` at every window size; for each, checks what it
// appended to a target that held `before`, and what it left in the input.
template <typename Read>
void expect_read(const std::string& what, Read read, const std::string& before,
                 const std::string& input, const std::string& result, const std::string& rest) {
  for (size_t window = 1; window <= input.size() + 1; ++window) {
    StringInput in{input, window};
    ScanContext ctx;
    ctx.rules = &kStringRules;
    ctx.scanner = &in;
    std::string target = before;
    read(ctx, &target);
    EXPECT_EQ(target, result) << what << ", window " << window;
    EXPECT_EQ(in.bytes.substr(in.at), rest) << what << ", window " << window;
  }
}

TEST(CommentReader, DocCommentBodies) {
  struct Case {
    const char* what;
    std::string input;  // the input after the opener
    std::string body;
    std::string rest;  // what is left in the input afterwards
  };
  const Case cases[] = {
      {"body after the opener's blank", "Adds two numbers. */\nint", "Adds two numbers. ", "\nint"},
      {"white space before the body dropped", " \t\n\v\f\rText */", "Text ", ""},
      {"empty body", " */x", "", "x"},
      {"empty body right at the closer", "*/", "", ""},
      {"lines and stars kept", "one\n *   two\n */", "one\n *   two\n ", ""},
      {"star before the closing", "text **/", "text *", ""},
      {"stars and slashes inside", "a*b / c ** / d*/", "a*b / c ** / d", ""},
      {"closes at the first */", "a */ b */", "a ", " b */"},
      {"zero bytes dropped", std::string("\0a\0b\0 */", 8), "ab ", ""},
      {"a zero byte between star and slash", std::string("a*\0/ */", 7), "a*/ ", ""},
      {"end of input cuts the body", "no end *", "no end *", ""},
      {"end of input right away", "", "", ""},
      {"white space up to the end", " \n ", "", ""},
      {"bytes from 0x80 up kept", "\xa0\x85\xc3\xa4 */", "\xa0\x85\xc3\xa4 ", ""},
  };
  auto read = [](ScanContext& ctx, std::string* target) { *target += read_doc_comment(ctx); };
  for (const Case& c : cases) expect_read(c.what, read, "", c.input, c.body, c.rest);
}

TEST(CommentReader, TagWords) {
  struct Case {
    std::string input;
    std::string word;
    std::string rest;
  };
  const Case cases[] = {
      {"field,_top_ text */", "field,_top_", " text */"},
      {" text */", "", " text */"},
      {"\ttext", "", "\ttext"},
      {"x*/\nnext", "x*/", "\nnext"},
      {"a\rb\vc\fd e", "a\rb\vc\fd", " e"},
      {std::string("a\0b c", 5), std::string("a\0b", 3), " c"},
      {"tag", "tag", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) expect_read(c.input, read_tag_word, "", c.input, c.word, c.rest);
}

TEST(CommentReader, SkipsPlainComments) {
  // The input is what follows the "/*" of the opener.
  struct Case {
    std::string input;
    std::string rest;
  };
  const Case cases[] = {
      {" plain */x", "x"},
      {"*/x", "x"},                // "/**/" is a whole comment
      {"/ still open */x", "x"},  // "/*/" does not close
      {"a\n{ /* b */ c */", " c */"},
      {"**/x", "x"},
      {"* /*/x", "x"},
      {"*", ""},
      {"unterminated", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    expect_read(
        c.input, [](ScanContext& ctx, std::string*) { skip_comment(ctx); }, "", c.input, "",
        c.rest);
}

TEST(CommentReader, MemberTexts) {
  struct Case {
    std::string input;
    bool in_enum;
    std::string text;
    std::string rest;
    int open;  // braces of the text left open
  };
  const Case cases[] = {
      {"\n  int a;\n  int b;", false, "\n  int a;", "\n  int b;", 0},
      {"\n  /* a { } */ int a; b", false, "\n  /* a { } */ int a;", " b", 0},
      {std::string("\n int\0 a;", 9), false, "\n int a;", "", 0},
      {";", false, ";", "", 0},
      {"", false, "", "", 0},
      // The brace that closes the body ends the text and stays.
      {"\n  GREEN\n} Color;", true, "\n  GREEN\n", "} Color;", 0},
      {"\n  int last\n} T;", false, "\n  int last\n", "} T;", 0},
      // A comma ends the text of an enum member, after the comma.
      {"\n  RED,\n  GREEN", true, "\n  RED,", "\n  GREEN", 0},
      {"\n  int a, b;", false, "\n  int a, b;", "", 0},
      {"\n  A = F(1, 2),", true, "\n  A = F(1,", " 2),", 0},
      // Braces of the text: its own closing braces, and the open ones
      // that count for the body.
      {"\n  struct { int x; } inner;", false, "\n  struct { int x;", " } inner;", 1},
      {"\n  X = { 1, 2 }, Y", true, "\n  X = { 1, 2 },", " Y", 0},
      {"\n  struct { struct {", false, "\n  struct { struct {", "", 2},
      // Braces and commas in a plain comment mean nothing; a ";" ends the
      // text anywhere.
      {"\n  /*@{ , } */ A,", true, "\n  /*@{ , } */ A,", "", 0},
      {"\n  /*/ } */ B}", true, "\n  /*/ } */ B", "}", 0},
      {"\n  /**/ C}", true, "\n  /**/ C", "}", 0},
      {"\n  /* ; */ D", true, "\n  /* ;", " */ D", 0},
  };
  for (const Case& c : cases) {
    for (size_t window = 1; window <= c.input.size() + 1; ++window) {
      StringInput in{c.input, window};
      ScanContext ctx;
      ctx.rules = &kStringRules;
      ctx.scanner = &in;
      std::string text;
      EXPECT_EQ(read_member_text(ctx, &text, c.in_enum), c.open) << c.input << ", window " << window;
      EXPECT_EQ(text, c.text) << c.input << ", window " << window;
      EXPECT_EQ(in.bytes.substr(in.at), c.rest) << c.input << ", window " << window;
    }
  }
}

// The run is read from just after the newline of a #define line; what
// stays is where the rules go on.
TEST(CommentReader, DefineRuns) {
  struct Case {
    const char* what;
    std::string text;
    std::string rest;
  };
  const Case cases[] = {
      {"defines, the last line kept: what follows it is not known",
       "#define B 2\n#define C 3\n#define D 4\n", "#define D 4\n"},
      {"line comments between the defines, up to a declaration",
       "//A\n#define B 1\n//C\n#define D 2\nint x;", "int x;"},
      {"#if lines, spaced heads, blank lines",
       "#endif\n#  define S 1\n#if X\n#\tdefine T 2\n\n\n#define U 3\ny\n", "y\n"},
      {"a blank line before a declaration ends the run", "x\n\nint f(void);\n",
       "x\n\nint f(void);\n"},
      {"an indented define is a plain line", "x\n  #define I 1\n#define J 2\ny\n", "y\n"},
      {"a macro", "A\n#define M(x) x\n#define B 1\n", "A\n#define M(x) x\n#define B 1\n"},
      {"a parameter list after blanks is a value", "A\n#define M (x)\ny\n", "y\n"},
      {"a long name with digits and a parameter list", "A\n#define M_2x(x) x\ny\n",
       "A\n#define M_2x(x) x\ny\n"},
      {"parentheses in a value", "A\n#define V (1 << (2))\nB\n#define W V(3)\ny\n", "y\n"},
      {"a comment in a define", "A\n#define B 1 /* c */\n#define C 1\n",
       "A\n#define B 1 /* c */\n#define C 1\n"},
      {"a line comment in a define", "A\n#define B 1 // c\nX\n", "X\n"},
      {"a slash at the end of a line", "x /\n#define B 1 /\ny\n", "y\n"},
      {"a comment in a plain line", "x /* c */\n#define B 1\n", "x /* c */\n#define B 1\n"},
      {"a documentation comment after the newline", "x\n/** doc */\n", "x\n/** doc */\n"},
      {"a typedef in a plain line", "typedef int t;\n#define B 1\n", "typedef int t;\n#define B 1\n"},
      {"a typedef in a define's value", "x\n#define B typedef\ny\n", "y\n"},
      {"words with a t", "total\n#define B_t t\nt\n", "t\n"},
      {"a brace in a plain line", "x {\n#define B 1\n", "x {\n#define B 1\n"},
      {"braces in a define's value", "x\n#define B { 1 }\ny\n", "y\n"},
      {"a continued define", "x\n#define B 1\\\n 2\n", "x\n#define B 1\\\n 2\n"},
      {"a zero byte", std::string("x\0\n#define B 1\n", 15), std::string("x\0\n#define B 1\n", 15)},
      {"no define head", "x\n#definex 1\ny\n", "#definex 1\ny\n"},
      {"a define without a name", "x\n#define 1\ny\n", "#define 1\ny\n"},
      {"a name at the end of a line", "x\n#define EMPTY\ny\n", "y\n"},
      // Where the buffer ends before a line does, the rules read on.
      {"a define cut off", "x\n#define B 1", "x\n#define B 1"},
      {"a head cut off", "x\n#def", "x\n#def"},
      {"a name cut off", "x\n#define NAME", "x\n#define NAME"},
      {"a slash cut off", "x\n#define B 1\ny\n/", "y\n/"},
  };
  for (const Case& c : cases) {
    size_t n = define_run_length(c.text);
    ASSERT_LE(n, c.text.size()) << c.what;
    EXPECT_EQ(c.text.substr(n), c.rest) << c.what;
  }
}

}  // namespace
