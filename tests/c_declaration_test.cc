// Tests of reading the declaration after a documentation comment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crlf.h"
#include "c_comments.h"
#include "c_declaration.h"

namespace {

using Kind = CDecl::Kind;


// The declaration after the first documentation comment that is not a
// trailing one.
CDecl read_after_first(const std::string& source, std::vector<FoundComment>* found = nullptr) {
  // The scan covers the whole source, not just the part up to the first comment: read_declaration
  // takes the full list, and each field it returns refers to its comments by their index in that
  // list.
  std::vector<FoundComment> comments = find_doc_comments(source);
  // Stays as default-constructed when the source holds no comment but trailing ones, since the
  // loop below then reads nothing.
  CDecl d;
  for (const FoundComment& c : comments) {
    // A trailing comment documents what stands before it, so reading forward from it would pick up
    // the wrong declaration; read_declaration_before has its own test further down.
    if (c.trailing) continue;
    // Reading starts at the offset just past the comment's closer or last line, so the comment's
    // own text is not part of what is read.
    d = read_declaration(source, c.end, comments);
    // Only the first comment counts. In the case "another documentation comment" the read from x
    // has to stop at y with kNone; going on to y would find f and hide that.
    break;
  }
  // A caller that looks into CField::comments needs this same list, because the indices mean
  // nothing without it.
  if (found) *found = comments;
  return d;
}

// Joins the names with "|" so that a whole field list compares as one string and a failure prints
// both lists. Unnamed fields keep their place: three of them give "||". One unnamed field and no
// field at all both give the empty string, so a row cannot tell these two apart.
std::string names(const std::vector<CField>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) out += (i ? "|" : "") + fields[i].name;
  return out;
}

// One row of the table: a source and what the first declaration after its comment should read as.
// The members from `params` on have defaults, so a row can stop early, but the defaults differ in
// effect: an empty `params` or `members` is still compared and means that no names are expected,
// while an empty `return_type`, `tag` or `text` switches that check off.
struct Case {
  const char* what;
  std::string source;
  Kind kind;
  std::string name;
  std::string params = "";   // names, "|" between
  // Members of an unnamed inner struct or union stand under their own names, those of a named one
  // follow it with its path in front. The nested case shows both: m1 and m2 come out bare, then
  // bar, bar.st1, bar.st1.m1 and bar.m3.
  std::string members = "";  // names, "|" between
  std::string return_type = "";
  std::string tag = "";
  std::string text = "";  // checked when not empty
};

// Built once on first use and shared by the test of the sources as written and the test of their
// CR LF forms, so a row added here runs in both.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // Functions.
      {"prototype", "/** x */\nint add(int a, int b);\n", Kind::kFunction, "add", "a|b", "", "int", "",
       "int add(int a, int b)"},
      {"definition over lines with annotations",
       "/**\n * foo() - x\n */\nstatic inline int __must_check foo(int a,\n\t\tconst char *b, ...)\n{\n"
       "\treturn \"}\"[0];\n}\n",
       Kind::kFunction, "foo", "a|b|...", "", "int __must_check", "",
       "static inline int __must_check foo(int a, const char *b, ...)"},
      {"no parameters", "/** x */\nvoid f(void);", Kind::kFunction, "f", "", "", "void"},
      {"unnamed parameters", "/** x */\nint f(struct foo *, size_t, unsigned long);", Kind::kFunction, "f",
       "||"},
      {"export macro around the result", "/** x */\nGIT_EXTERN(int) git_repository_open(git_repository **out, const char *path);",
       Kind::kFunction, "git_repository_open", "out|path", "", "int"},
      {"export macro around a pointer result",
       "/** x */\nGIT_EXTERN(const git_oid *) git_commit_id(const git_commit *commit);", Kind::kFunction,
       "git_commit_id", "commit", "", "const git_oid *"},
      {"export and calling-convention words", "/** x */\nextern DECLSPEC int SDLCALL SDL_Init(Uint32 flags);",
       Kind::kFunction, "SDL_Init", "flags", "", "int"},
      {"capitals around a mixed-case type",
       "/** x */\nextern DECLSPEC SDL_bool SDLCALL SDL_HasIntersection(const SDL_Rect * A,\n"
       "                                                     const SDL_Rect * B);",
       Kind::kFunction, "SDL_HasIntersection", "A|B", "", "SDL_bool"},
      {"attributes after the parameters",
       "/** x */\nextern DECLSPEC void SDLCALL SDL_Log(SDL_PRINTF_FORMAT_STRING const char *fmt, ...) "
       "SDL_PRINTF_VARARG_FUNC(1);",
       Kind::kFunction, "SDL_Log", "fmt|...", "", "void"},
      {"format annotation before the result", "/** x */\n__printf(2, 3) int logit(int lvl, const char *fmt, ...);",
       Kind::kFunction, "logit", "lvl|fmt|...", "", "int"},
      {"attribute after the parameters", "/** x */\nint f(int a) __attribute__((nonnull(1))) __must_hold(&l);",
       Kind::kFunction, "f", "a", "", "int"},
      {"kernel linkage and section words", "/** x */\nasmlinkage __visible void __init start_kernel(void)\n{\n}\n",
       Kind::kFunction, "start_kernel", "", "", "asmlinkage __visible void __init"},
      {"struct result on its own line",
       "/** x */\nstatic struct page *\nalloc_one(gfp_t gfp,\n          unsigned int order)\n{\n}\n",
       Kind::kFunction, "alloc_one", "gfp|order", "", "struct page *"},
      {"enum result", "/** x */\nstatic enum dma_status fsl_tx_status(struct dma_chan *dchan)\n{\n}\n",
       Kind::kFunction, "fsl_tx_status", "dchan", "", "enum dma_status"},
      {"function pointer parameter", "/** x */\nvoid on(int sig, void (*handler)(int));", Kind::kFunction, "on",
       "sig|handler"},
      {"array parameter", "/** x */\nint sum(const int v[static 4], size_t n);", Kind::kFunction, "sum", "v|n"},
      {"a body with conditional braces",
       "/** x */\nvoid f(void)\n{\n#ifdef A\n\tif (a) {\n#else\n\tif (b) {\n#endif\n\t}\n}\n/** y */\n",
       Kind::kFunction, "f"},
      {"declaring macro call", "/** x */\nDEFINE_MUTEX(big_lock);", Kind::kFunction, "DEFINE_MUTEX", "big_lock"},

      // Macros.
      {"function-like define", "/** x */\n#define max(a, b) ((a) > (b) ? (a) : (b))\n", Kind::kMacro, "max",
       "a|b", "", "", "", "#define max(a, b)"},
      {"define over continued lines",
       "/** x */\n#define DEFINE_KFIFO(fifo, type, size) \\\n\tDECLARE_KFIFO(fifo, type, size) = \\\n"
       "\t(typeof(fifo)) { }\n",
       Kind::kMacro, "DEFINE_KFIFO", "fifo|type|size", "", "", "", "#define DEFINE_KFIFO(fifo, type, size)"},
      {"variadic macro", "/** x */\n#define pr_x(fmt, args...) printk(fmt, ##args)\n#define y(...) z\n",
       Kind::kMacro, "pr_x", "fmt|args"},
      {"object-like define", "/** x */\n#define BUF_SIZE   (4 * 1024) /* bytes */\n", Kind::kDefine, "BUF_SIZE", "",
       "", "", "", "#define BUF_SIZE (4 * 1024)"},
      {"object-like define whose value opens with a parenthesis after a blank", "/** x */\n#define N (1)\n",
       Kind::kDefine, "N"},
      {"other directives first", "/** x */\n#ifdef CONFIG_X\n# include <x.h>\n#endif\n#define ON 1\n", Kind::kDefine,
       "ON"},

      // Types.
      {"struct with members",
       "/** x */\nstruct foo {\n\tint a, b;\n\tchar name[16];\n\tunsigned x:1, :3;\n\tint (*fn)(int);\n"
       "\tconst struct bar *bars[2];\n\tDECLARE_BITMAP(mask, 64);\n};\n",
       Kind::kStruct, "foo", "", "a|b|name|x|fn|bars|mask", "", "foo"},
      {"nested structs and unions",
       "/** x */\nstruct nested {\n\tunion {\n\t\tstruct {\n\t\t\tint m1;\n\t\t};\n\t\tvoid *m2;\n\t};\n"
       "\tunion {\n\t\tstruct {\n\t\t\tint m1;\n\t\t} st1;\n\t\tlong m3;\n\t} bar;\n};\n",
       Kind::kStruct, "nested", "", "m1|m2|bar|bar.st1|bar.st1.m1|bar.m3", "", "nested"},
      {"attributes after the body", "/** x */\nstruct hdr {\n\t__le16 len;\n\tu8 data[];\n} __packed __aligned(4);\n",
       Kind::kStruct, "hdr", "", "len|data", "", "hdr"},
      {"attribute before the tag", "/** x */\nstruct __attribute__((packed)) hdr {\n\tint a;\n};\n", Kind::kStruct,
       "hdr", "", "a", "", "hdr"},
      {"union", "/** x */\nunion val {\n\tint i;\n\tdouble d;\n};", Kind::kUnion, "val", "", "i|d", "", "val"},
      {"enum with initialisers",
       "/** x */\nenum flags {\n\tF_A = 1 << 0,\n\tF_B = BIT(1),\n\tF_C = (F_A | F_B),\n};\n", Kind::kEnum, "flags",
       "", "F_A|F_B|F_C", "", "flags"},
      {"typedef of an anonymous struct", "/** x */\ntypedef struct {\n\tint x, y;\n\tint w, h;\n} SDL_Rect;\n",
       Kind::kStruct, "SDL_Rect", "", "x|y|w|h"},
      {"typedef of a tagged struct", "/** x */\ntypedef struct SDL_Rect {\n\tint x;\n} SDL_Rect_t;\n", Kind::kStruct,
       "SDL_Rect_t", "", "x", "", "SDL_Rect"},
      {"typedef of an enum", "/** x */\ntypedef enum {\n\tSDL_FALSE = 0,\n\tSDL_TRUE = 1\n} SDL_bool;\n",
       Kind::kEnum, "SDL_bool", "", "SDL_FALSE|SDL_TRUE"},
      {"directives in a body", "/** x */\nstruct s {\n\tint a;\n#ifdef CONFIG_B\n\tint b;\n#endif\n};\n",
       Kind::kStruct, "s", "", "a|b"},
      {"struct declared alone", "/** x */\nstruct opaque;\n", Kind::kStruct, "opaque", "", "", "", "opaque"},
      {"struct text as written less comments",
       "/** x */\nstruct p {\n\tint a; /**< the a */\n\t/* plain */\n\tint b;\n};\n", Kind::kStruct, "p", "", "a|b", "",
       "p", "struct p {\n\tint a;\n\tint b;\n};"},

      // Typedefs and variables.
      {"function pointer typedef", "/** x */\ntypedef int (*cb_t)(void *data, size_t len);", Kind::kTypedef, "cb_t",
       "data|len"},
      {"calling convention in a function pointer typedef",
       "/** x */\ntypedef int (SDLCALL * SDL_ThreadFunction) (void *data);", Kind::kTypedef, "SDL_ThreadFunction",
       "data"},
      {"function pointer typedef made by a macro",
       "/** x */\ntypedef int GIT_CALLBACK(git_apply_delta_cb)(\n\tconst git_diff_delta *delta,\n\tvoid *payload);",
       Kind::kTypedef, "git_apply_delta_cb", "delta|payload"},
      {"function typedef", "/** x */\ntypedef void work_fn(struct work *w);", Kind::kTypedef, "work_fn", "w"},
      {"plain typedef", "/** x */\ntypedef unsigned long __kernel_ulong_t;", Kind::kTypedef, "__kernel_ulong_t"},
      {"typedef of a struct name", "/** x */\ntypedef struct git_repository git_repository;", Kind::kTypedef,
       "git_repository", "", "", "", "git_repository"},
      {"extern global", "/** x */\nextern const char *names[];", Kind::kVariable, "names"},
      {"variable with an initialiser", "/** x */\nstatic int level = 3, other;", Kind::kVariable, "level"},
      {"table with an initialiser", "/** x */\nstatic const struct id ids[] = {\n\t{ 1, \"a;b\" },\n\t{ }\n};\n",
       Kind::kVariable, "ids"},
      {"function pointer variable", "/** x */\nextern void (*hook)(int why);", Kind::kVariable, "hook", "why"},

      // Nothing to read.
      {"another documentation comment", "/** x */\n/** y */\nint f(void);", Kind::kNone, ""},
      {"end of the text", "/** x */\n", Kind::kNone, ""},
      {"end of a scope", "struct s {\n\tint a;\n\t/** x */\n};\n", Kind::kNone, ""},
      {"unbalanced parentheses", "/** x */\nint f(int a));", Kind::kNone, ""},
      {"prototype left open at the end", "/** x */\nint f(int a,", Kind::kNone, ""},
  };
  return all;
}

// Compares one result with its row. The checks are EXPECTs, so one wrong value does not keep the
// others from being reported.
void expect_case(const Case& c, const CDecl& d) {
  EXPECT_EQ(d.kind, c.kind);
  EXPECT_EQ(d.name, c.name);
  EXPECT_EQ(names(d.params), c.params);
  EXPECT_EQ(names(d.members), c.members);
  // A row that leaves this out says nothing about the return type, so a result type that is
  // wrongly filled in for such a row passes here.
  if (!c.return_type.empty()) {
    EXPECT_EQ(d.return_type, c.return_type);
  }
  if (!c.tag.empty()) {
    EXPECT_EQ(d.tag_name, c.tag);
  }
  if (!c.text.empty()) {
    EXPECT_EQ(d.text, c.text);
  }
}

TEST(ReadDeclaration, Cases) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    expect_case(c, read_after_first(c.source));
  }
}

// A CR LF file reads as its LF form does, lines and texts included.
TEST(ReadDeclaration, CrLfAsLf) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    CDecl lf = read_after_first(c.source);
    CDecl d = read_after_first(crlf(c.source));
    // The row's wanted strings contain LF alone, so this also shows that no CR gets into names,
    // return type or text.
    expect_case(c, d);
    // The table holds no line numbers and leaves some return types and texts unchecked; comparing
    // with the LF reading covers these for every row.
    EXPECT_EQ(d.line, lf.line);
    EXPECT_EQ(d.return_type, lf.return_type);
    EXPECT_EQ(d.text, lf.text);
    // Stops at the shorter list, so that a differing count cannot index past the end of either;
    // the joined names were already compared in expect_case.
    for (size_t i = 0; i < d.members.size() && i < lf.members.size(); ++i) {
      EXPECT_EQ(d.members[i].text, lf.members[i].text);
      EXPECT_EQ(d.members[i].line, lf.members[i].line);
    }
  }
}

TEST(ReadDeclaration, LinesAndEnd) {
  const std::string source = "/** x */\n\n#include <a.h>\nint\nf(int a,\n  int b);\nint g;\n";
  CDecl d = read_after_first(source);
  EXPECT_EQ(d.line, 4u);
  // An ASSERT, because the next lines index both parameters.
  ASSERT_EQ(d.params.size(), 2u);
  EXPECT_EQ(d.params[0].line, 5u);
  EXPECT_EQ(d.params[1].line, 6u);
  // The end lies just past the semicolon; the newline after it is left unread.
  EXPECT_EQ(source.substr(d.end), "\nint g;\n");

  const std::string define = "/** x */\n#define A(x) \\\n  (x)\nint g;\n";
  // A define ends differently from a prototype: its end lies past the newline of its last
  // continued line, so the rest begins at "int g;" with no newline before it.
  EXPECT_EQ(define.substr(read_after_first(define).end), "int g;\n");
}

// Where a function's body ends: its braces count, but not those in
// literals and comments; of the branches of a conditional only the last's,
// and a "#" is a directive only with blanks alone before it on its line.
TEST(ReadDeclaration, EndOfABody) {
  // Each branch opens a brace and a single one after the #endif closes it. In "{", these lines,
  // "}" the outer brace and the last branch's make two opened, and two are closed. Counting both
  // branches would make three, and the body would seem to run on past its end.
  const std::string branches = "#if A\n\t{\n#else\n\t{\n#endif\n\t}\n";
  struct Case {
    const char* what;
    std::string body;  // the end belongs just before "/*E*/"
  };
  // The cases with a "#" that is no directive need one more "}" than the others. There the #if is
  // plain text, so the braces of both branches count: with the outer one three are opened and
  // three closed. Taking it for a directive would end the body one brace too early.
  const Case cases[] = {
      {"a conditional at the margin", "{\n" + branches + "}/*E*/"},
      {"an indented conditional", "{\n  \t" + branches + "}/*E*/"},
      {"a conditional after a comment's line", "{\n/* a */\n" + branches + "}/*E*/"},
      {"a conditional after a string open at its line end", "{\n\tx = \"open\n" + branches + "}/*E*/"},
      {"a # after code on its line", "{ x; " + branches + "}\n}/*E*/"},
      {"a # first in the body, on the line of its brace", "{" + branches + "}\n}/*E*/"},
      {"a # after a comment that ends on its line", "{\n/* a\n */ " + branches + "}\n}/*E*/"},
      {"braces in literals and comments", "{\n\ts = \"}\"; c = '}'; /* } */ // }\n\tt = \"\\\"}\";\n}/*E*/"},
      {"a long body", "{\n" + std::string(100, ' ') + "int x;" + std::string(50, '\t') + "\n}/*E*/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string source = "/** x */\nvoid f(void)\n" + c.body + "\nint g;\n";
    CDecl d = read_after_first(source);
    EXPECT_EQ(d.kind, Kind::kFunction);
    // The marker follows the closing brace directly, so its offset is one past that brace, which
    // is where the end belongs.
    EXPECT_EQ(d.end, source.find("/*E*/"));
  }
}

// Trailing comments belong to the field before them; other comments in a
// body or a parameter list to the field after them.
TEST(ReadDeclaration, CommentsOfFields) {
  struct FieldCase {
    const char* what;
    std::string source;
    // The outer list has one entry for each field in the order of the result, empty for a field
    // without comments. A named inner struct is a field too and comes before its members: in the
    // nested case the entries are for the struct `in`, its x, and then y.
    std::vector<std::vector<std::string>> comments;  // per field, the comments' texts
    // Chooses which list of the result is compared: the parameters when true, the members when
    // false.
    bool params;
  };
  const FieldCase cases[] = {
      {"trailing after members",
       "/** s */\nstruct s {\n\tint a; /**< the a */\n\tint b; ///< the b\n\tint c;\n};",
       {{"/**< the a */"}, {"///< the b"}, {}}, false},
      {"comments before members",
       "/** s */\nstruct s {\n\t/** @a: the a */\n\tint a;\n\t/// the b\n\tint b;\n};",
       {{"/** @a: the a */"}, {"/// the b"}}, false},
      {"trailing in a nested struct",
       "/** s */\nstruct s {\n\tstruct {\n\t\tint x; /**< x */\n\t} in;\n\tint y; /**< y */\n};",
       {{}, {"/**< x */"}, {"/**< y */"}}, false},
      {"enumerators, trailing before and after the comma",
       "/** e */\nenum e {\n\tA = 1, /**< a */\n\tB /**< b */,\n\tC /**< c */\n};",
       {{"/**< a */"}, {"/**< b */"}, {"/**< c */"}}, false},
      {"parameters", "/** f */\nint f(int a, /**< a */\n      int b /**< b */);", {{"/**< a */"}, {"/**< b */"}},
       true},
      {"a comment at the end of a body goes to the last field",
       "/** s */\nstruct s {\n\tint a;\n\t/** late */\n};", {{"/** late */"}}, false},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Both line ends go through the same expectations, since comment texts come out without CRs.
    for (const std::string& source : {c.source, crlf(c.source)}) {
      std::vector<FoundComment> found;
      CDecl d = read_after_first(source, &found);
      const std::vector<CField>& fields = c.params ? d.params : d.members;
      // Has to stop the test on a mismatch, because the loop below indexes the wanted lists by
      // field.
      ASSERT_EQ(fields.size(), c.comments.size());
      for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].name);
        std::vector<std::string> texts;
        // The indices point into the list the declaration was read with, which read_after_first
        // handed back in `found`; the bound is asserted before each use.
        for (size_t k : fields[i].comments) {
          ASSERT_LT(k, found.size());
          texts.push_back(found[k].text);
        }
        EXPECT_EQ(texts, c.comments[i]);
      }
    }
  }
}

// The markers are plain comments, not documentation. "private:" hides the members after it until
// "public:", whatever words follow the colon, and also reaches into the unnamed union. Hidden
// members stay in the list with their flag set, so a caller has to look at `hidden`.
TEST(ReadDeclaration, PrivateMembersAreHidden) {
  const std::string source =
      "/** s */\nstruct s {\n\tint a;\n\t/* private: internal */\n\tint b;\n\tunion {\n\t\tint c;\n\t};\n"
      "\t/* public: */\n\tint d;\n\t/* private: */\n\tint e;\n};";
  CDecl d = read_after_first(source);
  // Asserted first so that each digit below lines up with a known name: a and d are shown, b, c
  // and e hidden, which gives 01101.
  ASSERT_EQ(names(d.members), "a|b|c|d|e");
  std::string hidden;
  for (const CField& f : d.members) hidden += f.hidden ? '1' : '0';
  EXPECT_EQ(hidden, "01101");
}

// A trailing comment outside a declaration documents the one before it.
TEST(ReadDeclarationBefore, Cases) {
  struct BeforeCase {
    const char* what;
    std::string source;
    Kind kind;
    std::string name;
  };
  const BeforeCase cases[] = {
      {"after a define's value", "#define SDL_INIT_VIDEO 0x20u /**< video */\n", Kind::kDefine, "SDL_INIT_VIDEO"},
      {"after a function-like define", "#define SQ(x) ((x) * (x)) ///< square\n", Kind::kMacro, "SQ"},
      {"after a global", "int a;\nint level; ///< the level\n", Kind::kVariable, "level"},
      {"on the line after", "#define B 2\n  /**< the b */\n", Kind::kDefine, "B"},
      {"after another comment's declaration", "/** a */ int a; /**< more */\n", Kind::kVariable, "a"},
      {"at the start", "/**< nothing */\nint a;\n", Kind::kNone, ""},
      {"a declaration that goes on past the comment", "int f(int a, /**< a */\n      int b);\n", Kind::kNone, ""},
  };
  for (const BeforeCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& source : {c.source, crlf(c.source)}) {
      std::vector<FoundComment> comments = find_doc_comments(source);
      // Finds the first trailing comment. In the case "after another comment's declaration" the
      // list begins with the ordinary comment before `int a;`, so the index is 1 there, not 0.
      size_t i = 0;
      while (i < comments.size() && !comments[i].trailing) ++i;
      ASSERT_LT(i, comments.size());
      // Takes the comment's index, not an offset as read_declaration does. A declaration that is
      // still open at the comment, such as a parameter list that goes on after it, gives kNone.
      CDecl d = read_declaration_before(source, i, comments);
      EXPECT_EQ(d.kind, c.kind);
      EXPECT_EQ(d.name, c.name);
    }
  }
  // An index outside the list, here 3 in an empty one, gives kNone too.
  EXPECT_EQ(read_declaration_before("int a;", 3, {}).kind, Kind::kNone);
}

// Hostile input ends in a value, never in a hang or a crash.
TEST(ReadDeclaration, HostileInput) {
  // Deep nesting of braces and parentheses, closers without openers, a body full of quotes, and
  // texts that stop within a define, a directive or a comment. A reader that called itself for
  // each open brace would go 100000 calls deep on the first. The last text is built with a length,
  // because its zero byte would otherwise end the string.
  std::vector<std::string> sources = {
      "/** x */\nstruct s {" + std::string(100000, '{'),
      "/** x */\nint f(" + std::string(100000, '('),
      "/** x */\n" + std::string(100000, '}'),
      "/** x */\nint f(void)\n{" + std::string(50000, '"'),
      "/** x */\n#define A \\",
      "/** x */\n#define",
      "/** x */\nstruct { int a; /* open",
      "/** x */ /**< y */",
      std::string("/** x */\nint\0f(int a);", 23),
  };
  // None of these 2000 bodies is closed, and the loop below reads from each comment, so a read
  // that looks for the closing brace may run to the end of the text each time. This keeps the cost
  // of repeated long reads in view.
  std::string many;
  for (int i = 0; i < 2000; ++i) many += "/** x */ int f" + std::to_string(i) + "(int a) {\n";
  sources.push_back(many);
  for (const std::string& s : sources) {
    std::vector<FoundComment> comments = find_doc_comments(s);
    // Reads from every comment, trailing ones included, unlike read_after_first, which stops at
    // the first that is not trailing.
    for (const FoundComment& c : comments) {
      CDecl d = read_declaration(s, c.end, comments);
      // Callers cut the source at `end`, so it has to stay within the text even when the
      // declaration is left unfinished.
      EXPECT_LE(d.end, s.size());
    }
    // Offsets past the end read nothing.
    EXPECT_EQ(read_declaration(s, s.size() + 10, comments).kind, Kind::kNone);
  }
}

}  // namespace
