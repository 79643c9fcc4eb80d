// c_declaration: reads the C declaration that follows a documentation
// comment, structurally and with no configuration: functions, function-like
// and object-like macros, struct/union/enum definitions with their members,
// typedefs and variables.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "c_comments.h"

/// A parameter, member or enumerator of a declaration.
struct CField {
  /// The name as a comment names it: nested members of a named struct or
  /// union as "outer.inner", of an anonymous one by their own name; "..."
  /// for a variadic parameter; empty for a parameter without a name.
  std::string name;
  /// Its declaration, white space folded ("char name[16]", "A = 1").
  std::string text;
  unsigned line = 0;
  /// Indexes into the comment list of the documentation comments that
  /// belong to it: a trailing comment after it, a comment just before it.
  std::vector<size_t> comments;
  /// After a "private:" marker comment, up to a "public:" one.
  bool hidden = false;
};

/// A declaration as read from the text.
struct CDecl {
  enum class Kind {
    kNone,      // nothing that can be read as a declaration
    kFunction,  // a prototype or definition
    kMacro,     // a function-like #define
    kDefine,    // an object-like #define
    kStruct,
    kUnion,
    kEnum,
    kTypedef,   // a typedef that defines no struct, union or enum body
    kVariable,
  };
  Kind kind = Kind::kNone;
  /// The declared name; for "typedef struct {..} foo_t;" the typedef name.
  std::string name;
  /// The struct, union or enum tag when there is one.
  std::string tag_name;
  /// The declaration as the pages show it: a prototype without its body,
  /// white space folded and comments dropped; a macro's head; a type's
  /// whole definition with its members, as written less its comments.
  std::string text;
  /// A function's result type, less storage classes, attributes and
  /// export or calling-convention macros.
  std::string return_type;
  /// Function, macro and function-pointer parameters in order.
  std::vector<CField> params;
  /// Struct and union members, nested ones included, and enumerators.
  std::vector<CField> members;
  /// The line where the declaration begins, from 1.
  unsigned line = 0;
  /// The offset just past it (past its ";", its body's "}" or its line).
  size_t end = 0;
  /// The line where its head ends: a function's body "{" or the ";" of a
  /// declaration; 0 for a #define, whose head is its whole text.
  unsigned head_line = 0;
  /// The line of its first "{" or ";" outside parentheses: where a type's
  /// body opens, or head_line. 0 for a #define.
  unsigned open_line = 0;
  bool is_typedef = false;
};

/// The declaration after offset `from` of `file_text`, which is the offset
/// right after a documentation comment of `comments` (as find_doc_comments
/// returns them for that text). White space, plain comments and
/// preprocessor lines other than #define are skipped; another
/// documentation comment, the end of the text, or text that reads as no
/// declaration gives kNone.
/// The word of `kind` as documentation entries name kinds: "function",
/// "macro", "define", "struct", "union", "enum", "typedef", "variable";
/// "" for kNone.
const char* cdecl_kind_name(CDecl::Kind kind);

CDecl read_declaration(std::string_view file_text, size_t from,
                       const std::vector<FoundComment>& comments);

/// The declaration that a trailing comment (comments[comment], "/**<",
/// "///<") outside any declaration documents: the one that begins on the
/// comment's line, or on the line before when the comment opens its line,
/// and ends before the comment or takes it into its #define line. kNone
/// when there is none. A trailing comment inside a declaration read
/// earlier (before its `end`) belongs to that declaration's fields instead.
CDecl read_declaration_before(std::string_view file_text, size_t comment,
                              const std::vector<FoundComment>& comments);
