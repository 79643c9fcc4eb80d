// Tests of the Doxygen form through the scanner of several forms, in
// process: small sources, each read as LF and as CR LF, and the entries,
// tags and warnings they give.
#include <gtest/gtest.h>

#include <string>

#include "crlf.h"
#include "c_form.h"
#include "c_scan.h"
#include "doc_text.h"
#include "doxygen_form.h"
#include "scan_fixture.h"
#include "scan_file.h"

namespace {


// An entry in one line: kind name [tags] S:summary D:description
// @param[dir]:text =retval #Section:text .member:text.
std::string show(const DocEntry& e) {
  // An entry without a name leaves two blanks behind its kind, as in the expected "doc  [module]".
  std::string out = e.kind + " " + e.name;
  if (!e.title.empty()) out += " \"" + e.title + "\"";
  out += " [";
  for (size_t i = 0; i < e.tags.size(); ++i) out += (i ? "," : "") + e.tags[i];
  out += "]";
  // The summary is a plain run of spans and shows no block mark, while the description is made of
  // blocks and starts with one, such as "P:" or "CODE:".
  if (!e.summary.empty()) out += " S:" + show(e.summary);
  if (!e.description.empty()) out += " D:" + show(e.description);
  for (const DocField& p : e.params)
    out += " @" + p.name + (p.direction.empty() ? "" : "[" + p.direction + "]") + ":" + show(p.text);
  for (const DocSection& s : e.sections) out += " #" + s.title + ":" + show(s.text);
  // A member is shown even when it has no text: the undocumented E_A of enum e comes out as
  // ".E_A:".
  for (const DocField& m : e.members) out += " ." + m.name + ":" + show(m.text);
  return out;
}

// What reading `source` with the Doxygen form records: entries and
// warnings, one a line.
std::string read(const std::string& source) {
  // The scanner is handed the address of readers, so readers is declared first and destroyed last.
  CReaders readers{{&doxygen_reader}};
  FileScanner scanner(c_rules, {}, &readers);
  ScanResult result = scan_fixture::scan_text(scanner, source);
  // This is an EXPECT because the fatal ASSERT forms return without a value, which a function
  // giving a string cannot do.
  EXPECT_FALSE(result.failure);
  std::string out;
  // The record is walked in order, so the expected text also fixes where a warning stands among
  // the entries: the one for \frob comes before the function it was found in.
  for (const ScanEvent& e : result.record) {
    if (e.entry) out += show(*e.entry) + "\n";
    if (e.kind == ScanEvent::Kind::kWarning)
      out += "W" + std::to_string(e.warning.pos.line) + " " + e.warning.cls + ": " + e.warning.text + "\n";
  }
  return out;
}

// In expected, an empty string means that the source gives neither an entry nor a warning.
struct Case {
  const char* what;
  const char* source;
  const char* expected;
};

// Takes the table as a pair of pointers because the tables differ in length.
void run(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    EXPECT_EQ(read(c->source), c->expected) << c->what << " (LF)";
    // The expected text is the same for both line ends. Turning LF into CR LF adds bytes but no
    // lines, so line numbers in warnings must not move, and no CR may get into a text.
    EXPECT_EQ(read(crlf(c->source)), c->expected) << c->what << " (CR LF)";
  }
}

TEST(DoxygenForm, CommentKinds) {
  const Case cases[] = {
      {"block", "/** Opens. */\nint open(void);\n", "function open [function] S:Opens.\n"},
      {"bang block", "/*! Opens. */\nint open(void);\n", "function open [function] S:Opens.\n"},
      {"run of ///", "/// Opens.\n/// More.\nint open(void);\n",
       "function open [function] S:Opens. D:P:More.\n"},
      {"run of //!", "//! Opens.\nint open(void);\n", "function open [function] S:Opens.\n"},
      {"banner of stars", "/*********\n * Banner\n *********/\nint open(void);\n", ""},
      {"empty block", "/**/\nint open(void);\n", ""},
      {"four slashes", "//// not doc\nint open(void);\n", ""},
      {"plain comment", "/* plain */\nint open(void);\n", ""},
      {"trailing after members",
       "/** A point. */\nstruct pt {\n  int x; /**< across */\n  int y; ///< down\n};\n",
       "struct pt [type] S:A point. .x:P:across .y:P:down\n"},
      {"trailing after enumerators",
       "/** Modes. */\nenum mode {\n  M_A, /*!< first */\n  M_B  //!< second\n};\n",
       "enum mode [type] S:Modes. .M_A:P:first .M_B:P:second\n"},
      {"trailing after parameters",
       "/** Adds. */\nint add(int a, /**< first */\n        int b  ///< second\n);\n",
       "function add [function] S:Adds. @a:P:first @b:P:second\n"},
      {"trailing after a define", "#define LIMIT 10 /**< The limit. */\n",
       "define LIMIT [define] S:The limit.\n"},
      {"trailing after a global", "extern int verbose; ///< Talk more.\n",
       "global verbose [global] S:Talk more.\n"},
      {"only grouping commands", "/** @{ */\nint open(void);\n/** @} */\n", ""},
  };
  run(std::begin(cases), std::end(cases));
}

// Where a code block ends the entry, the expected text ends in two newlines: one is the last of
// the code itself, the other is added by read.
TEST(DoxygenForm, Commands) {
  // One @param naming "n,m" gives two fields with the same direction and text, and @tparam is
  // dropped without a warning. Commands of the same meaning share a section: \returns and \result
  // together give one "Returns" with two paragraphs, and @retval becomes a list item with its
  // value as code. An unknown command is reported with its line and its words stay in the text.
  // Inside indented code a backslash is no command, so "a\nb" passes without a warning.
  const Case cases[] = {
      {"brief and details",
       "/**\n * @brief Opens it.\n * @details All of it.\n */\nint open(void);\n",
       "function open [function] S:Opens it. D:P:All of it.\n"},
      {"param directions and several names",
       "/**\n * Copies.\n * \\param[in] src the source\n * \\param[out] dst the target\n"
       " * @param[in,out] n,m counts\n * @tparam T ignored\n */\n"
       "void copy(const char *src, char *dst, int n, int m);\n",
       "function copy [function] S:Copies. @src[in]:P:the source @dst[out]:P:the target "
       "@n[in,out]:P:counts @m[in,out]:P:counts\n"},
      {"return, retval and sections",
       "/**\n * Runs.\n * @return 0 on success\n * @retval -1 failure\n * @note careful\n"
       " * @warning hot\n * @attention now\n * @pre ready\n * @post done\n * @sa stop\n"
       " * @since 1.0\n * @deprecated use go\n * @todo faster\n */\nint run(void);\n",
       "function run [function] S:Runs. #Returns:P:0 on success #Return values:UL:`-1` failure "
       "#Note:P:careful #Warning:P:hot #Attention:P:now #Precondition:P:ready "
       "#Postcondition:P:done #See also:P:{stop->stop} #Since:P:1.0 #Deprecated:P:use go "
       "#Todo:P:faster\n"},
      {"returns and result", "/** Runs.\n * \\returns one\n * \\result two */\nint run(void);\n",
       "function run [function] S:Runs. #Returns:P:one / P:two\n"},
      {"code and verbatim",
       "/**\n * Runs.\n * @code\n * run();\n * @endcode\n * @verbatim\n * a @b\n * @endverbatim\n */\n"
       "int run(void);\n",
       "function run [function] S:Runs. D:CODE:run();\n / CODE:a @b\n\n"},
      {"inline commands",
       "/** Uses \\p n, \\a x, \\c NULL, \\e this, \\em that, \\b bold and \\ref run. */\n"
       "int use(int n);\n",
       "function use [function] S:Uses `n`, *x*, `NULL`, *this*, *that*, **bold** and {run->run}.\n"},
      {"unknown command warns and stays",
       "/**\n * Runs \\frob it.\n */\nint run(void);\n",
       "W2 unknown-command: unknown command \\frob\nfunction run [function] S:Runs \\frob it.\n"},
      {"escapes", "/** Mail \\@home, a \\\\ and \\<tag\\>. */\nint run(void);\n",
       "function run [function] S:Mail @home, a \\ and <tag>.\n"},
      {"no commands in indented code",
       "/**\n * Runs.\n *\n *     run(\"a\\nb\");\n *\n * Done.\n */\nint run(void);\n",
       "function run [function] S:Runs. D:CODE:run(\"a\\nb\");\n / P:Done.\n"},
  };
  run(std::begin(cases), std::end(cases));
}

// The name in the command decides which item gets the text, not what follows the comment: the @fn
// comment stands before other, yet the entry is for open, and other gives none.
TEST(DoxygenForm, StructuralCommandsNameAnItemAnywhereInTheFile) {
  // Trailing comments on members have to be kept until the item is named: the text of x is read
  // before the @struct comment that documents pt. A \def for a macro that the source never defines
  // still gives an entry, and @file gives an entry without a name, tagged as a module.
  const Case cases[] = {
      {"fn before the prototype",
       "/** @fn int open(int flags)\n * Opens.\n * @param flags how\n */\n\nint other(void);\n"
       "int open(int flags);\n",
       "function open [function] S:Opens. @flags:P:how\n"},
      {"struct after its definition",
       "struct pt {\n  int x; /**< across */\n};\n/** @struct pt\n * A point. */\n",
       "struct pt [type] S:A point. .x:P:across\n"},
      {"def, var, typedef, enum",
       "#define MAX 3\nextern int level;\ntypedef int id_t;\nenum e { E_A };\n"
       "/** \\def MAX\n * Most. */\n/** \\var level\n * Depth. */\n"
       "/** \\typedef id_t\n * An id. */\n/** \\enum e\n * Es. */\n",
       "define MAX [define] S:Most.\nglobal level [global] S:Depth.\ntypedef id_t [type] S:An id.\n"
       "enum e [type] S:Es. .E_A:\n"},
      {"an item the file lacks", "/** \\def ONLY_SAID\n * Define it to have it. */\n",
       "define ONLY_SAID [define] S:Define it to have it.\n"},
      {"file", "/** @file a.h\n * @brief The a module. */\nint open(void);\n",
       "doc  [module] S:The a module.\n"},
  };
  run(std::begin(cases), std::end(cases));
}

// A group's name shows up as a tag, while its title and text make a "doc" entry of their own that
// has no name.
TEST(DoxygenForm, GroupsAreTags) {
  // A tag holds from the opening @{ to its @}, so close, which stands behind the block, has no io.
  // Nested blocks add up with the outer one first, and b, which is both inside a and put there by
  // @ingroup, still lists a once. A block opened by \name must be closed like the others, which is
  // why that case ends in two @}, but it adds no tag: F_B has io alone. F_A, with no comment of
  // its own, gives no entry.
  const Case cases[] = {
      {"defgroup and its block",
       "/**\n * @defgroup io Input and output\n * Reading and writing.\n * @{\n */\n"
       "/** Opens. */\nint open(void);\n/** @} */\n/** Closes. */\nint close(void);\n",
       "doc  \"Input and output\" [io] S:Reading and writing.\n"
       "function open [function,io] S:Opens.\nfunction close [function] S:Closes.\n"},
      {"addtogroup with the block in a comment of its own",
       "/** @addtogroup io */\n/** @{ */\n/** Opens. */\nint open(void);\n/** @} */\n",
       "function open [function,io] S:Opens.\n"},
      {"nested blocks",
       "/** @defgroup a A\n * @{ */\n/** @defgroup b B\n * @ingroup a\n * @{ */\n"
       "/** In both. */\nint f(void);\n/** @} */\n/** In a. */\nint g(void);\n/** @} */\n",
       "doc  \"A\" [a]\ndoc  \"B\" [a,b]\nfunction f [function,a,b] S:In both.\n"
       "function g [function,a] S:In a.\n"},
      {"ingroup of one item",
       "/** Opens.\n * @ingroup io net */\nint open(void);\n",
       "function open [function,io,net] S:Opens.\n"},
      {"name heads a run of members, no tag",
       "/** @defgroup io IO\n * @{ */\n/** \\name Flags\n * The flags. @{ */\n#define F_A 1\n"
       "/** First. */\n#define F_B 2\n/** @} */\n/** @} */\n",
       "doc  \"IO\" [io]\ndoc  \"Flags\" [io] S:The flags.\ndefine F_B [define,io] S:First.\n"},
  };
  run(std::begin(cases), std::end(cases));
}

// The sources use macros such as GIT_EXTERN, DECLSPEC and SDLCALL without defining them, so the
// declared name has to be found from the shape of the declaration.
TEST(DoxygenForm, DeclarationsWithNoConfiguration) {
  // In GIT_EXTERN(int) the parentheses are not the parameter list; the name is the word before the
  // second pair. In GIT_CALLBACK(git_cb) it is the other way round, and the name is the word
  // inside. A typedef of a struct or enum is listed under the kind of its body, and an enum
  // without a tag takes the typedef's name, as flags_t does. Structs, unions, enums and typedefs
  // share the tag "type".
  const Case cases[] = {
      {"libgit2's export macro",
       "/** Opens a repository.\n * @param out the repository\n * @param path where */\n"
       "GIT_EXTERN(int) git_repository_open(git_repository **out, const char *path);\n",
       "function git_repository_open [function] S:Opens a repository. @out:P:the repository "
       "@path:P:where\n"},
      {"libgit2's callback type",
       "/** Called per file. */\ntypedef int GIT_CALLBACK(git_cb)(const char *path, void *payload);\n",
       "typedef git_cb [type] S:Called per file.\n"},
      {"SDL's export and calling-convention macros",
       "/** Starts SDL.\n * \\param flags subsystems\n * \\returns 0 on success */\n"
       "extern DECLSPEC int SDLCALL SDL_Init(Uint32 flags);\n",
       "function SDL_Init [function] S:Starts SDL. @flags:P:subsystems #Returns:P:0 on success\n"},
      {"typedef struct",
       "/** A color. */\ntypedef struct SDL_Color\n{\n    Uint8 r; /**< red */\n} SDL_Color;\n",
       "struct SDL_Color [type] S:A color. .r:P:red\n"},
      {"union", "/** A value. */\nunion val {\n  int i; /**< whole */\n  double d; /**< real */\n};\n",
       "union val [type] S:A value. .i:P:whole .d:P:real\n"},
      {"typedef enum",
       "/** Flags. */\ntypedef enum\n{\n    F_ONE = 1, /**< one */\n    F_TWO      /**< two */\n} flags_t;\n",
       "enum flags_t [type] S:Flags. .F_ONE:P:one .F_TWO:P:two\n"},
      {"function-like macro", "/** Doubles.\n * @param x what */\n#define TWICE(x) ((x) * 2)\n",
       "macro TWICE [macro] S:Doubles. @x:P:what\n"},
      {"extern global", "/** The log level. */\nextern DECLSPEC int SDL_level;\n",
       "global SDL_level [global] S:The log level.\n"},
  };
  run(std::begin(cases), std::end(cases));
}

TEST(DoxygenForm, Markdown) {
  // Two lists apart by a blank line stay two blocks, one bulleted and one numbered. The @y inside
  // the fence must come through as code, with no warning for an unknown command. A word followed
  // by "()" becomes a reference that keeps the parentheses in its text and drops them from its
  // target, as rd() does, whereas the link keeps its own text and address.
  const Case cases[] = {
      {"lists, spans, emphasis",
       "/**\n * Reads.\n *\n * - `one` item\n * - *two* and **three**\n *\n * 1. first\n * 2. second\n */\n"
       "int rd(void);\n",
       "function rd [function] S:Reads. D:UL:`one` item | *two* and **three** / OL:first | second\n"},
      {"fenced code keeps commands",
       "/**\n * Reads.\n *\n * ```\n * x = @y;\n * ```\n */\nint rd(void);\n",
       "function rd [function] S:Reads. D:CODE:x = @y;\n\n"},
      {"links", "/** See [the site](http://a.b/c) and rd(). */\nint rd(void);\n",
       "function rd [function] S:See [the site](http://a.b/c) and {rd()->rd}.\n"},
  };
  run(std::begin(cases), std::end(cases));
}

}  // namespace
