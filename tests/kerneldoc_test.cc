// Tests of the kernel-doc comment form on comments in memory: the first
// line's forms, fields and their continuations, sections, the rendered
// text, member comments, and the warnings against a declaration. Each
// comment is read as written with LF and again with CR LF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kerneldoc.h"

namespace {

// Puts a CR before each LF without looking at what stands there already, so a text that came in
// with CR LF would leave with CR CR LF. The tables therefore write their comments with bare LF.
std::string crlf(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

// The comment as LF and as CR LF.
std::vector<std::string> both(const std::string& s) { return {s, crlf(s)}; }

// Spans shown as text: `code`, [shown->target] for a reference.
std::string show(const DocSpans& spans) {
  std::string out;
  for (const DocSpan& s : spans) {
    switch (s.kind) {
      case DocSpan::Kind::kCode: out += "`" + s.text + "`"; break;
      case DocSpan::Kind::kRef: out += "[" + s.text + "->" + s.target + "]"; break;
      // Plain text goes in unmarked, so an expected string with no backticks or brackets also
      // states that no highlight was made in it.
      default: out += s.text;
    }
  }
  return out;
}

// Blocks shown as text: "P:" paragraph, "L:" list with items "|"-joined,
// "C:" code; blocks joined by " / ".
std::string show(const DocText& text) {
  std::string out;
  for (const DocBlock& b : text) {
    // A block writes at least its prefix, even when it holds no text, so a non-empty `out` means
    // that a block came before this one and a separator is due.
    if (!out.empty()) out += " / ";
    switch (b.kind) {
      case DocBlock::Kind::kParagraph: out += "P:" + show(b.spans); break;
      // Code is shown raw, with its own line breaks and leftover indentation, so an expected
      // string can pin both.
      case DocBlock::Kind::kCode: out += "C:" + b.code; break;
      default: {
        out += "L:";
        // Items are spans, not blocks, so they show without a "P:" of their own.
        for (size_t i = 0; i < b.items.size(); ++i) out += (i ? "|" : "") + show(b.items[i]);
      }
    }
  }
  return out;
}

// Shows a field as name@line=text; with the line where the field was opened. The closing semicolon
// keeps a field without text visible: "...@0=;" is a parameter that is listed although nothing
// describes it.
std::string show_fields(const std::vector<DocField>& fields) {
  std::string out;
  for (const DocField& f : fields) out += f.name + "@" + std::to_string(f.line) + "=" + show(f.text) + ";";
  return out;
}

// Lines are left out here, so section positions are not compared. A semicolon in the text stands
// before the closing one: "Example: foo(1);" shows as "Example=P:foo(1);;".
std::string show_sections(const std::vector<DocSection>& sections) {
  std::string out;
  for (const DocSection& s : sections) out += s.title + "=" + show(s.text) + ";";
  return out;
}

// To be claimed, the opener must be alone on its line, blanks aside, and the very next line must
// have a star and name an item. Several words pass only with a separator: "frees all the foos - x"
// is claimed, "This frees a foo." is not. An enum may lack a name, a struct may not.
TEST(KernelDoc, ClaimsTheKernelDocShapes) {
  struct Case {
    const char* comment;
    bool claimed;
  } cases[] = {
      {"/**\n * foo() - Frees a foo.\n */", true},
      {"/**\n * foo - Frees a foo.\n */", true},
      {"/**\n * foo: Frees a foo.\n */", true},
      {"/**\n * foo\n */", true},
      {"/**\n * foo()\n */", true},
      {"/**  \n * foo() - x\n */", true},
      {"/**\n\t* foo() - x\n */", true},
      {"/**\n * int *foo() - x\n */", true},
      {"/**\n * struct foo - A foo.\n */", true},
      {"/**\n * union bar - x\n */", true},
      {"/**\n * enum baz - x\n */", true},
      {"/**\n * enum - an anonymous enum\n */", true},
      {"/**\n * typedef foo_t - x\n */", true},
      {"/**\n * DOC: Theory of Operation\n */", true},
      {"/**\n * DOC:\n */", true},
      // Words and a dash: kernel-doc takes all the words as the name.
      {"/**\n * frees all the foos - x\n */", true},
      {"/** foo() - on the opener's line */", false},
      {"/** foo() - x\n */", false},
      {"/**\n * This frees a foo.\n */", false},
      {"/**\n *\n * foo() - a blank line first\n */", false},
      {"/**\n foo() - no star\n */", false},
      {"/**\n * struct - no name\n */", false},
      {"/**\n */", false},
      {"/*\n * foo() - x\n */", false},
      {"/***\n * foo() - x\n */", false},
  };
  for (const Case& c : cases)
    for (const std::string& comment : both(c.comment))
      EXPECT_EQ(kerneldoc_claims(comment), c.claimed) << c.comment;
}

// Without one of the keywords for a type or DOC:, the kind read from the comment is "function",
// even for "define FOO"; the real kind comes later from the declaration, in kerneldoc_entry. A
// return type before the name is dropped, so "int *foo()" gives "foo". The summary runs on over
// following lines up to a blank one, with runs of white space made one blank, and a DOC: without a
// title is called "Introduction".
TEST(KernelDoc, ReadsTheFirstLine) {
  struct Case {
    const char* comment;
    const char* kind;
    const char* name;
    const char* summary;
  } cases[] = {
      {"/**\n * foo() - Frees a foo.\n */", "function", "foo", "Frees a foo."},
      {"/**\n * foo - Frees   a\tfoo.  \n */", "function", "foo", "Frees a foo."},
      {"/**\n * foo: Frees a foo.\n */", "function", "foo", "Frees a foo."},
      {"/**\n * foo\n */", "function", "foo", ""},
      {"/**\n * foo() -\n */", "function", "foo", ""},
      {"/**\n * int *foo() - Gives a foo.\n */", "function", "foo", "Gives a foo."},
      {"/**\n * define FOO - A constant.\n */", "function", "FOO", "A constant."},
      {"/**\n * struct foo - A foo.\n */", "struct", "foo", "A foo."},
      {"/**\n * union bar - A bar.\n */", "union", "bar", "A bar."},
      {"/**\n * enum - Flags.\n */", "enum", "", "Flags."},
      {"/**\n * typedef foo_t - A handler.\n */", "typedef", "foo_t", "A handler."},
      {"/**\n * DOC: Theory of Operation \n */", "doc", "Theory of Operation", ""},
      {"/**\n * DOC:\n */", "doc", "Introduction", ""},
      {"/**\n * foo() - Frees a foo and\n *   its bar.\n *\n * Body.\n */", "function", "foo",
       "Frees a foo and its bar."},
  };
  for (const Case& c : cases) {
    for (const std::string& comment : both(c.comment)) {
      KernelDocComment doc = parse_kerneldoc(comment, 10);
      EXPECT_EQ(doc.kind, c.kind) << c.comment;
      EXPECT_EQ(doc.name, c.name) << c.comment;
      EXPECT_EQ(show(doc.summary), c.summary) << c.comment;
    }
  }
}

// The rows fix where a field or section ends. After a blank line, indented text stays with a field
// as a new paragraph, while text at the margin goes to the description. A Return section ends the
// same way, but a Context section ends at the blank line even when indented text follows. Names
// are brought to one form: "Returns" becomes "Return", "NOTE" becomes "Note", "args..." becomes
// "args", and "@return" lands among the sections instead of the fields.
TEST(KernelDoc, ReadsFieldsDescriptionAndSections) {
  struct Case {
    const char* what;
    const char* comment;
    const char* fields;
    const char* description;
    const char* sections;
  } cases[] = {
      {"fields and their continuations",
       "/**\n * foo() - x\n * @a: first\n *     and more\n * @b:\n *\tsecond\n *\tlonger\n */",
       "a@12=P:first and more;b@14=P:second longer;", "", ""},
      {"description before and after the fields",
       "/**\n * foo() - x\n *\n * Before.\n *\n * @a: first\n *\n * After.\n */", "a@15=P:first;",
       "P:Before. / P:After.", ""},
      {"indented text after a blank line stays with the field",
       "/**\n * foo() - x\n * @a: first\n *\n *   still a\n */", "a@12=P:first / P:still a;", "", ""},
      {"a field with no text describes nothing", "/**\n * foo() - x\n * @a:\n * @b: b\n */", "b@13=P:b;", "",
       ""},
      {"variadic and nested names",
       "/**\n * foo() - x\n * @...: more\n * @args...: rest\n * @bar.st1.memb1: deep\n */",
       "...@12=P:more;args@13=P:rest;bar.st1.memb1@14=P:deep;", "", ""},
      {"sections by the names kernel-doc knows",
       "/**\n * foo() - x\n * @a: first\n * Context: Any context.\n * Returns: zero\n *   always.\n"
       " * NOTE: careful\n * Example: foo(1);\n * Description: Then more.\n */",
       "a@12=P:first;", "P:Then more.",
       "Context=P:Any context.;Return=P:zero always.;Note=P:careful;Example=P:foo(1);;"},
      {"@return is the Return section", "/**\n * foo() - x\n * @return: the count\n */", "", "",
       "Return=P:the count;"},
      {"a blank line ends a Context section",
       "/**\n * foo() - x\n * Context: Any.\n *\n *   Body.\n */", "", "P:Body.", "Context=P:Any.;"},
      {"text at the margin after a blank ends a Return section",
       "/**\n * foo() - x\n * Return: zero\n *\n * Body.\n */", "", "P:Body.", "Return=P:zero;"},
      {"a section named twice holds both texts",
       "/**\n * foo() - x\n * Note: one\n * Note: two\n */", "", "", "Note=P:one / P:two;"},
      {"a word and two colons opens a literal block, not a section",
       "/**\n * foo() - x\n *\n * Example::\n *\n *   foo(1);\n *     bar();\n *\n * After.\n */", "",
       "P:Example: / C:foo(1);\n  bar(); / P:After.", ""},
      {"an unknown word and a colon is text", "/**\n * foo() - x\n *\n * Locking: none.\n */", "",
       "P:Locking: none.", ""},
      {"text on the closing line", "/**\n * foo() - x\n * @a: first */", "a@12=P:first;", "", ""},
      {"DOC: takes every line as text",
       "/**\n * DOC: Overview\n *\n * The foo.\n * Return: not a section\n * @a: nor a field\n */", "",
       "P:The foo. Return: not a section `a`: nor a field", ""},
  };
  for (const Case& c : cases) {
    for (const std::string& comment : both(c.comment)) {
      KernelDocComment doc = parse_kerneldoc(comment, 10);
      // All three parts are compared for each row, empty ones too: a line that goes to the wrong
      // part is missed in one and turns up in another.
      EXPECT_EQ(show_fields(doc.fields), c.fields) << c.what;
      EXPECT_EQ(show(doc.description), c.description) << c.what;
      EXPECT_EQ(show_sections(doc.sections), c.sections) << c.what;
    }
  }
}

TEST(KernelDoc, RendersTextAndHighlights) {
  struct Case {
    // The text as it stands once the comment's own stars are gone, so a leading "*" in a row is a
    // list bullet.
    std::vector<std::string> lines;
    const char* shown;
  } cases[] = {
      {{"one", "two", "", "three"}, "P:one two / P:three"},
      // White space to collapse inside and past the first sixteen bytes, which are looked through at once.
      {{"  a line of more than sixteen bytes  with\ttabs and   runs of blanks\v here ", "and\t\tmore  "},
       "P:a line of more than sixteen bytes with tabs and runs of blanks here and more"},
      {{"Frees @ptr and @bar.baz, @ops->fn() and @..."}, "P:Frees `ptr` and `bar.baz`, `ops->fn()` and `...`"},
      {{"Is %NULL or %-EINVAL or ``%ph``."}, "P:Is `NULL` or %-EINVAL or `%ph`."},
      {{"See foo() and &struct foo and &union u, &enum e, &typedef t."},
       "P:See [foo()->foo] and [struct foo->foo] and [union u->u], [enum e->e], [typedef t->t]."},
      {{"See &foo, &foo.bar and &foo->fn()."}, "P:See [foo->foo], [foo.bar->foo] and [foo->fn()->foo]."},
      {{"Mail a@b.c; x && y < z & w"}, "P:Mail a@b.c; x && y < z & w"},
      {{"- 0 on success", "- -EINVAL when", "  bad", "", "- -ENOMEM", "", "After."},
       "L:0 on success|-EINVAL when bad|-ENOMEM / P:After."},
      {{"* a", "* b"}, "L:a|b"},
      {{"- a", "- ", "* ", "- b"}, "L:a|b"},
      {{"a@b() and %x-y() and ``c``d(), e.f() (g)()"}, "P:a@[b()->b] and `x-y`() and `c`[d()->d], e.[f()->f] (g)()"},
      {{"text", "- not a list without a blank line"}, "P:text - not a list without a blank line"},
      {{"Use it ::", "", "  x = 1;", "", "  y = 2;", "Back."}, "P:Use it / C:x = 1;\n\ny = 2; / P:Back."},
      {{"::", "  code"}, "C:code"},
      {{"Code::", "    x = 1;", "back"}, "P:Code: / C:x = 1; / P:back"},
      {{"Not literal::", "at the margin"}, "P:Not literal:: at the margin"},
  };
  for (const Case& c : cases) {
    // The views borrow the strings of the row, which live on in `cases` past the call and the
    // comparison.
    std::vector<std::string_view> lines(c.lines.begin(), c.lines.end());
    EXPECT_EQ(show(kerneldoc_render(lines)), c.shown) << c.lines[0];
  }
}

TEST(KernelDoc, ReadsMemberComments) {
  struct Case {
    const char* comment;
    bool read;
    const char* field;
  } cases[] = {
      {"/** @foo: Single line. */", true, "foo@7=P:Single line.;"},
      {"/** @foo : spaced */", true, "foo@7=P:spaced;"},
      {"/**\n\t * @bar: The bar.\n\t *\n\t * More about &struct bar.\n\t */", true,
       "bar@8=P:The bar. / P:More about [struct bar->bar].;"},
      {"/**\n * @bar2.barbar: Nested.\n */", true, "bar2.barbar@8=P:Nested.;"},
      {"/**\n * @baz:\n *   On the next line.\n */", true, "baz@8=P:On the next line.;"},
      {"/** @foo: */", false, ""},
      {"/** plain text */", false, ""},
      {"/**\n * Not a member.\n */", false, ""},
      {"/* @foo: not a doc comment */", false, ""},
  };
  for (const Case& c : cases) {
    for (const std::string& comment : both(c.comment)) {
      std::optional<DocField> f = parse_kerneldoc_member(comment, 7);
      ASSERT_EQ(f.has_value(), c.read) << c.comment;
      if (f) {
        EXPECT_EQ(show_fields({*f}), c.field) << c.comment;
      }
    }
  }
}

// The word must open the comment and have a colon right after it; its case, the blanks before it
// and the text after the colon make no difference. Thus "private data" and "these are private:"
// are no markers.
TEST(KernelDoc, TellsVisibilityMarkers) {
  struct Case {
    const char* comment;
    bool marker;
    bool is_private;
  } cases[] = {
      {"/* private: internal use only */", true, true},
      {"/*private:*/", true, true},
      {"/* Private: */", true, true},
      {"/* public: the next one is public */", true, false},
      {"/* private data */", false, false},
      {"/* these are private: */", false, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a call that reports a marker without
    // setting the flag fails: the first row expects true and begins with false.
    bool is_private = !c.is_private;
    EXPECT_EQ(kerneldoc_visibility_marker(c.comment, &is_private), c.marker) << c.comment;
    // For a comment that is no marker, the flag's value is left unchecked.
    if (c.marker) {
      EXPECT_EQ(is_private, c.is_private) << c.comment;
    }
  }
}

// One line for each warning, so no warnings show as an empty string. The file name is not shown;
// the order of the warnings is part of what gets compared.
std::string show(const std::vector<DocWarning>& warnings) {
  std::string out;
  for (const DocWarning& w : warnings) out += std::to_string(w.pos.line) + " " + w.cls + " " + w.text + "\n";
  return out;
}

TEST(KernelDoc, WarnsAgainstTheDeclaration) {
  // A default declaration stands for a comment that nothing follows.
  KdDecl none;
  // The return type decides whether a Return: section can be missed: "int" here can bring the
  // warning, "void" in `vfn` cannot, nor can the empty one of `macro` and `tdf`.
  KdDecl fn{"function", "foo", {"a", "b"}, {}, false, "int", "int foo(int a, int b)", 40};
  KdDecl vfn{"function", "foo", {"a", "..."}, {}, true, "void", "void foo(int a, ...)", 40};
  // The declared name keeps its dots, yet "@args:" in the comment has to match it.
  KdDecl macro{"macro", "foo", {"a", "args..."}, {}, true, "", "#define foo(a, args...)", 40};
  // "u.inner" is a nested member, which may go without text, while the plain "n" may not.
  KdDecl st{"struct", "s", {}, {"m", "n", "u.inner"}, false, "", "struct s {...}", 40};
  KdDecl en{"enum", "e", {}, {"E_A", "E_B"}, false, "", "enum e {...}", 40};
  KdDecl tdf{"typedef", "fn_t", {"x"}, {}, false, "", "typedef int (*fn_t)(int x);", 40};
  struct Case {
    const char* what;
    const char* comment;
    // Refers to one of the declarations above, so these must be declared before the table and
    // outlive it.
    const KdDecl& decl;
    bool return_section;
    const char* warnings;
  } cases[] = {
      {"all described", "/**\n * foo() - x\n * @a: a\n * @b: b\n * Return: r\n */", fn, true, ""},
      {"a parameter missing and one in excess", "/**\n * foo() - x\n * @a: a\n * @c: c\n */", fn, false,
       "40 param-missing parameter 'b' of 'foo' is not described\n"
       "40 param-excess parameter 'c' is described but 'foo' has none of that name\n"},
      {"return missing only when asked", "/**\n * foo() - x\n * @a: a\n * @b: b\n */", fn, true,
       "40 return-missing 'foo' returns a value but its comment has no Return: section\n"},
      {"return not asked", "/**\n * foo() - x\n * @a: a\n * @b: b\n */", fn, false, ""},
      {"a void function needs no Return", "/**\n * foo() - x\n * @a: a\n */", vfn, true, ""},
      {"the variadic part needs no text, and may have one", "/**\n * foo() - x\n * @a: a\n * @...: more\n */",
       vfn, false, ""},
      {"a macro's named variadic parameter", "/**\n * foo() - x\n * @a: a\n * @args: rest\n */", macro, true,
       ""},
      {"names differ: the parameters are still weighed", "/**\n * bar() - x\n * @a: a\n */", fn, false,
       "40 param-missing parameter 'b' of 'foo' is not described\n"
       "40 name-mismatch kernel-doc comment for 'bar' is followed by the declaration of 'foo'\n"},
      {"no declaration", "/**\n * foo() - x\n */", none, false,
       "13 declaration-missing no declaration of the function 'foo' follows its kernel-doc comment\n"},
      {"a struct comment before a function", "/**\n * struct foo - x\n */", fn, false,
       "40 declaration-missing no declaration of the struct 'struct foo' follows its kernel-doc comment\n"},
      {"struct members; nested ones need no text; no excess check", "/**\n * struct s - x\n * @m: m\n * @zz: z\n */",
       st, false, "40 member-missing member 'n' of 'struct s' is not described\n"},
      {"enum values missing and in excess", "/**\n * enum e - x\n * @E_A: a\n * @E_C: c\n */", en, false,
       "40 member-missing member 'E_B' of 'enum e' is not described\n"
       "40 member-excess member 'E_C' is described but 'enum e' has none of that name\n"},
      {"a function typedef's parameters", "/**\n * typedef fn_t - x\n */", tdf, true,
       "40 param-missing parameter 'x' of 'fn_t' is not described\n"},
      {"DOC: is not checked", "/**\n * DOC: Overview\n */", none, true, ""},
  };
  for (const Case& c : cases) {
    KernelDocComment doc = parse_kerneldoc(c.comment, 10);
    // The whole text is compared at once, which also fixes the order: what is missing comes before
    // what is in excess, and a differing name is reported after the parameters.
    EXPECT_EQ(show(kerneldoc_check(doc, c.decl, "f.c", {c.return_section})), c.warnings) << c.what;
  }
}

// The warning is for comments whose opener is alone on its line but whose next line names no item.
// Text on the opener's line makes it an ordinary comment, which kerneldoc_claims refuses too but
// which brings no warning.
TEST(KernelDoc, WarnsOfADocCommentOfAnotherShape) {
  struct Case {
    const char* comment;
    bool warned;
  } cases[] = {
      {"/**\n * This frees a foo.\n */", true},
      {"/**\n *\n * foo() - a blank line first\n */", true},
      {"/**\n */", true},
      {"/** one line */", false},
      {"/** foo() - x\n */", false},
      {"/**\n * foo() - x\n */", false},
  };
  for (const Case& c : cases) {
    for (const std::string& comment : both(c.comment)) {
      std::optional<DocWarning> w = kerneldoc_shape_warning(comment, "f.c", 5);
      ASSERT_EQ(w.has_value(), c.warned) << c.comment;
      if (w) {
        EXPECT_EQ(w->cls, "not-kernel-doc");
        EXPECT_EQ(w->pos.file, "f.c");
        EXPECT_EQ(w->pos.line, 6u) << "the line after the opener, as kernel-doc names it";
      }
    }
  }
}

// An entry joins the two sources: kind and declaration text come from the KdDecl, the texts from
// the comment. Parameters and enumerators follow the declaration and are listed even without text,
// whereas struct members follow the comment. Changing one of these orders changes what readers of
// the entry see.
TEST(KernelDoc, BuildsTheEntry) {
  KdDecl fn{"function", "foo", {"a", "b", "..."}, {}, true, "int", "int foo(int a, int b, ...)", 40};
  KernelDocComment doc =
      parse_kerneldoc("/**\n * foo() - Frees @a.\n * @b: the b\n * @a: the a\n *\n * Body.\n * Return: zero\n */", 10);
  DocEntry e = kerneldoc_entry(doc, fn, {"f.c", 10});
  EXPECT_EQ(e.form, "kernel-doc");
  EXPECT_EQ(e.kind, "function");
  EXPECT_EQ(e.name, "foo");
  EXPECT_EQ(e.decl, "int foo(int a, int b, ...)");
  EXPECT_EQ(e.pos.line, 10u);
  EXPECT_EQ(show(e.summary), "Frees `a`.");
  EXPECT_EQ(show(e.description), "P:Body.");
  EXPECT_EQ(show_fields(e.params), "a@13=P:the a;b@12=P:the b;...@0=;") << "the declaration's order";
  EXPECT_EQ(show_sections(e.sections), "Return=P:zero;");

  // A name declared twice gets the first text of that name both times,
  // with a few fields and with many.
  for (int extra : {0, 10}) {
    KdDecl twice{"function", "foo", {"a", "b"}, {}, false, "int", "int foo(...)", 40};
    std::string comment = "/**\n * foo() - x\n * @a: first a\n * @b: the b\n * @a: second a\n";
    std::string shown = "a@12=P:first a;b@13=P:the b;";
    for (int i = 0; i < extra; ++i) {
      std::string name = "p" + std::to_string(i);
      twice.params.push_back(name);
      comment += " * @" + name + ": " + name + "\n";
      shown += name + "@" + std::to_string(15 + i) + "=P:" + name + ";";
    }
    twice.params.push_back("a");
    shown += "a@12=P:first a;";
    DocEntry te = kerneldoc_entry(parse_kerneldoc(comment + " */", 10), twice, {});
    EXPECT_EQ(show_fields(te.params), shown) << extra << " more fields";
  }

  // Read alone, "FOO - one" would be a function; the declaration makes it a define.
  KdDecl macro{"define", "FOO", {}, {}, false, "", "#define FOO 1", 20};
  EXPECT_EQ(kerneldoc_entry(parse_kerneldoc("/**\n * FOO - one\n */", 18), macro, {"f.h", 18}).kind, "define");

  KdDecl st{"struct", "s", {}, {"m", "n"}, false, "", "struct s {...}", 40};
  DocEntry se = kerneldoc_entry(parse_kerneldoc("/**\n * struct s - x\n * @n: the n\n * @m: the m\n */", 1), st, {});
  EXPECT_EQ(se.kind, "struct");
  EXPECT_EQ(show_fields(se.members), "n@3=P:the n;m@4=P:the m;") << "the comment's order";

  KdDecl en{"enum", "e", {}, {"E_A", "E_B"}, false, "", "enum e {...}", 40};
  DocEntry ee = kerneldoc_entry(parse_kerneldoc("/**\n * enum e - x\n * @E_B: b\n */", 1), en, {});
  EXPECT_EQ(show_fields(ee.members), "E_A@0=;E_B@3=P:b;") << "every enumerator in order";

  // A DOC: comment needs no declaration, and its heading goes to `title`. The line right below the
  // heading is already description; it does not continue the heading as it would continue a
  // function's summary.
  DocEntry de = kerneldoc_entry(parse_kerneldoc("/**\n * DOC: Overview\n * Text.\n */", 1), {}, {});
  EXPECT_EQ(de.kind, "doc");
  EXPECT_EQ(de.title, "Overview");
  EXPECT_EQ(show(de.description), "P:Text.");
}

}  // namespace
