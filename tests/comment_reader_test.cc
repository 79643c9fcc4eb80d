// Tests of the comment reader, reading straight from the scanner's input.
#include <gtest/gtest.h>

#include <string>

#include "comment_reader.h"
#include "scan_fixture.h"

namespace {

using scan_fixture::ScanInput;

const std::string L = scan_fixture::link();

TEST(CommentReader, SourceLinkIsTwentyBytesAndTwiceThePath) {
  reset_run_state();
  ScanInput in("*/");
  vector docs{};
  read_doc_comment(&docs);
  EXPECT_EQ(text_of(docs), " \n(<a href=\"src/a.h\">src/a.h</a>)\n");
  EXPECT_EQ(docs.len, 20u + 2 * 7);
  vector_free(&docs);
}

TEST(CommentReader, DocCommentBodies) {
  struct Case {
    const char* what;
    std::string target;  // what the target holds before the read
    std::string input;   // the input after the opener
    std::string result;
    std::string rest;  // what is left in the input afterwards
  };
  const Case cases[] = {
      {"body after the opener's blank", "", "Adds two numbers. */\nint", "Adds two numbers. " + L,
       "\nint"},
      {"white space before the body dropped", "", " \t\n\v\f\rText */", "Text " + L, ""},
      {"separator before a further body", "First", " Second */", "First\n<p>Second " + L, ""},
      {"empty body", "First", " */x", "First\n<p>" + L, "x"},
      {"empty body into an empty target", "", "*/", L, ""},
      {"lines and stars kept", "", "one\n *   two\n */", "one\n *   two\n " + L, ""},
      {"star before the closing", "", "text **/", "text *" + L, ""},
      {"stars and slashes inside", "", "a*b / c ** / d*/", "a*b / c ** / d" + L, ""},
      {"closes at the first */", "", "a */ b */", "a " + L, " b */"},
      {"zero bytes dropped", "", std::string("\0a\0b\0 */", 8), "ab " + L, ""},
      {"end of input cuts the body", "", "no end *", "no end *" + L, ""},
      {"end of input right away", "x", "", "x\n<p>" + L, ""},
      {"bytes from 0x80 up kept", "", "\xa0\x85\xc3\xa4 */", "\xa0\x85\xc3\xa4 " + L, ""},
  };
  for (const Case& c : cases) {
    reset_run_state();
    ScanInput in(c.input);
    vector target = make_text(c.target);
    read_doc_comment(&target);
    EXPECT_EQ(text_of(target), c.result) << c.what;
    EXPECT_EQ(in.rest(), c.rest) << c.what;
    vector_free(&target);
  }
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
      {"tag", "tag", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    reset_run_state();
    ScanInput in(c.input);
    vector word{};
    read_tag_word(&word);
    EXPECT_EQ(text_of(word), c.word) << c.input;
    EXPECT_EQ(in.rest(), c.rest) << c.input;
    vector_free(&word);
  }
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
      {"*", ""},
      {"unterminated", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    reset_run_state();
    ScanInput in(c.input);
    skip_comment();
    EXPECT_EQ(in.rest(), c.rest) << c.input;
  }
}

TEST(CommentReader, EndOfInputIsReportedAgainAndAgain) {
  reset_run_state();
  ScanInput in(std::string("a\0", 2));
  EXPECT_EQ(scan_input(), 'a');
  EXPECT_EQ(scan_input(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(scan_input(), kScanEof);
}

}  // namespace
