// Tests of the source scanner: what each source text commits to the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include "crlf.h"
#include "scan_fixture.h"

namespace {

using scan_fixture::filed;
using scan_fixture::Obj;
using scan_fixture::objects_of;
using scan_fixture::scan_into;

// Source texts go through the real FileScanner as temporary files, and the tests compare what
// lands in a RunModel with the declarations, docs and tags they expect. One table of short sources
// drives two tests, once as written and once with CR LF line ends. The other tests cover what a
// single small file can't show: tags and pages across the model, state left by an earlier file,
// very long input, and files that fail to open or read. Expected docs end in L, the source link
// that the page builder appends after a comment of the default path.
const std::string L = scan_fixture::link();


// One row of the table. The objects stand in tree order, and the comparison is by position, so
// swapping two of them fails the row. An empty list means the source must file nothing, and the
// label is printed with a mismatch to tell the rows apart.
struct ScanCase {
  const char* what;
  std::string source;
  std::vector<Obj> objects;  // docs as gathered; the commit trims them
};

// A string of all the bytes of a literal, zero bytes included.
template <size_t N>
std::string bytes(const char (&s)[N]) {
  // N counts the zero that ends the literal, so N - 1 bytes are the content: for "a\0b" N is 4 and
  // the string holds 3 bytes. Building the string from the bare pointer would stop at the first
  // zero byte and quietly cut the input short.
  return std::string(s, N - 1);
}


// The table is built on the first call, from inside a test, when L has already been initialised.
// An object with an empty declaration and the tag "module" is a comment that found no declaration
// the scanner accepts, as with a brace on the head line. An empty declaration with the tag "type"
// is a type body that the file's end cut off before its name.
const std::vector<ScanCase>& scan_cases() {
  // Member docs follow the type's own comment and link. In the Point row the comment after "int
  // x;" gives "<p>member: <b>\n    int x</b>" without the semicolon, while the comment before "int
  // y;" gives the member text with it. A comment in the middle of a member line has no such
  // heading: it joins as a plain "\n<p>" paragraph, and the text around it becomes part of the
  // type's name, as in "int aS".
  static const std::vector<ScanCase> cases = {
      // Which comments are documentation.
      {"prototype after a comment",
       "/** Adds two numbers. */\nint add(int a, int b);\n",
       {{"int add(int a, int b)", "Adds two numbers. " + L, ",function,"}}},
      {"summary mark", "/** !Summary line */\nint f(void);\n",
       {{"int f(void)", "!Summary line " + L, ",function,"}}},
      {"newline after the opener", "/**\nText */\nint f(void);\n",
       {{"int f(void)", "Text " + L, ",function,"}}},
      {"mark without white space is plain", "/**!x */\nint f(void);\n", {}},
      {"digit is plain", "/** 1 based */\nint f(void);\n", {}},
      {"starred layout is plain", "/**\n * text\n */\nint f(void);\n", {}},
      {"single star is plain", "/* Adds */\nint f(void);\n", {}},
      {"tag list without white space is plain", "/**tag*/\nint f(void);\n", {}},
      {"tagged comment", "/**function,_top_ text */\nint f(void);\n",
       {{"int f(void)", "text " + L, ",function,_top_,"}}},
      {"tagged comment with summary", "/**mine !Sum */\nint f(void);\n",
       {{"int f(void)", "!Sum " + L, ",mine,function,"}}},
      {"markup kept", "/** Uses <b>bold</b> & co. */\nint f(void);\n",
       {{"int f(void)", "Uses <b>bold</b> & co. " + L, ",function,"}}},
      {"body lines kept", "/** First\n *  second\n   third **/\nint f(void);\n",
       {{"int f(void)", "First\n *  second\n   third *" + L, ",function,"}}},
      {"opener in a comment means nothing",
       "/* skipped /** Not doc */\nint f(void);\n", {}},
      {"empty plain comment", "/**/\n/** D */\nint f(void);\n",
       {{"int f(void)", "D " + L, ",function,"}}},
      // A plain comment is skipped in every condition, also where one
      // byte would otherwise end the entity or join the member text.
      {"plain comment between a comment and its declaration",
       "/** D *//* x */\nint f(void);\n", {{"int f(void)", "D " + L, ",function,"}}},
      {"plain comment in a member text",
       "/** S */\ntypedef struct { /** m */ int /* c */ a; } S;\n",
       {{"int aS", "S " + L + "\n<p>m " + L, ",type,"}}},
      {"braces in a comment are not counted",
       "/** D { */\nint f(void)\n{\n}\n/** E */\nint g(void);\n",
       {{"int f(void)", "D { " + L, ",function,"}, {"int g(void)", "E " + L, ",function,"}}},

      // Function definitions and prototypes.
      {"definition", "/** Doc */\nint f(void)\n{\n  return 0;\n}\n",
       {{"int f(void)", "Doc " + L, ",function,"}}},
      {"blanks before the brace line", "/** Doc */\nint f(void)  \n{\n}\n",
       {{"int f(void)", "Doc " + L, ",function,"}}},
      {"brace on the head line",
       "/** Doc */\nint f(void) {\n  return 0;\n}\n",
       {{"", "Doc " + L, ",module,"}}},
      {"indented brace", "/** Doc */\nint f(void)\n  {\n}\n", {{"", "Doc " + L, ",module,"}}},
      {"head over lines", "/** Doc */\nint\nf(int a,\n int b)\n{\n}\n",
       {{"int f(int a, int b)", "Doc " + L, ",function,"}}},
      {"pointer result", "/** Doc */\nchar * name ( const char *p );\n",
       {{"char* name ( const char* p )", "Doc " + L, ",function,"}}},
      {"comment in the head", "/** Doc */\nint /* x */ f(void);\n",
       {{"", "Doc " + L, ",module,"}}},
      {"function-pointer parameter", "/** Doc */\nvoid f(int (*cb)(int));\n",
       {{"", "Doc " + L, ",module,"}}},
      {"comma before the parenthesis", "/** Doc */\nint a, f(void);\n",
       {{"", "Doc " + L, ",module,"}}},
      {"angle bracket in the parameters", "/** Doc */\nint f(int a<b);\n",
       {{"", "Doc " + L, ",module,"}}},
      {"extern function", "/** Doc */\nextern int f(void);\n",
       {{"extern int f(void)", "Doc " + L, ",function,"}}},
      {"comment in a body", "\nint f(void)\n{\n  /** Inside */\n}\n",
       {{"int f(void)", "Inside " + L, ",function,"}}},
      {"body comments join the function's docs",
       "/** F */\nint f(void)\n{\n  if (x) {\n  /** More */\n  }\n}\n",
       {{"int f(void)", "F " + L + "\n<p>More " + L, ",function,"}}},
      {"brace in a string keeps the body open",
       "\nint f(void)\n{\n  puts(\"{\");\n}\n/** Later */\nint g(void);\n",
       {{"int f(void)", "Later " + L, ",function,"}}},
      {"definition without a comment commits nothing",
       "\nint f(void)\n{\n}\n\nint g(void);\n", {}},

      // Defines and macros.
      {"define", "/** Maximum size */\n#define MAXSIZE 100\n",
       {{"#define MAXSIZE", "Maximum size " + L, ",define,"}}},
      {"macro", "/** Square */\n#define SQR(x) ((x)*(x))\n",
       {{"#define SQR(x)", "Square " + L, ",macro,"}}},
      {"blank before the parameters is a define", "/** D */\n#define X (a)\n",
       {{"#define X", "D " + L, ",define,"}}},
      {"blank after the hash", "/** D */\n# define X 1\n",
       {{"# define X", "D " + L, ",define,"}}},
      {"indented hash is no define", "/** D */\n  #define X 1\n",
       {{"", "D " + L, ",module,"}}},
      {"define on the first line is not seen", "#define X 1 /** doc */\n",
       {{"", "doc " + L, ",module,"}}},
      {"comment on the define line", "\n#define X 1 /** doc */\n",
       {{"#define X", "doc " + L, ",define,"}}},
      {"continued define line",
       "/** D */\n#define X \\\n  1 /** more */\n/** E */\nint f(void);\n",
       {{"#define X", "D " + L + "\n<p>more " + L, ",define,"},
        {"int f(void)", "E " + L, ",function,"}}},
      {"plain comment spanning lines on a define line",
       "/** D */\n#define X 1 /* a\n b */\n/** E */\nint f(void);\n",
       {{"#define X", "D " + L, ",define,"}, {"int f(void)", "E " + L, ",function,"}}},

      // Globals.
      {"extern global", "/** The counter */\nextern int counter;\n",
       {{"extern int counter;", "The counter " + L, ",global,"}}},
      {"extern global with a blank after the semicolon",
       "/** The counter */\nextern int counter; \n", {{"", "The counter " + L, ",module,"}}},
      {"two extern globals", "/** Pair */\nextern int a, b;\n",
       {{"", "Pair " + L, ",module,"}}},

      // Typedefs and their members.
      {"typedef without a body", "/** The fn type */\ntypedef int (*fp)(int);\n",
       {{"typedef int (*fp)(int);", "The fn type " + L, ",type,"}}},
      {"typedef without a body or a comment", "\ntypedef int counter;\n", {}},
      {"the Point example",
       "/** The point type. */\ntypedef struct {\n    int x; /** x coordinate */\n"
       "    /** y coordinate */\n    int y;\n} Point;\n",
       {{"Point",
         "The point type. " + L + "<p>member: <b>\n    int x</b> x coordinate " + L +
             "<p>member: <b>\n    int y;</b> y coordinate " + L,
         ",type,"}}},
      {"member comment after other text",
       "/** T */\ntypedef struct {\n  int a; /** A */\n} T;\n",
       {{"T", "T " + L + "<p>member: <b>\n  int a</b> A " + L, ",type,"}}},
      {"member comment inside the line",
       "/** The S type */\ntypedef struct { /** first */ int a; } S;\n",
       {{"int aS", "The S type " + L + "\n<p>first " + L, ",type,"}}},
      {"member comment opening its line with a digit",
       "/** T */\ntypedef struct {\n  /** 1 based */\n  int i;\n} T;\n",
       {{"T", "T " + L + "<p>member: <b>\n  int i;</b> 1 based " + L, ",type,"}}},
      {"member comment after text other than a member is plain",
       "/** T */\ntypedef struct {\n  x /** 1 based */\n  int i;\n} T;\n",
       {{"T", "T " + L, ",type,"}}},
      // The member text ends at its first ';'; the brace it leaves open
      // is the body's, so the body closes at its own brace.
      {"member declaration read past its braces",
       "/** T */\ntypedef struct {\n  /** cb */\n  void (*f)(struct { int a; } *s);\n} T;\n",
       {{"T", "T " + L + "<p>member: <b>\n  void (*f)(struct { int a;</b> cb " + L, ",type,"}}},
      {"nested struct member after a member comment",
       "/** T */\ntypedef struct {\n  /** inner */\n  struct {\n    int a;\n  } inner;\n  int b;\n} T;\n"
       "/** F */\nint f(void);\n",
       {{"T", "T " + L + "<p>member: <b>\n  struct {\n    int a;</b> inner " + L, ",type,"},
        {"int f(void)", "F " + L, ",function,"}}},
      {"nested struct member after a trailing member comment",
       "/** T */\ntypedef struct {\n  int x; /** x */ struct { int a; } inner;\n} T;\n",
       {{"T", "T " + L + "<p>member: <b>\n  int x</b> x " + L, ",type,"}}},
      {"nested braces in a type body",
       "/** T */\ntypedef struct {\n  struct { int a; } inner;\n  int b;\n} T;\n",
       {{"T", "T " + L, ",type,"}}},
      {"typedef with a body and no comment", "\ntypedef struct {\n  int a;\n} T;\n", {}},
      {"member entry without a type comment",
       "typedef struct {\n  /** only */\n  int a;\n} T;\n",
       {{"T", "member: <b>\n  int a;</b> only " + L, ",type,"}}},
      {"tagged member comment is also its own object",
       "/** T */\ntypedef struct {\n  /**_top_ the x */\n  int x;\n} T;\n",
       {{"", "the x " + L, ",_top_,"},
        {"T", "T " + L + "<p>member: <b>\n  int x;</b> the x " + L, ",type,"}}},
      {"tag word reads over the comment's end",
       "/** T */\ntypedef struct {\n/**x*/\n int a;\n /** real */\n int b;\n} T;\n",
       {{"", "int a;\n /** real " + L, ",x*/,"},
        {"T", "T " + L + "<p>member: <b>\n int b;</b> int a;\n /** real " + L, ",type,"}}},
      {"member text ends at the body's closing brace",
       "/** T */\ntypedef struct {\n  int a;\n  /**see text */\n} T;\n",
       {{"", "text " + L, ",see,"},
        {"T", "T " + L + "<p>member: <b>\n</b> text " + L, ",type,"}}},
      {"tagged comment inside a member line",
       "/** T */\ntypedef struct {\n  int a, /**see text */ b;\n} T;\n",
       {{"", "text " + L, ",see,"}, {"T", "T " + L + "<p>text " + L, ",type,"}}},

      // Consecutive comments and page tags.
      {"comment right after a comment",
       "/** Doc 1 *//** Doc 2 */\nint f(void)\n{\n}\n",
       {{"", "Doc 1 " + L, ",module,"}, {"int f(void)", "Doc 2 " + L, ",function,"}}},
      {"comment after a blank", "/** Doc 1 */ /** Doc 2 */\nint f(void)\n{\n}\n",
       {{"", "Doc 1 " + L, ",module,"}, {"int f(void)", "Doc 2 " + L, ",function,"}}},
      {"tagged comment right after a comment",
       "/** Doc 1 *//**mine Doc 2 */\nint f(void);\n",
       {{"", "Doc 1 " + L, ",module,"}, {"int f(void)", "Doc 2 " + L, ",mine,function,"}}},
      {"tagged comment keeps its tags", "/**mine Doc 1 *//** Doc 2 */\nint f(void);\n",
       {{"", "Doc 1 " + L, ",mine,"}, {"int f(void)", "Doc 2 " + L, ",function,"}}},
      {"module comment", "/**module This module does things. */\n\n",
       {{"", "This module does things. " + L, ",module,"}}},
      {"mainpage comment and a prototype after an empty line",
       "/**mainpage Welcome */\n\nint f(void);\n",
       {{"int f(void)", "Welcome " + L, ",mainpage,function,"}}},
      {"top tag in a function body",
       "/** F */\nint f(void)\n{\n  /**_top_ text */\n}\n",
       {{"", "text " + L, ",_top_,"}, {"int f(void)", "F " + L + "<p>text " + L, ",function,"}}},

      // Ends of files.
      {"file ends right after a comment", "/** Last */", {{"", "Last " + L, ""}}},
      {"file ends inside a type body", "/** T */\ntypedef struct {\n  int a; /** A */",
       {{"", "T " + L + "<p>member: <b>\n  int a</b> A " + L, ",type,"}}},
      {"file ends inside a function body", "/** F */\nint f(void)\n{\n  x = 1;\n",
       {{"int f(void)", "F " + L, ",function,"}}},
      {"file ends inside a member declaration",
       "/** T */\ntypedef struct {\n  /** A */\n  int a",
       {{"", "T " + L + "<p>member: <b>\n  int a</b> A " + L, ",type,"}}},
      {"unterminated comment", "/** Open\nint f(void);\n",
       {{"", "Open\nint f(void);\n" + L, ""}}},
      {"unterminated plain comment", "/** D */\nint f(void);\n/* open\n/** E */\n",
       {{"int f(void)", "D " + L, ",function,"}}},

      // Bytes other than those of plain ASCII text.
      {"zero bytes in a comment body", bytes("/** A\0B\0 */\nint f(void);\n"),
       {{"int f(void)", "AB " + L, ",function,"}}},
      {"bytes from 0x80 up", "/** Gr\xc3\xbc\xc3\x9f\xff */\nint f(\xc3\xa4);\n",
       {{"int f(\xc3\xa4)", "Gr\xc3\xbc\xc3\x9f\xff " + L, ",function,"}}},
      {"zero byte in a member text is dropped",
       bytes("/** S */\ntypedef struct { /** m */ in\0t a; } S;\n"),
       {{"int aS", "S " + L + "\n<p>m " + L, ",type,"}}},
      {"zero byte cuts a macro's parameters",
       bytes("/** M */\n#define M(a\0b) x\n"), {{"#define M(a", "M " + L, ",macro,"}}},
      // A zero byte can't reach a page, so none stands in a text.
      {"zero byte dropped from a global", bytes("/** G */\nextern int g\0h;\n"),
       {{"extern int gh;", "G " + L, ",global,"}}},
      {"zero byte dropped from a typedef", bytes("/** T */\ntypedef int T\0x;\n"),
       {{"typedef int Tx;", "T " + L, ",type,"}}},
      {"zero byte dropped from a prototype", bytes("/** F */\nint f\0g(void);\n"),
       {{"int fg(void)", "F " + L, ",function,"}}},
      {"zero byte dropped from a member after its comment",
       bytes("/** T */\ntypedef struct {\n  /** A */\n  int a\0b;\n} T;\n"),
       {{"T", "T " + L + "<p>member: <b>\n  int ab;</b> A " + L, ",type,"}}},
      {"zero byte dropped from a member before its comment",
       bytes("/** T */\ntypedef struct {\n  int a\0b; /** A */\n} T;\n"),
       {{"T", "T " + L + "<p>member: <b>\n  int ab</b> A " + L, ",type,"}}},
      {"zero byte before a 0xFF byte", bytes("/** D */\nint f(void);\n\0\xff"),
       {{"int f(void)", "D " + L, ",function,"}}},
      // Stretches of text without punctuation between declarations are
      // taken whole; what a declaration could begin with inside them stays.
      {"typedef after plain text on its line",
       "words\nmore words typedef struct {\n  int a; /** A */\n} T;\n",
       {{"T", "member: <b>\n  int a</b> A " + L, ",type,"}}},
      {"typedef glued to a word", "words\nxtypedef struct {\n  int a; /** A */\n} T;\n",
       {{"T", "member: <b>\n  int a</b> A " + L, ",type,"}}},
      {"define after lines of plain text",
       "words\n  more words\n\n#define X 1 /** on the line */\n",
       {{"#define X", "on the line " + L, ",define,"}}},
      {"function after blank lines and blanks",
       "/** D */\n \n\t\n   \n\nint f(void);\n", {{"int f(void)", "D " + L, ",function,"}}},
      {"member comment after lines of an enum body",
       "/** E */\ntypedef enum {\n  A, /* a */\n  B,\n  /** c doc */\n  C\n} E;\n",
       {{"E", "E " + L + "<p>member: <b>\n  C\n</b> c doc " + L, ",type,"}}},
      // Enum members documented before them: each text ends at its comma,
      // the last at the body's brace, and what follows is documented.
      {"enum members with comments opening their lines",
       "/** !Colours. */\ntypedef enum {\n  /** the red one */\n  RED,\n  /** the green one */\n"
       "  GREEN\n} Color;\n\n/** !Paints. */\nvoid paint(Color c);\n",
       {{"Color", "!Colours. " + L + "<p>member: <b>\n  RED,</b> the red one " + L +
                      "<p>member: <b>\n  GREEN\n</b> the green one " + L,
         ",type,"},
        {"void paint(Color c)", "!Paints. " + L, ",function,"}}},
      {"enum members with comments after them",
       "/** !Colours. */\ntypedef enum {\n  RED, /** the red one */\n  GREEN /** the green one */\n"
       "} Color;\n\n/** !Paints. */\nvoid paint(Color c);\n",
       {{"GREEN Color", "!Colours. " + L + "\n<p>the red one " + L, ",type,"},
        {"void paint(Color c)", "!Paints. " + L, ",function,"}}},
      {"a comma of a struct member or in an enum value's braces goes on",
       "/** E */\ntypedef enum {\n  /** x */\n  X = sizeof(struct { int a, b; }),\n  Y\n} E;\n",
       {{"E", "E " + L + "<p>member: <b>\n  X = sizeof(struct { int a, b;</b> x " + L, ",type,"}}},
      {"member declaration over lines before its comment",
       "/** S */\ntypedef struct {\n  int a,\n  b; /** ab */\n} S;\n",
       {{"S", "S " + L + "<p>member: <b>\n  int a,\n  b</b> ab " + L, ",type,"}}},
      {"lone carriage return stays", "/** A\rB */\nint f(void);\n",
       {{"int f(void)", "A\rB " + L, ",function,"}}},
  };
  // The caller gets a reference to the one static table, so both tests walk the same rows and
  // neither may change them.
  return cases;
}

// The rows hold docs untrimmed, but filing strips white space from both ends. The same trimming is
// applied here to the expected side only, so a scanner that filed untrimmed docs would still be
// noticed. Declarations and tags pass through as written.
std::vector<Obj> filed_all(const std::vector<Obj>& objects) {
  std::vector<Obj> out;
  for (const Obj& o : objects) out.push_back(filed(o));
  return out;
}

// The model is new for each row, and scan_into makes a new scanner as well, so no row can lean on
// what an earlier one left behind.
TEST(Scanner, CommitsWhatTheSourceDocuments) {
  for (const ScanCase& c : scan_cases()) {
    RunModel model;
    // A failed scan is asserted inside scan_into, which returns only from that helper. The loop
    // then goes on with an empty model: a row that expects no objects compares equal, yet the test
    // still fails through the assertion already recorded.
    scan_into(&model, c.source);
    // A mismatch prints through PrintTo, which spells out newlines, carriage returns and zero
    // bytes, so rows that differ only in such bytes can be told apart in the output.
    EXPECT_EQ(objects_of(model), filed_all(c.objects)) << c.what;
  }
}

// The expected objects are the same as for LF input because the block reads drop a carriage return
// that stands right before a newline, before any rule sees it. A carriage return elsewhere is text
// and stays, as the row with "A\rB" requires.
TEST(Scanner, CrLfLinesScanLikeLfLines) {
  for (const ScanCase& c : scan_cases()) {
    RunModel model;
    // Only the source is converted. Converting the expected docs too would let carriage returns
    // leak into the pages unnoticed.
    scan_into(&model, crlf(c.source));
    EXPECT_EQ(objects_of(model), filed_all(c.objects)) << c.what;
  }
}

// The model gathers tag names even from declarations that file no object, so this list can't be
// derived from the objects. In the first source neither function has a comment and nothing is
// filed, yet "function" must be listed.
TEST(Scanner, CategoryTagsReachAllTagsWithoutDocs) {
  struct Case {
    std::string source;
    std::string all_tags;
  };
  const Case cases[] = {
      {"\nint f(void)\n{\n}\n\nint g(void);\n", ",function,"},
      {"\ntypedef struct {\n  int a;\n} T;\n\n#define X 1\n\n#define M(a) a\n",
       ",type,define,macro,"},
      {"/** Last */", ""},
      {"/** D *//**mine E */\n", ",module,mine,"},
      {"/**module Text */\n", ",module,"},
  };
  for (const Case& c : cases) {
    RunModel model;
    scan_into(&model, c.source);
    EXPECT_EQ(scan_fixture::tag_text(model.all_tags), c.all_tags) << c.source;
  }
}

// Follows the text of one file to three levels of the tree: "mainpage" to the root, "library" to
// the library node, "module" to the module node. A comment with both of the last two tags must
// turn up on both pages. The untagged "Mod 1" and "Mod 2" go to the module, as no declaration
// follows them.
TEST(Scanner, PageTagsRouteTextToPages) {
  RunModel model;
  // The scan is spelled out here because scan_into files under the library with the empty name,
  // and this test needs a named library node to look at.
  FileScanner scanner(kivra_rules);
  ScanResult r = scan_fixture::scan_text(
      scanner,
      "/**mainpage Welcome */\n\n/**library The lib. */\n\n/** Mod 1 *//** Mod 2 */ \n"
      "/**module,library Both */\n");
  ASSERT_FALSE(r.failure);
  file_record(&model, "lib", "m", r.record);
  // Renders the page text of a node rather than its child objects, with default site settings.
  auto page = [](const DocNode& node) { return kivra_page_html(node, SiteInfo{}); };
  // The root holds the welcome text alone. Text for the library or the module that reached the
  // root as well would make this comparison fail.
  EXPECT_EQ(page(model.root), scan_fixture::committed("Welcome " + L));
  const DocNode* lib = scan_fixture::child_named(&model.root, "lib");
  // child_named returns null when there is no such node, so the test has to stop here before the
  // pointer is followed.
  ASSERT_TRUE(lib);
  // Separate comments on one page are trimmed one by one and joined by "\n<p>\n" in source order.
  // "Both" comes last here and again on the module page below.
  EXPECT_EQ(page(*lib), scan_fixture::committed("The lib. " + L) + "\n<p>\n" +
                           scan_fixture::committed("Both " + L));
  const DocNode* mod = scan_fixture::module_of(model, "lib");
  ASSERT_TRUE(mod);
  EXPECT_EQ(page(*mod), scan_fixture::committed("Mod 1 " + L) + "\n<p>\n" +
                           scan_fixture::committed("Mod 2 " + L) + "\n<p>\n" +
                           scan_fixture::committed("Both " + L));
}

// The scanned bytes really sit in a temporary file under /tmp, and scan_text then sets the file
// name in each entry to the path given. The link in the docs must follow that name, which shows
// that it is built from the entry's own position.
TEST(Scanner, SourceLinkNamesTheScannedFile) {
  RunModel model;
  scan_into(&model, "/** D */\nint f(void);\n", "lib/io/io.c");
  EXPECT_EQ(objects_of(model),
            (std::vector<Obj>{
                {"int f(void)", scan_fixture::committed("D " + scan_fixture::link("lib/io/io.c")),
                 ",function,"}}));
}

TEST(Scanner, NextFileStartsAfresh) {
  // Each first file ends in another condition, with depths and pending
  // docs of its own; the second file, scanned by the same scanner, must
  // scan as if it came first.
  const char* firsts[] = {
      "/** F */\nint f(void)\n{\n  {\n",
      "/** T */\ntypedef struct {\n  /** A */\n  int a",
      "/** T */\ntypedef struct { /** m */ int",
      "/** D */\n#define X 1 \\",
      "/** Open",
      "/* open",
      "/** D */\n",
      "/** D */\nint f(void)\n{\n  x /* never closed",
  };
  // The expected result is exactly one object with only its own docs and tags. A brace depth,
  // member text or pending comment kept from the first file would swallow the function, add an
  // object or lengthen the docs. The plain comment at the end must add nothing.
  const std::string second = "/** Doc */\nint g(void);\n/* padding */";
  for (const char* first : firsts) {
    // A new scanner for each first file keeps the pairs apart, while both scans of a pair share
    // it, since state that survives between two files is the thing under test.
    FileScanner scanner(kivra_rules);
    // The record of the first file is thrown away and never filed. Anything of it that shows up in
    // the model can therefore have come only through the scanner itself.
    ASSERT_FALSE(scan_fixture::scan_text(scanner, first, "first.h").failure);
    ScanResult r = scan_fixture::scan_text(scanner, second);
    ASSERT_FALSE(r.failure);
    RunModel model;
    file_record(&model, "", "m", r.record);
    EXPECT_EQ(objects_of(model), (std::vector<Obj>{filed({"int g(void)", "Doc " + L, ",function,"})}))
        << first;
  }
}

// Inputs longer than any fixed buffer: comments, matches and member texts.
TEST(Scanner, LongInputsHaveNoLimit) {
  std::string licence = "/*\n";
  while (licence.size() < 40 * 1024) licence += " * Permission is granted to copy this file.\n";
  licence += " */\n";
  std::string strings = "static const char *const text =\n";
  while (strings.size() < 10 * 1024) strings += "  \"a line of text in a literal\"\n";
  strings += "  \"end\";\n";
  // Each name takes the length of the text so far as its number: "  E0,\n" is 6 bytes, so E6
  // follows, then E12. The length only grows, so no name repeats.
  std::string enum_lines;
  while (enum_lines.size() < 40 * 1024) enum_lines += "  E" + std::to_string(enum_lines.size()) + ",\n";
  std::string plain_lines;
  while (plain_lines.size() < 30 * 1024) plain_lines += "x\n";
  std::string long_doc(40 * 1024, 'w');
  // Breaks the text into lines of 60 letters, with newlines at index 60, 121, 182 and so on. They
  // replace letters, so the length stays 40 KB, and the last byte remains a letter, so trimming
  // takes nothing away.
  for (size_t i = 60; i < long_doc.size(); i += 61) long_doc[i] = '\n';
  std::string long_head = "/** Doc */\nint";
  while (long_head.size() < 20 * 1024) long_head += "\n  word";
  const std::string doc_fn = "/** Doc */\nint f(void);\n";
  const Obj f{"int f(void)", "Doc " + L, ",function,"};

  std::string head_decl = "int";
  // Adds one " word" for each "\n  word" in the source, since the filed head has every run of
  // white space joined to one blank. The text before the first word is 14 bytes and each piece is
  // 7: with one word the size is 21 and n takes only the value 15, with two it is 28 and n takes
  // 15 and 22.
  for (size_t n = 15; n < long_head.size(); n += 7) head_decl += " word";
  // A member text and its comment both long enough to move the scanner's
  // buffer while the comment is read.
  std::string member(20 * 1024, 'm');
  // The comment follows the member on its line, so the scanner has to keep the whole 20 KB
  // declaration while it reads another 40 KB of comment, and then file both unharmed.
  std::string member_source = "/** T */\ntypedef struct {\n  int " + member + "; /** " +
                              long_doc + " */\n} T;\n";
  struct Case {
    const char* what;
    std::string source;
    std::vector<Obj> objects;
  };
  // The scanner's buffer only grows, so the cases that need it to move
  // while a comment is read come first, each longer than the one before.
  std::string longer_doc = long_doc + long_doc + long_doc;
  // The sources that are only skipped over end in a small documented function, whose object shows
  // that the scanner came out of the long stretch in the right condition. The long tagged comment
  // yields two objects, one under its own tag and one for the function around it. In the last case
  // the newline that ends the plain lines matters, because a define on the first line of a file is
  // not recognised.
  const Case cases[] = {
      {"long member declaration and comment", member_source,
       {{"T", "T " + L + "<p>member: <b>\n  int " + member + "</b> " + long_doc + " " + L,
         ",type,"}}},
      {"long tagged comment in a body",
       "\nint f(void)\n{\n  /**mytag " + longer_doc + " */\n}\n",
       {{"", longer_doc + " " + L, ",mytag,"},
        {"int f(void)", longer_doc + " " + L, ",function,"}}},
      {"40 KB plain comment", licence + doc_fn, {f}},
      {"10 KB of string literal lines", strings + doc_fn, {f}},
      {"40 KB documentation comment", "/** " + long_doc + " */\nint f(void);\n",
       {{"int f(void)", long_doc + " " + L, ",function,"}}},
      {"20 KB function head", long_head + "(void);\n", {{head_decl + "(void)", "Doc " + L,
                                                          ",function,"}}},
      {"40 KB enum body before a member comment",
       "/** E */\ntypedef struct {\n" + enum_lines + "  /** c */\n  int c;\n} E;\n",
       {{"E", "E " + L + "<p>member: <b>\n  int c;</b> c " + L, ",type,"}}},
      {"100 KB of blanks, blank lines and plain lines",
       std::string(40 * 1024, ' ') + std::string(30 * 1024, '\n') + plain_lines +
           "#define X 1 /** D */\n",
       {{"#define X", "D " + L, ",define,"}}},
  };
  // One scanner for all, as a worker scans one file after another.
  FileScanner scanner(kivra_rules);
  for (const Case& c : cases) {
    ScanResult r = scan_fixture::scan_text(scanner, c.source);
    // Stops at the first failure instead of going on, because the later cases reuse the same
    // scanner and would report results that depend on the failed one.
    ASSERT_FALSE(r.failure);
    RunModel model;
    file_record(&model, "", "m", r.record);
    EXPECT_EQ(objects_of(model), filed_all(c.objects)) << c.what;
  }
}

// The end of the file may come at any place of a read block or buffer, with
// zero bytes right before it; the body still ends there.
TEST(Scanner, UnterminatedCommentEndsWithTheFileAtAnyLength) {
  std::vector<size_t> lengths = {0, 1, 2, 4095, 4096};
  for (size_t base : {8192u, 16384u, 32768u})
    for (size_t d = 0; d < 12; ++d) lengths.push_back(base - 6 + d);
  for (size_t n : lengths) {
    std::string body;
    std::string kept;
    for (size_t i = 0; i < n; ++i) {
      // A zero byte stands wherever i % 7 is 3, and that choice goes before the newline at i % 50
      // == 49. Twelve lengths in a row cover all remainders of 7, so near each base some file ends
      // right after a zero byte: length 8187 has its last byte at index 8186, and 8186 % 7 is 3.
      char c = i % 7 == 3 ? '\0' : i % 50 == 49 ? '\n' : char('a' + i % 26);
      body += c;
      // Zero bytes are dropped from comment text, so the expected docs are collected without them
      // alongside the source.
      if (c) kept += c;
    }
    RunModel model;
    scan_into(&model, "/** x" + body);
    // The comment runs into the end of the file, so its object has neither a declaration nor a
    // tag, not even "module".
    EXPECT_EQ(objects_of(model), (std::vector<Obj>{filed({"", "x" + kept + L, ""})})) << n;
  }
}

TEST(Scanner, FilesThatCannotBeReadStopTheRun) {
  // A directory opens, but every read of it fails; a FIFO and a device are
  // no regular files and count as files that can't be opened.
  FileScanner scanner(kivra_rules);
  ScanResult dir = scanner.scan("/");
  ASSERT_TRUE(dir.failure);
  // The pattern must match the whole message, with the final newline. Only the line number is left
  // open, so the test doesn't depend on its value.
  EXPECT_THAT(dir.failure->message, testing::MatchesRegex("Assertion failed at kivra line [0-9]+: yyin\n"));
  EXPECT_EQ(dir.failure->status, 1);
  ScanResult device = scanner.scan("/dev/zero");
  ASSERT_TRUE(device.failure);
  // The device must end in the very same message, line number included. It has to be turned away
  // before any read, as /dev/zero never comes to an end.
  EXPECT_EQ(device.failure->message, dir.failure->message);
  // The scanner goes on with the next file.
  ScanResult next = scan_fixture::scan_text(scanner, "/** D */\nint f(void);\n");
  EXPECT_FALSE(next.failure);
  EXPECT_EQ(next.record.size(), 2u);  // the tag "function", the entity
}

// The scanner opens a file beside the last one through the directory it
// keeps open: files of two directories in turn, a directory replaced by
// another of its name, a name in it that is no regular file, and a file of
// a directory that went, are each what their whole path names.
TEST(Scanner, FilesAreWhatTheirPathsNameWhicheverDirectoryCameBefore) {
  char room[] = "/tmp/kivra_dirs_XXXXXX";
  // mkdtemp writes the chosen name over the X's in place, so the template has to be a writable
  // array, and the paths below may be built only after this call.
  ASSERT_NE(mkdtemp(room), nullptr);
  const std::string top = room, one = top + "/one", two = top + "/two";
  // The assertion returns from the lambda alone: a file that can't be made fails the test but
  // doesn't stop it.
  auto write = [](const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  };
  // Each file holds another number of copies of this text, so the count of bytes read tells which
  // file was really opened: one for one/a.h, two for one/b.h, three for two/a.h.
  const std::string doc = "/** D */\nint f(void);\n";
  ASSERT_EQ(mkdir(one.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(two.c_str(), 0700), 0);
  write(one + "/a.h", doc);
  write(one + "/b.h", doc + doc);
  write(two + "/a.h", doc + doc + doc);
  FileScanner scanner(kivra_rules);
  struct Step {
    std::string path;
    size_t bytes;  // read from it; 0: it can't be opened
  };
  // The order matters. The second step stays in the directory of the first, the third asks for the
  // same file name in another one, and the fourth goes back. Then come the directory itself and a
  // missing name, and the last step checks that these two failures did not spoil the directory
  // being used.
  for (const Step& step : std::vector<Step>{{one + "/a.h", doc.size()},
                                            {one + "/b.h", 2 * doc.size()},
                                            {two + "/a.h", 3 * doc.size()},
                                            {one + "/a.h", doc.size()},
                                            {one + "/", 0},
                                            {one + "/gone.h", 0},
                                            {one + "/b.h", 2 * doc.size()}}) {
    ScanResult r = scanner.scan(step.path);
    // A failure is expected exactly where the step gives 0 bytes, and such a scan must also report
    // that it read nothing.
    EXPECT_EQ(bool(r.failure), step.bytes == 0) << step.path;
    EXPECT_EQ(r.bytes_read, step.bytes) << step.path;
  }
  // The directory the scanner keeps goes, and another takes its name.
  ASSERT_EQ(std::remove((one + "/a.h").c_str()), 0);
  ASSERT_EQ(std::remove((one + "/b.h").c_str()), 0);
  ASSERT_EQ(rmdir(one.c_str()), 0);
  // The scanner may still hold the removed directory open, but the path names nothing now, so the
  // scan must fail.
  EXPECT_TRUE(scanner.scan(one + "/a.h").failure);
  ASSERT_EQ(mkdir(one.c_str(), 0700), 0);
  // Four copies is a length that no earlier file had, so the byte count below proves that the file
  // came from the new directory and not from anything kept of the old one.
  write(one + "/a.h", doc + doc + doc + doc);
  ScanResult again = scanner.scan(one + "/a.h");
  EXPECT_FALSE(again.failure);
  EXPECT_EQ(again.bytes_read, 4 * doc.size());
  for (const std::string& path : {one + "/a.h", two + "/a.h"}) std::remove(path.c_str());
  // rmdir takes only empty directories, so the files go first and the parent comes last.
  for (const std::string& dir : {one, two, top}) rmdir(dir.c_str());
}

TEST(Scanner, MatchLongerThanTheBufferMayHoldStopsTheScan) {
  // With a limit of 1 MiB: a line of plain words is one match; under the
  // limit it scans, over it the scan stops with a message naming the file.
  ScanLimits limits;
  limits.match = size_t(1) << 20;
  FileScanner scanner(kivra_rules, limits);
  const std::string doc = "/** D */\nint f(void);\n";
  // The run of letters stays 64 bytes below the limit, which leaves room for the newline and
  // whatever else the match may take in. The documented function after it lets the scan carry on
  // past the long line.
  ScanResult fits = scan_fixture::scan_text(scanner, doc + std::string(limits.match - 64, 'w') + "\n" + doc);
  EXPECT_FALSE(fits.failure);
  // The file is made by hand and given to the scanner directly because the message names the path
  // that was opened, and scan_text would keep that temporary name to itself.
  scan_fixture::TempFile big(doc + std::string(limits.match, 'w') + "\n");
  ScanResult over = scanner.scan(big.path());
  ASSERT_TRUE(over.failure);
  EXPECT_EQ(over.failure->message, "kivra: " + big.path() +
                                       ": a single match of more than 1 MiB is more than the "
                                       "scanner can hold\n");
  // A match that is too long ends with status 2, unlike a file that can't be opened or read
  // through FileScanner::scan, which gives 1.
  EXPECT_EQ(over.failure->status, 2);
  // The scanner goes on with the next file.
  EXPECT_FALSE(scan_fixture::scan_text(scanner, doc).failure);
}

// Calls the scan rules directly, without a FileScanner around them, so the exception from the read
// layer reaches the test as it was thrown. The same directory given to FileScanner::scan is
// reported with another message and status.
TEST(Scanner, FailedReadStopsWithFlexMessage) {
  // A directory opened as a file: every read of it fails.
  ScanContext ctx;
  ctx.rules = &kivra_rules;
  ctx.file.fd = open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(ctx.file.fd, 0);
  void* state = kivra_rules.create();
  try {
    kivra_rules.scan(state, ctx);
    // Without this line a scan that returned normally would pass the test, since the checks stand
    // only in the handler.
    ADD_FAILURE() << "the scan went on";
  } catch (const ScanFailure& f) {
    EXPECT_STREQ(f.what(), "input in flex scanner failed");
    EXPECT_EQ(f.status, 2);
  }
  // The handler has caught the failure, so control gets here after the throw as well. The test
  // created the state and opened the descriptor itself, so it has to release both.
  kivra_rules.destroy(state);
  close(ctx.file.fd);
}

}  // namespace
