// Tests of the Doxygen comment form on comments in memory: which comments
// it claims, what it reads out of them, and the entry it builds with the
// declaration after them.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "doc_text.h"
#include "doxygen.h"

namespace {

const SourcePos kPos{"a.h", 10};

// The comment with its line ends as CR LF.
std::string crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    // A CR goes in before each LF, so the input must have bare LF ends; text that already has CR
    // LF would come out as CR CR LF.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Every parsed field in one line: summary, description, params, retvals,
// sections.
std::string show(const DoxygenComment& c) {
  std::string out = "S:" + show(c.summary);
  // The parts come in a fixed order, not in the order of the comment: a description that continues
  // after a @param is still shown before it. An expected string without " D:" also states that the
  // description is empty.
  if (!c.description.empty()) out += " D:" + show(c.description);
  for (const DocField& p : c.params)
    out += " @" + p.name + (p.direction.empty() ? "" : "[" + p.direction + "]") + ":" + show(p.text);
  for (const DocField& r : c.retvals) out += " =" + r.name + ":" + show(r.text);
  for (const DocSection& s : c.sections) out += " #" + s.title + ":" + show(s.text);
  return out;
}

TEST(Doxygen, ClaimsDocumentationCommentsOnly) {
  struct Case {
    const char* comment;
    bool claimed;
  } cases[] = {
      {"/** doc */", true},
      {"/*! doc */", true},
      {"/**< member */", true},
      {"/*!< member */", true},
      {"/// one\n/// two", true},
      {"//! one\n//! two", true},
      {"///< member", true},
      {"  /// indented\n  /// run", true},
      {"/* plain */", false},
      {"/**/", false},
      {"/***************\n * banner\n ***************/", false},
      {"/*** three */", false},
      {"//// four slashes", false},
      {"/// doc\n// plain", false},
      {"// plain", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(doxygen_claims(c.comment), c.claimed) << c.comment;
}

// In the expected strings "P:" is a paragraph, "UL:" a list with its items parted by " | ", and
// "CODE:" a code block with its line ends kept; " / " parts one block from the next. The first
// sentence becomes the summary and the rest of its paragraph opens the description. The periods in
// "foo.h" and "e.g." do not end a sentence, though a blank follows the second.
TEST(Doxygen, CommentsOfEachKindAndLineEnd) {
  struct Case {
    const char* what;
    const char* comment;
    const char* parsed;
  } cases[] = {
      {"javadoc block", "/**\n * Opens it. Then more.\n *\n * Second paragraph.\n */",
       "S:Opens it. D:P:Then more. / P:Second paragraph."},
      {"qt block", "/*! Opens it.\n    Goes on. */", "S:Opens it. D:P:Goes on."},
      {"one line", "/** Frees the thing */", "S:Frees the thing"},
      {"stars column without blanks", "/**\n*Tight.\n*/", "S:Tight."},
      {"closer after stars", "/** Text. **/", "S:Text."},
      {"slash run", "/// Opens it.\n/// More here.", "S:Opens it. D:P:More here."},
      {"bang run", "//! Opens it.\n//!\n//! Next.", "S:Opens it. D:P:Next."},
      {"trailing", "/**< The width in pixels. */", "S:The width in pixels."},
      {"trailing slashes", "///< The height.", "S:The height."},
      {"sentence ends at white space only", "/** Reads foo.h, e.g. this one. Then. */",
       "S:Reads foo.h, e.g. this one. D:P:Then."},
      {"summary over lines", "/**\n * A summary that\n * goes on. Rest\n */", "S:A summary that goes on. D:P:Rest"},
      {"no sentence end", "/** @return 0 */", "S: #Returns:P:0"},
      {"summary ends after a code span", "/** Sets `a`. */", "S:Sets `a`."},
      {"summary ends between code spans", "/** Opens `a`. Then `b` too. */", "S:Opens `a`. D:P:Then `b` too."},
      {"plain list", "/**\n * Opens it.\n *\n * - one\n * - two\n */", "S:Opens it. D:UL:one | two"},
      {"plain fence", "/**\n * Opens it.\n *\n * ~~~\n * a *b*\n *\n * c\n * ~~~\n */",
       "S:Opens it. D:CODE:a *b*\n\nc\n"},
      {"indented code", "/**\n * Opens it.\n *\n *     f(x);\n *       g();\n */", "S:Opens it. D:CODE:f(x);\n  g();\n"},
      {"tab after the stars", "/**\n * Opens it.\n *\tThen more.\n */", "S:Opens it. D:P:Then more."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(show(doxygen_parse(c.comment, kPos)), c.parsed) << c.what;
    // The same string is expected as for LF ends, so no CR may be left over, not even inside a
    // code block, where the other characters are kept as written.
    EXPECT_EQ(show(doxygen_parse(crlf(c.comment), kPos)), c.parsed) << c.what << ", CR LF";
  }
}

// A brief takes the summary wherever it stands: "Long first. \brief Short." gives the summary
// "Short." and moves the earlier text to the description. The text of a @param runs over the next
// lines up to a blank line or another command. Sections of one title are merged at the place of
// the first, so the second @note joins "Note" ahead of "Warning", although it is written last.
TEST(Doxygen, Commands) {
  struct Case {
    const char* what;
    const char* comment;
    const char* parsed;
  } cases[] = {
      {"brief and details",
       "/**\n * @brief Short one\n * goes on.\n *\n * Long text. More.\n */",
       "S:Short one goes on. D:P:Long text. More."},
      {"brief later", "/** Long first. \\brief Short. */", "S:Short. D:P:Long first."},
      {"details", "/** \\brief B\n * \\details The details. */", "S:B D:P:The details."},
      {"params with directions",
       "/**\n * Does it.\n * @param[in] a the input\n *   on two lines\n * @param[out] b the output\n"
       " * \\param [in, out] c both\n * @param d none\n */",
       "S:Does it. @a[in]:P:the input on two lines @b[out]:P:the output @c[in,out]:P:both @d:P:none"},
      {"several names", "/** X.\n * @param x,y the point\n */", "S:X. @x:P:the point @y:P:the point"},
      {"param text ends at a blank line", "/** X.\n * @param a first\n *\n * Back in the description.\n */",
       "S:X. D:P:Back in the description. @a:P:first"},
      {"tparam ignored", "/** X.\n * @tparam T a type\n */", "S:X."},
      {"returns of each spelling", "/** X. @return a\n * \\returns b\n * @result c */",
       "S:X. #Returns:P:a / P:b / P:c"},
      {"retvals", "/** X.\n * @retval 0 on success\n * @retval -1 on failure\n */",
       "S:X. =0:P:on success =-1:P:on failure"},
      {"sections by title",
       "/** X.\n * @note n1\n * @warning w\n * @attention a\n * @pre p\n * @post q\n * @see y\n"
       " * @since 2.0\n * @deprecated use z\n * @todo t\n * @note n2\n */",
       "S:X. #Note:P:n1 / P:n2 #Warning:P:w #Attention:P:a #Precondition:P:p #Postcondition:P:q "
       "#See also:P:{y->y} #Since:P:2.0 #Deprecated:P:use z #Todo:P:t"},
      {"see also names",
       "/** X.\n * \\sa SDL_CreateWindow\n * \\sa SDL_DestroyWindow()\n * @see git_a, git_b and more\n */",
       "S:X. #See also:P:{SDL_CreateWindow->SDL_CreateWindow} / P:{SDL_DestroyWindow()->SDL_DestroyWindow} / "
       "P:{git_a->git_a}, {git_b->git_b} and more"},
      {"par", "/** X.\n * \\par Thread safety\n * Any thread.\n */", "S:X. #Thread safety:P:Any thread."},
      {"code block", "/** X.\n * \\code{.c}\n *   int a;\n *     f(@param);\n * \\endcode\n * After.\n */",
       "S:X. D:CODE:int a;\n  f(@param);\n / P:After."},
      {"verbatim", "/** X.\n * \\verbatim\n a *b*\n \\endverbatim */", "S:X. D:CODE:a *b*\n"},
      {"code in one line", "/** X. \\code f(); \\endcode */", "S:X. D:CODE:f();\n"},
      {"inline commands",
       "/** Sets \\p out to \\c NULL, \\a arg \\e em \\em em2 \\b bold, \\ref git_foo and \\ref a \"the a\". */",
       "S:Sets `out` to `NULL`, *arg* *em* *em2* **bold**, {git_foo->git_foo} and {the a->a}."},
      {"references", "/** Calls git_free(), #git_oid and ::SDL_Init. */",
       "S:Calls {git_free()->git_free}, {git_oid->git_oid} and {SDL_Init->SDL_Init}."},
      {"link", "/** X. See \\link git_foo the foo \\endlink now. */", "S:X. D:P:See {the foo->git_foo} now."},
      {"markdown", "/**\n * X.\n *\n * - `a` is *one*\n * - **b**\n * 1. first\n *\n * [site](http://x.org)\n */",
       "S:X. D:UL:`a` is *one* | **b** / OL:first / P:[site](http://x.org)"},
      {"li and arg", "/** X.\n * \\li one\n * @arg two\n */", "S:X. D:UL:one | two"},
      {"fenced code keeps commands", "/** X.\n * ```\n * @param a\n *\n * b\n * ```\n */",
       "S:X. D:CODE:@param a\n\nb\n"},
      {"escapes", "/** A \\@b, \\\\c and \\<d\\>. */", "S:A @b, \\c and <d>."},
      {"html stays text", "/** A <b>bold</b> &amp; more. */", "S:A <b>bold</b> &amp; more."},
      {"internal hides the rest", "/** X.\n * \\internal\n * hidden\n * @param a hidden\n */", "S:X."},
      {"cond hides its region", "/** X. \\cond\n * hidden\n * \\endcond Y. */", "S:X. D:P:Y."},
      {"known commands shown nowhere", "/** X. \\hideinitializer \\name Some group\n * Y. */", "S:X. D:P:Y."},
      {"email is no command", "/** Ask a@libsdl.org. */", "S:Ask a@libsdl.org."},
  };
  for (const Case& c : cases) {
    DoxygenComment parsed = doxygen_parse(c.comment, kPos);
    EXPECT_EQ(show(parsed), c.parsed) << c.what;
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list. The check also covers commands that are recognized but leave nothing in the
    // output, such as @tparam and \hideinitializer: they must stay silent.
    EXPECT_TRUE(parsed.warnings.empty()) << c.what << ": " << parsed.warnings.front().text;
  }
}

// For fn, var and typedef the name is picked out of a C declaration: "void (*get_cb(void))(int)"
// gives get_cb and "char names[4];" gives names. A \def keeps its parameter list, as in
// "SDL_MAX(a,b)". A bare @file has an empty name, and a comment with no such command leaves both
// fields empty.
TEST(Doxygen, StructuralCommandsNameTheItem) {
  struct Case {
    const char* comment;
    const char* command;
    const char* name;
  } cases[] = {
      {"/** @file */", "file", ""},
      {"/** \\file SDL_video.h\n * Video. */", "file", "SDL_video.h"},
      {"/** \\fn int SDL_Init(Uint32 flags)\n * Inits. */", "fn", "SDL_Init"},
      {"/** \\fn void (*get_cb(void))(int) */", "fn", "get_cb"},
      {"/** \\struct git_oid\n * An oid. */", "struct", "git_oid"},
      {"/** \\union u */", "union", "u"},
      {"/** \\enum git_otype */", "enum", "git_otype"},
      {"/** \\def SDL_MAX(a,b) */", "def", "SDL_MAX(a,b)"},
      {"/** \\var int counter */", "var", "counter"},
      {"/** \\var char names[4]; */", "var", "names"},
      {"/** \\typedef unsigned int u32 */", "typedef", "u32"},
      {"/** A plain comment. */", "", ""},
  };
  for (const Case& c : cases) {
    DoxygenComment parsed = doxygen_parse(c.comment, kPos);
    EXPECT_EQ(parsed.structural, c.command) << c.comment;
    EXPECT_EQ(parsed.structural_name, c.name) << c.comment;
  }
  // The line of the command is used up by it, so the summary starts with the text of the next
  // line.
  EXPECT_EQ(show(doxygen_parse("/** \\struct git_oid\n * An oid. */", kPos).summary), "An oid.");
}

// The groups are kept in the order of the comment, and one comment can yield several: "@defgroup g
// Title @{" gives a definition and then an opening, and "@ingroup a b" gives one entry for each
// name. Of these cases, only the definitions carry a title. A "@{" inside a code span is plain
// text.
TEST(Doxygen, Groups) {
  using K = DoxygenGroup::Kind;
  struct Case {
    const char* comment;
    std::vector<DoxygenGroup> groups;
  } cases[] = {
      {"/** @defgroup git_repository Git repository management\n * Text. */",
       {{K::kDefine, "git_repository", "Git repository management"}}},
      {"/** @defgroup g Title @{ */", {{K::kDefine, "g", "Title"}, {K::kOpen, "", ""}}},
      {"/** \\addtogroup g\n * @{\n */", {{K::kAddTo, "g", ""}, {K::kOpen, "", ""}}},
      {"/** @ingroup a b */", {{K::kIn, "a", ""}, {K::kIn, "b", ""}}},
      {"/** @} */", {{K::kClose, "", ""}}},
      {"/** Text with `@{` in code. */", {}},
  };
  for (const Case& c : cases) {
    DoxygenComment parsed = doxygen_parse(c.comment, kPos);
    // The loop below indexes the parsed groups by the expected count, so a difference in size must
    // end the test here, before it reads past the end.
    ASSERT_EQ(parsed.groups.size(), c.groups.size()) << c.comment;
    for (size_t i = 0; i < c.groups.size(); ++i) {
      EXPECT_EQ(parsed.groups[i].kind, c.groups[i].kind) << c.comment;
      EXPECT_EQ(parsed.groups[i].name, c.groups[i].name) << c.comment;
      EXPECT_EQ(parsed.groups[i].title, c.groups[i].title) << c.comment;
    }
    EXPECT_TRUE(parsed.warnings.empty()) << c.comment;
  }
}

TEST(Doxygen, UnknownCommandWarnsAtItsLineAndStaysText) {
  DoxygenComment parsed = doxygen_parse("/**\n * Does it.\n *\n * Uses \\frobnicate and @zap.\n */", kPos);
  // The checks below index both warnings, so the count has to hold first.
  ASSERT_EQ(parsed.warnings.size(), 2u);
  EXPECT_EQ(parsed.warnings[0].cls, "unknown-command");
  EXPECT_EQ(parsed.warnings[0].pos.file, "a.h");
  // The paragraph with both commands is on the fourth line of the comment: 10 + 3 = 13.
  EXPECT_EQ(parsed.warnings[0].pos.line, 13u);
  EXPECT_NE(parsed.warnings[0].text.find("\\frobnicate"), std::string::npos);
  EXPECT_NE(parsed.warnings[1].text.find("@zap"), std::string::npos);
  // Both words stay in the text with the sign they were written with, the backslash or the @.
  EXPECT_EQ(show(parsed.description), "P:Uses \\frobnicate and @zap.");
  // Nothing in code is a command.
  EXPECT_TRUE(doxygen_parse("/** X `\\frob` \\code\n \\frob \\endcode */", kPos).warnings.empty());
}

// Comments read one after the other in one room of buffers read as each
// does alone, whatever state the one before leaves at its end: code or a
// fence left open, a skipped region, internal text, indented code, tabs.
TEST(Doxygen, CommentsReadInOneRoomReadAsAlone) {
  const char* comments[] = {
      "/**\n * Text.\n * \\code\n *   int open;",
      "/** Fence.\n * ```\n * x",
      "/** Skipped. \\htmlonly <b> */",
      "/** Shown. \\internal hidden\n * more */",
      "/**\n * Para.\n *\n *     indented code\n */",
      "/**\n\t * Tabbed.\n\t *\t\tdeep\n\t */",
      "/// Lines \\p x.\n///   - item\n///   - next",
      "/** @brief B. @param[in,out] a,b Both. @retval 0 ok @see git_oid_cmp @note N. */",
      "/** Plain. */",
  };
  // One set of buffers lives through both rounds, so whatever a comment leaves in it is there when
  // the next one is read.
  DoxygenBuffers buffers;
  for (int round = 0; round < 2; ++round) {
    for (size_t n = 0; n < std::size(comments); ++n) {
      // The second round goes backwards, which gives the comments other predecessors: of the nine,
      // index 7 is read after 6 in the first round and after 8 in the second. A state that does no
      // harm to one follower can then still show up in another.
      const char* c = comments[round == 0 ? n : std::size(comments) - 1 - n];
      DoxygenComment alone = doxygen_parse(c, kPos);
      // The only difference from the call above is the shared buffers, so a mismatch points to
      // state carried over from an earlier comment.
      DoxygenComment shared = doxygen_parse(c, kPos, &buffers);
      EXPECT_EQ(show(shared), show(alone)) << c;
      EXPECT_EQ(shared.warnings.size(), alone.warnings.size()) << c;
    }
  }
}

TEST(Doxygen, EntryParamsFollowTheDeclarationByName) {
  // Two params of one name go in the comment's order; a param the comment
  // leaves out takes its trailing comment; one the declaration lacks goes
  // last, with a warning.
  DoxygenComment c = doxygen_parse(
      "/** F. @param b B. @param a A1. @param zz Z. @param a A2. */", kPos);
  // The fifth initializer holds the members and the sixth the trailing comments of parameters, so
  // the empty braces before the entry for d must stay. Here d is the one parameter that the
  // comment does not describe.
  DoxygenDecl d{"function", "f", "int f(int a, int a, int b, int d)", {"a", "a", "b", "d"}, {},
                {{"d", {"/**< D. */"}, 12}}};
  std::vector<DocWarning> warnings;
  DoxygenBuffers buffers;
  DocEntry e = doxygen_entry(std::move(c), d, kPos, &warnings, &buffers);
  std::string params;
  for (const DocField& p : e.params) params += p.name + ":" + show(p.text) + " ";
  // The comment gives b, a, zz, a. The first declared a takes A1. and the second A2., b follows by
  // its name, d falls back to its trailing comment, and zz, which matches nothing, comes last.
  EXPECT_EQ(params, "a:P:A1. a:P:A2. b:P:B. d:P:D. zz:P:Z. ");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].text, "'zz' is no parameter of f");
}

// A declared parameter that has neither a @param nor a trailing comment gets no entry at all, not
// an empty one: the second case shows a alone. A direction stays with its parameter.
TEST(Doxygen, EntryParamsInTheDeclarationsOrderKeepTheirTexts) {
  struct Case {
    const char* comment;
    std::vector<std::string_view> params;  // the declaration's
    const char* shown;
  } cases[] = {
      {"/** F. @param[in] a A. @param b B. */", {"a", "b"}, "a[in]:P:A. b:P:B. "},
      {"/** F. @param a A. */", {"a", "b"}, "a:P:A. "},
      {"/** F. @param a A. @param b B. */", {"a"}, "a:P:A. b:P:B. "},
  };
  for (const Case& c : cases) {
    // The declaration text is the same in each case while the list of names differs. Names are
    // matched against the list, which is why b counts as unknown in the third case although the
    // text has it.
    DoxygenDecl d{"function", "f", "int f(int a, int b)", c.params, {}};
    std::vector<DocWarning> warnings;
    DocEntry e = doxygen_entry(doxygen_parse(c.comment, kPos), d, kPos, &warnings);
    std::string shown;
    for (const DocField& p : e.params)
      shown += p.name + (p.direction.empty() ? "" : "[" + p.direction + "]") + ":" + show(p.text) + " ";
    EXPECT_EQ(shown, c.shown) << c.comment;
    // Only the third case declares a single parameter, and there b is the unknown one, so the size
    // of the list stands for the expected warning. A new case with one declared parameter that
    // matches would need another condition.
    EXPECT_EQ(warnings.size(), c.params.size() == 1 ? 1u : 0u) << c.comment;
  }
}

TEST(Doxygen, EntryOfAFunction) {
  DoxygenComment c = doxygen_parse(
      "/**\n * Open a repository.\n *\n * Long text.\n * @param path where\n * @param[out] out the repo\n"
      " * @param extra not there\n * @return 0 or an error code\n * @retval 0 success\n * @since 1.0\n */",
      kPos);
  // The declaration has out before path, the reverse of the comment, and has no extra. So the
  // entry must reorder two parameters and put the third after them.
  DoxygenDecl d{"function", "git_repository_open", "int git_repository_open(git_repository **out, const char *path)",
                {"out", "path"}, {}};
  std::vector<DocWarning> warnings;
  DocEntry e = doxygen_entry(std::move(c), d, kPos, &warnings);
  EXPECT_EQ(e.form, "doxygen");
  EXPECT_EQ(e.kind, "function");
  EXPECT_EQ(e.name, "git_repository_open");
  EXPECT_EQ(e.decl, d.decl);
  EXPECT_EQ(show(e.summary), "Open a repository.");
  EXPECT_EQ(show(e.description), "P:Long text.");
  ASSERT_EQ(e.params.size(), 3u);
  EXPECT_EQ(e.params[0].name, "out");
  EXPECT_EQ(e.params[0].direction, "out");
  // A parameter that has moved keeps the line of its own @param: the sixth line of the comment, 10
  // + 5 = 15.
  EXPECT_EQ(e.params[0].line, 15u);
  EXPECT_EQ(e.params[1].name, "path");
  EXPECT_EQ(e.params[2].name, "extra");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].cls, "param-unknown");
  // The @param for extra is on the seventh line of the comment, 10 + 6 = 16.
  EXPECT_EQ(warnings[0].pos.line, 16u);
  ASSERT_EQ(e.sections.size(), 3u);
  EXPECT_EQ(e.sections[0].title, "Returns");
  EXPECT_EQ(e.sections[1].title, "Return values");
  // The @retval fields do not stay fields in the entry. They become one list in a section of its
  // own, here between "Returns" and "Since", with each value as a code span before its text.
  EXPECT_EQ(show(e.sections[1].text), "UL:`0` success");
  EXPECT_EQ(e.sections[2].title, "Since");
}

TEST(Doxygen, EntryMembersTakeTheirCommentsTexts) {
  DoxygenComment c = doxygen_parse("/** A point. */", kPos);
  // Each member has its name, the lines of its trailing comment and the line where it stands. An
  // empty list of comments, as for z, means an undocumented member.
  DoxygenDecl d{"struct", "point", "struct point", {},
                {{"x", {"/**< The x. */"}, 11},
                 {"y", {"///< The y,\n///< in `px`. Unknown \\zz."}, 12},
                 {"z", {}, 13}}};
  std::vector<DocWarning> warnings;
  DocEntry e = doxygen_entry(std::move(c), d, kPos, &warnings);
  ASSERT_EQ(e.members.size(), 3u);
  EXPECT_EQ(e.members[0].name, "x");
  EXPECT_EQ(show(e.members[0].text), "P:The x.");
  // A member has no separate summary. The first sentence and the rest are joined into one text as
  // two paragraphs, and the unknown command stays in it as written.
  EXPECT_EQ(show(e.members[1].text), "P:The y, in `px`. / P:Unknown \\zz.");
  EXPECT_EQ(e.members[2].name, "z");
  // An undocumented member is still listed, so the entry shows the full set of members in their
  // declared order.
  EXPECT_TRUE(e.members[2].text.empty());
  ASSERT_EQ(warnings.size(), 1u);
  // The line counts from the member's own position, not from that of the struct's comment: y
  // starts at 12 and \zz is on its second line, which makes 13. z is also at 13 but has no comment
  // that could warn.
  EXPECT_EQ(warnings[0].pos.line, 13u);
}

TEST(Doxygen, EntryWithoutDeclaration) {
  std::vector<DocWarning> warnings;
  // With an empty declaration the kind and the name come from the \fn line. The @param is kept and
  // must not be reported as unknown.
  DocEntry fn = doxygen_entry(doxygen_parse("/** \\fn int f(int a)\n * F. @param a A. */", kPos), {}, kPos, &warnings);
  EXPECT_EQ(fn.kind, "function");
  EXPECT_EQ(fn.name, "f");
  ASSERT_EQ(fn.params.size(), 1u);
  // A group has no declaration of its own: its name and title come from @defgroup, its kind is
  // "doc", and the "@{" after the text must not get into the summary.
  DocEntry group = doxygen_entry(doxygen_parse("/** @defgroup git_oid Object ids\n * Ids. @{ */", kPos), {}, kPos,
                                 &warnings);
  EXPECT_EQ(group.kind, "doc");
  EXPECT_EQ(group.name, "git_oid");
  EXPECT_EQ(group.title, "Object ids");
  EXPECT_EQ(show(group.summary), "Ids.");
  // Both calls above add to the same list, so this one check covers the function and the group.
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
