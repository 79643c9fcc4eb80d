// kerneldoc: the kernel-doc comment form, the layout of the Linux kernel's
// documentation comments. Reads a comment as written into documentation
// values, checks it against the declaration after it, and builds the entry.
// Works on strings in memory; the scanner finds the comments.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doc.h"

/// Whether `comment` (from its "/**" to its "*/") has the kernel-doc shape:
/// the "/**" alone on its line, and the next line naming the item, as
/// "name() - summary", "name - summary", "name:", a lone "name",
/// "struct|union|enum|typedef name - summary" or "DOC: title". The comment
/// must open at the start of its line; the caller checks that.
bool kerneldoc_claims(std::string_view comment);

/// A kernel-doc comment read into values.
struct KernelDocComment {
  /// "function", "struct", "union", "enum", "typedef" or "doc".
  std::string kind;
  /// The item's name as the first line gives it; an anonymous enum's is
  /// empty; a DOC: comment's title ("Introduction" when none is given).
  std::string name;
  DocSpans summary;
  /// The text outside the named sections and the fields, before and after
  /// them, in order; a DOC: comment's whole text.
  DocText description;
  /// The "@name:" entries in the order written; a variadic one is named
  /// "...", "@args...:" is "args", a nested member "outer.inner".
  std::vector<DocField> fields;
  /// The named sections ("Return", "Context", "Note", "Example"...) in
  /// order; one of a title given twice holds both texts.
  std::vector<DocSection> sections;
  /// The lines of the "/**" and of the "*/".
  unsigned line = 0;
  unsigned end_line = 0;
};

/// Reads a comment that kerneldoc_claims; `first_line` is the line of its
/// "/**". The text is plain: the theme escapes it.
KernelDocComment parse_kerneldoc(std::string_view comment, unsigned first_line);

/// Reads a member comment inside a struct or union body: "/** @name: text */"
/// on one line, or a "/**" alone on its line whose first text line is
/// "@name: text", text lines following. Nothing when it is neither.
std::optional<DocField> parse_kerneldoc_member(std::string_view comment, unsigned first_line);

/// Whether the plain comment `comment` ("/* ... */") is a "private:" or
/// "public:" marker of a struct body; *private_from_here tells which.
bool kerneldoc_visibility_marker(std::string_view comment, bool* private_from_here);

/// The declaration after a comment, as the check and the entry need it.
struct KdDecl {
  /// "function", "macro" (function-like), "define" (object-like),
  /// "struct", "union", "enum", "typedef"; empty when none could be read.
  std::string kind;
  std::string name;
  /// The parameters' names in order; an unnamed variadic one is "...", a
  /// named one of a macro "args..."; "void" and an empty list alike mean
  /// none.
  std::vector<std::string> params;
  /// The members as kernel-doc names them: those of an anonymous struct or
  /// union by their own names, those of a named nested one as
  /// "outer.inner"; none of a private: part. An enum's enumerators.
  std::vector<std::string> members;
  bool variadic = false;
  /// A function's return type as written ("static int", "void *"); empty
  /// for a macro.
  std::string return_type;
  /// The declaration as the pages show it.
  std::string text;
  /// The line the warnings about the declaration name: where its text
  /// ends (the line of a function's "{" or ";", of the last line of a
  /// #define, of a type's closing ";"), or where the reading gave up.
  unsigned line = 0;
  /// The line of the declaration's first "{" or ";": where the kernel's
  /// tool ends a function's prototype, and so where a comment of a
  /// function followed by a type finds no declaration. 0: `line`.
  unsigned open_line = 0;
};

struct KdCheckOptions {
  /// Also report a function returning a value without a Return: section.
  bool return_section = false;
};

/// The warning for a comment in kernel-doc mode that opens with a "/**"
/// alone on its line and is not kernel-doc; nothing for one of the
/// kernel-doc shape or whose "/**" shares its line.
std::optional<DocWarning> kerneldoc_shape_warning(std::string_view comment, const std::string& file,
                                                  unsigned first_line);

/// Checks `doc` against the declaration after it: parameters and members
/// not described or described but not declared, a name that differs, no
/// declaration, and when asked a missing Return: section.
std::vector<DocWarning> kerneldoc_check(const KernelDocComment& doc, const KdDecl& decl,
                                        const std::string& file, const KdCheckOptions& options);

/// The entry of a comment and its declaration: a function's parameters in
/// the declaration's order, each with its text (none when undescribed); an
/// enum's enumerators likewise; a struct's or union's described members in
/// the comment's order.
/// All three are taken over: their texts move into the entry.
DocEntry kerneldoc_entry(KernelDocComment doc, KdDecl decl, SourcePos pos);

/// Renders kernel-doc text lines (the comment's prefix gone) into blocks.
/// Exposed for the tests and for texts read elsewhere.
DocText kerneldoc_render(std::span<const std::string_view> lines);
/// Renders one line of kernel-doc text into spans: the highlights
/// (@param, %CONST, ``literal``) and the references (name(), &struct name,
/// &name...).
DocSpans kerneldoc_spans(std::string_view text);
