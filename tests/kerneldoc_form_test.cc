// Tests of the kernel-doc form end to end through the scanner of several
// forms: a source file in, its entries and warnings out, each case with LF
// and with CR LF line ends; and the warnings of a whole run of the binary.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "crlf.h"
#include "c_form.h"
#include "c_scan.h"
#include "doc_text.h"
#include "e2e.h"
#include "kerneldoc_form.h"
#include "scan_file.h"

namespace {

// The record of a file as lines: an entry as
//   KIND NAME @LINE [params a=TEXT b=] [members ...] [Title=TEXT] [desc=TEXT]
// (a field without text shows as "name="), a warning as "W LINE CLASS".
std::string show_fields(const char* what, const std::vector<DocField>& fields) {
  if (fields.empty()) return "";
  std::string out = std::string(" ") + what;
  for (const DocField& f : fields) out += " " + f.name + "=" + show(f.text);
  return out;
}

std::vector<std::string> shown(const FileRecord& record) {
  std::vector<std::string> out;
  for (const ScanEvent& e : record) {
    if (e.kind == ScanEvent::Kind::kWarning) {
      out.push_back("W " + std::to_string(e.warning.pos.line) + " " + e.warning.cls);
      continue;
    }
    if (!e.entry) continue;
    const DocEntry& d = *e.entry;
    std::string line = d.kind + " " + (d.name.empty() ? d.title : d.name) + " @" + std::to_string(d.pos.line);
    if (!d.summary.empty()) line += " (" + show(d.summary) + ")";
    line += show_fields("params", d.params);
    line += show_fields("members", d.members);
    for (const DocSection& s : d.sections) line += " [" + s.title + "=" + show(s.text) + "]";
    if (!d.description.empty()) line += " desc=" + show(d.description);
    out.push_back(line);
  }
  return out;
}


std::vector<std::string> scan_kerneldoc(const std::string& source) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(), {{"t.h", source}});
  CReaders readers{{&kerneldoc_reader}};
  FileScanner scanner(c_rules, {}, &readers);
  ScanResult r = scanner.scan(dir / "t.h");
  EXPECT_FALSE(r.failure);
  return shown(r.record);
}

struct Case {
  const char* name;
  const char* source;
  std::vector<std::string> expected;
};

const Case kCases[] = {
    // The first line's forms.
    {"FunctionWithParentheses",
     "/**\n * foo() - Do foo.\n * @a: the a\n */\nint foo(int a);\n",
     {"W 5 return-missing", "function foo @1 (Do foo.) params a=P:the a"}},
    {"FunctionWithoutParentheses",
     "/**\n * foo - Do foo.\n */\nvoid foo(void);\n",
     {"function foo @1 (Do foo.)"}},
    {"StructUnionEnumTypedef",
     "/**\n * struct s - An s.\n * @x: the x\n */\nstruct s { int x; };\n"
     "/**\n * union u - A u.\n * @y: the y\n */\nunion u { long y; };\n"
     "/**\n * enum e - An e.\n * @E_A: first\n */\nenum e { E_A, };\n"
     "/**\n * typedef t_t - A t.\n */\ntypedef unsigned long t_t;\n",
     {"struct s @1 (An s.) members x=P:the x", "union u @6 (A u.) members y=P:the y",
      "enum e @11 (An e.) members E_A=P:first", "typedef t_t @16 (A t.)"}},
    {"DocSection",
     "/**\n * DOC: Theory of operation\n *\n * The ring holds %RING_MAX entries.\n */\n",
     {"doc Theory of operation @1 desc=P:The ring holds `RING_MAX` entries."}},

    // Fields: continuations, variadic and nested members, sections.
    {"ContinuationLines",
     "/**\n * foo() - Do foo.\n * @a: the a,\n *      over two lines\n * @...: the rest\n *\n"
     " * Longer text.\n *\n * Return: zero,\n * or an error.\n * Context: any.\n */\n"
     "int foo(int a, ...);\n",
     {"function foo @1 (Do foo.) params a=P:the a, over two lines ...=P:the rest"
      " [Return=P:zero, or an error.] [Context=P:any.] desc=P:Longer text."}},
    {"NestedMembers",
     "/**\n * struct s - An s.\n * @in: the inner one\n * @in.x: its x\n * @y: the y\n */\n"
     "struct s {\n\tstruct {\n\t\tint x;\n\t} in;\n\tint y;\n};\n",
     {"struct s @1 (An s.) members in=P:the inner one in.x=P:its x y=P:the y"}},
    {"InlineMemberComments",
     "/**\n * struct s - An s.\n */\nstruct s {\n\t/** @x: the x */\n\tint x;\n"
     "\t/**\n\t * @y: the y,\n\t * longer\n\t */\n\tint y;\n};\n",
     {"struct s @1 (An s.) members x=P:the x y=P:the y, longer"}},
    {"PrivateMembersNeedNoText",
     "/**\n * struct s - An s.\n * @x: the x\n * @z: the z\n */\n"
     "struct s {\n\tint x;\n\t/* private: */\n\tint y;\n\t/* public: */\n\tint z;\n};\n",
     {"struct s @1 (An s.) members x=P:the x z=P:the z"}},

    // The declarations.
    {"AnnotatedPrototypeOverLines",
     "/**\n * foo() - Do foo.\n * @dev: the device\n * @n: how many\n */\n"
     "static __always_inline __must_check\nunsigned long\n__attribute__((nonnull))"
     " foo(struct device *dev,\n\t\tunsigned int n)\n{\n\treturn n;\n}\n",
     {"W 10 return-missing", "function foo @1 (Do foo.) params dev=P:the device n=P:how many"}},
    {"FunctionLikeAndObjectLikeMacros",
     "/**\n * MAX() - The larger.\n * @a: one\n * @b: other\n */\n#define MAX(a, b) \\\n\t((a) > (b) ? (a) : (b))\n"
     "/**\n * RING_MAX - The most entries.\n */\n#define RING_MAX 64\n",
     {"macro MAX @1 (The larger.) params a=P:one b=P:other", "define RING_MAX @8 (The most entries.)"}},
    {"TypedefStructAndFunctionPointer",
     "/**\n * struct s - An s.\n * @x: the x\n */\ntypedef struct s {\n\tint x;\n} s_t;\n"
     "/**\n * typedef cb_t - A callback.\n * @arg: its argument\n */\ntypedef int (*cb_t)(void *arg);\n",
     {"struct s @1 (An s.) members x=P:the x", "typedef cb_t @8 (A callback.) params arg=P:its argument"}},
    {"Tracepoint",
     "/**\n * ring_full - The ring filled up.\n * @r: the ring\n */\n"
     "TRACE_EVENT(ring_full,\n\tTP_PROTO(struct ring *r),\n\tTP_ARGS(r),\n\tTP_STRUCT__entry(__field(int, n)),\n"
     "\tTP_fast_assign(__entry->n = r->n;),\n\tTP_printk(\"%d\", __entry->n)\n);\n",
     {"function trace_ring_full @1 (The ring filled up.) params r=P:the ring"}},
    {"SystemCalls",
     "/**\n * sys_dup2 - Duplicate.\n * @oldfd: the old one\n * @newfd: the new one\n */\n"
     "SYSCALL_DEFINE2(dup2, unsigned int, oldfd,\n\t\tconst char __user *, newfd)\n{\n\treturn 0;\n}\n"
     "/**\n * sys_getpid - The caller's id.\n */\nSYSCALL_DEFINE0(getpid)\n{\n\treturn 0;\n}\n"
     "/**\n * compat_sys_open - Open.\n * @fd: the fd\n */\nCOMPAT_SYSCALL_DEFINE2(open, int, fd, int, flags)\n{\n}\n",
     {"W 8 return-missing", "function sys_dup2 @1 (Duplicate.) params oldfd=P:the old one newfd=P:the new one",
      "W 15 return-missing", "function sys_getpid @11 (The caller's id.)", "W 23 param-missing",
      "W 23 return-missing",
      "function compat_sys_open @18 (Open.) params fd=P:the fd flags="}},
    {"FunctionPointers",
     "struct ops {\n/**\n * probe() - Probe.\n * @dev: the device\n * @x: no such\n */\n"
     "\tint (*probe)(struct device *dev, int id);\n};\n"
     "/**\n * hook - A hook.\n * @n: its n\n */\nvoid (*hook)(int n);\n",
     {"W 7 param-missing", "W 7 param-excess", "function probe @2 (Probe.) params dev=P:the device id=",
      "function hook @9 (A hook.) params n=P:its n"}},

    // The text: highlights, references, literal blocks, lists, no markup.
    {"HighlightsAndReferences",
     "/**\n * foo() - Do foo.\n * @a: the a\n *\n * Uses @a, %NULL, ``x + 1``, bar(), &struct s, &s.x and\n"
     " * &enum e; <b>x</b> & y stays text.\n */\nvoid foo(int a);\n",
     {"function foo @1 (Do foo.) params a=P:the a desc=P:Uses `a`, `NULL`, `x + 1`, {bar()->bar},"
      " {struct s->s}, {s.x->s} and {enum e->e}; <b>x</b> & y stays text."}},
    {"LiteralBlockAndList",
     "/**\n * foo() - Do foo.\n *\n * Like this::\n *\n *   foo();\n *\n * - one\n * - two\n */\nvoid foo(void);\n",
     {"function foo @1 (Do foo.) desc=P:Like this: / CODE:foo(); / UL:one | two"}},

    // The warnings, at the line where the declaration's head ends (a
    // function's "{"); a comment of another shape at its first text line,
    // as the kernel's tool gives them. The record holds return-missing; the
    // run prints it only when asked.
    {"UndescribedAndExcessParameters",
     "/**\n * foo() - Do foo.\n * @a: the a\n * @c: no such\n */\nint foo(int a,\n\tint b)\n{\n\treturn 0;\n}\n",
     {"W 8 param-missing", "W 8 param-excess", "W 8 return-missing", "function foo @1 (Do foo.) params a=P:the a b="}},
    {"UndescribedMember",
     "/**\n * struct s - An s.\n * @x: the x\n */\nstruct s {\n\tint x;\n\tint y;\n};\n",
     {"W 8 member-missing", "struct s @1 (An s.) members x=P:the x"}},
    {"NameOfAnotherDeclaration",
     "/**\n * foo() - Do foo.\n */\nvoid bar(void);\n",
     {"W 4 name-mismatch", "function foo @1 (Do foo.)"}},
    {"NoDeclaration",
     "/**\n * foo() - Do foo.\n */\n",
     {"W 4 declaration-missing", "function foo @1 (Do foo.)"}},
    {"NotKernelDoc",
     "/**\n * Just a comment.\n */\nint x;\n/** Shares its line: plain. */\nint y;\n",
     {"W 2 not-kernel-doc"}},
};

class KernelDocForm : public testing::TestWithParam<Case> {};

TEST_P(KernelDocForm, ReadsWithLfAndCrLf) {
  const Case& c = GetParam();
  EXPECT_EQ(scan_kerneldoc(c.source), c.expected) << "LF";
  EXPECT_EQ(scan_kerneldoc(crlf(c.source)), c.expected) << "CR LF";
}

INSTANTIATE_TEST_SUITE_P(Cases, KernelDocForm, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Lines of a register table and plain comments, exactly `size` bytes long.
std::string table_lines(size_t size) {
  std::string text;
  if (size == 0) return text;
  while (text.size() + 12 + 40 <= size) text += "#define R 1\n";
  text += "/*" + std::string(size - text.size() - 5, ' ') + "*/\n";
  return text;
}

// A large file is read whole only when it holds an opener: a comment is
// found wherever it stands, also where a block of the read ends inside
// its opener.
TEST(KernelDocLargeFile, ACommentIsFoundWhereverItStands) {
  constexpr size_t kBlock = size_t(256) << 10;
  const std::string comment = "/**\n * foo() - Do foo.\n */\nvoid foo(void);\n";
  for (size_t at : {size_t(0), kBlock - 2, kBlock - 1, kBlock, 3 * kBlock + 1, 5 * kBlock - 100}) {
    SCOPED_TRACE(at);
    const std::string before = table_lines(at);
    const std::string source = before + comment + table_lines(5 * kBlock + 7 - at);
    ASSERT_GT(source.size(), size_t(1) << 20);
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    EXPECT_EQ(scan_kerneldoc(source),
              std::vector<std::string>{"function foo @" + std::to_string(line) + " (Do foo.)"});
  }
}

// The run prints the warnings in walk order (a module's header before its
// source), in the one form, with their class, and their count at the end;
// a missing Return: section is not among them unless asked for.
// One scanner reads files of every size in turn, as a worker does: a file
// larger than the room kept from the last one, larger than any room kept,
// and small ones after those; its comment at the end, past every step the
// room grows by, is read whole, on its own line, with either line end.
TEST(KernelDocFiles, OfEverySizeAreReadWhole) {
  const size_t sizes[] = {100, size_t(300) << 10, 100, size_t(5) << 20, 100, size_t(3) << 20, 100};
  CReaders readers{{&kerneldoc_reader}};
  FileScanner scanner(c_rules, {}, &readers);
  e2e::TempDir dir;
  int n = 0;
  for (bool cr : {false, true}) {
    for (size_t size : sizes) {
      SCOPED_TRACE(std::to_string(size) + (cr ? " CR LF" : " LF"));
      size_t lines = size / 10;
      std::string source;
      source.reserve(size + 100);
      for (size_t i = 0; i < lines; ++i) source += "int pad;\n";
      source += "/**\n * last() - The last.\n */\nvoid last(void);\n";
      std::string name = "f" + std::to_string(n++) + ".h";
      e2e::write_tree(dir.path(), {{name, cr ? crlf(source) : source}});
      ScanResult r = scanner.scan(dir / name);
      ASSERT_FALSE(r.failure);
      EXPECT_EQ(shown(r.record), std::vector<std::string>{"function last @" + std::to_string(lines + 1) +
                                                          " (The last.)"});
    }
  }
}

TEST(KernelDocRun, PrintsTheWarningsInWalkOrder) {
  e2e::TempDir dir;
  e2e::write_tree(dir.path(),
                  {{"a.c", "/**\n * a_impl() - A.\n */\nint a_other(void)\n{\n\treturn 0;\n}\n"},
                   {"a.h", "/**\n * a() - A.\n * @m: no such\n */\nint a(int n);\n/**\n * Plain.\n */\n"}});
  e2e::Result r = e2e::run_kivra({"-q", "--comments", "kernel-doc", "-o", "out"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(e2e::lines_of(r.err),
            (std::vector<std::string>{
                "a.h:5: warning: parameter 'n' of 'a' is not described [-Wparam-missing]",
                "a.h:5: warning: parameter 'm' is described but 'a' has none of that name [-Wparam-excess]",
                "a.h:7: warning: comment opens with '/**' but its first line does not name an item as kernel-doc"
                " does [-Wnot-kernel-doc]",
                "a.c:5: warning: kernel-doc comment for 'a_impl' is followed by the declaration of 'a_other'"
                " [-Wname-mismatch]",
                "kivra: 4 warnings",
            }));
  EXPECT_EQ(r.out, "");
}

// The example tree in the kernel's style reads without a warning.
TEST(KernelDocRun, ExampleTreeReadsCleanly) {
  e2e::TempDir dir;
  e2e::Result r = e2e::run_kivra({"-q", "--comments", "kernel-doc", "-o", dir.path(), "--json", dir / "m.json",
                                  std::string(KIVRA_SOURCE_DIR) + "/examples/kernel-doc"},
                                 dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::string json = e2e::read_file(dir / "m.json");
  for (const char* name : {"\"ring_push\"", "\"ring\"", "\"RING_MAX\"", "\"ring_state\"", "\"Ring buffers\""})
    EXPECT_NE(json.find(name), std::string::npos) << name;
}

}  // namespace
