// doxygen: the Doxygen comment form, a reader of "/** */", "/*! */" and
// "///" or "//!" comments with "@" or "\" commands and Markdown, into
// documentation values.
//
// The summary: the text of "\brief" when the comment has one; else the
// first sentence of the first paragraph, up to a ".", "!" or "?" that white
// space or the paragraph's end follows ("e.g." and "i.e." end none), the way
// Doxygen's JAVADOC_AUTOBRIEF reads it. The description holds the rest.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "doc.h"

/// Whether `comment`, as written from its opener to its closer, is one
/// this form reads: "/**" or "/*!" (but not "/**/", nor "/***", which
/// opens a banner), or lines that each open with "///" (not "////") or
/// "//!", joined by newlines. A trailing "<" after the opener may follow.
bool doxygen_claims(std::string_view comment);

/// A grouping command of a comment.
struct DoxygenGroup {
  enum class Kind {
    kDefine,    // \defgroup NAME Title
    kAddTo,     // \addtogroup NAME [Title], \weakgroup
    kIn,        // \ingroup NAME (one entry for each name)
    kOpen,      // @{
    kClose,     // @}
  };
  Kind kind = Kind::kIn;
  std::string name;
  std::string title;
};

/// What one comment says, before the declaration it documents is known.
struct DoxygenComment {
  /// A structural command naming what the comment documents ("file", "fn",
  /// "struct", "union", "enum", "def", "var", "typedef", "page"...),
  /// without its "\"; empty when the comment has none. `structural_name`
  /// is the name it gives: for "fn" the name before the "(", for "file"
  /// the file name or empty.
  std::string structural;
  std::string structural_name;
  /// The summary and the description (see the top of this header).
  DocSpans summary;
  DocText description;
  /// One field for each parameter name, in the comment's order; direction
  /// "in", "out" or "in,out" from "[in]", "[out]", "[in,out]".
  std::vector<DocField> params;
  /// "\retval NAME text", in order.
  std::vector<DocField> retvals;
  /// "Returns", "Note", "Warning", "See also", "Since", "Deprecated"...,
  /// in the order each title first appears; a second command of a title
  /// adds to its section.
  std::vector<DocSection> sections;
  std::vector<DoxygenGroup> groups;
  /// The title of "\name Title": the comment heads a run of members (up
  /// to its "@}") instead of documenting the declaration after it.
  std::string member_group;
  std::vector<DocWarning> warnings;

  /// Whether the comment says anything of what it documents: a text, a
  /// parameter, a return value or a section.
  bool has_text() const {
    return !summary.empty() || !description.empty() || !params.empty() || !retvals.empty() ||
           !sections.empty();
  }
};

/// The room that reading comments reuses from one comment to the next, so
/// that reading a file's comments allocates its buffers about once. One
/// reading uses it at a time: each file's reading has its own.
class DoxygenBuffers {
 public:
  DoxygenBuffers();
  ~DoxygenBuffers();
  DoxygenBuffers(const DoxygenBuffers&) = delete;
  DoxygenBuffers& operator=(const DoxygenBuffers&) = delete;

  struct Room;  // the reader's own
  Room& room() { return *room_; }

 private:
  std::unique_ptr<Room> room_;
};

/// Reads `comment` (as written, opener to closer; LF or CR LF line ends)
/// whose opener is at `pos`. An unknown command gives a warning of class
/// "unknown-command" at its line and stays in the text. `buffers`, when
/// set, lends its room.
DoxygenComment doxygen_parse(std::string_view comment, const SourcePos& pos,
                             DoxygenBuffers* buffers = nullptr);

/// A member or enumerator of a documented declaration and the comments
/// that document it (as written), with the line of its first comment. The
/// views are into the declaration and the file it was read from.
struct DoxygenMember {
  std::string_view name;
  std::vector<std::string_view> comments;
  unsigned line = 0;
};

/// The facts of the declaration after a comment that the entry needs, as
/// views into the declaration read.
struct DoxygenDecl {
  std::string_view kind;  // "function", "struct", "define"... as DocEntry::kind
  std::string_view name;
  std::string_view decl;  // as the pages show it
  std::vector<std::string_view> params;
  std::vector<DoxygenMember> members;
  /// The parameters with trailing comments of their own ("int a /**< */"),
  /// which document those the comment's "\param" leaves out.
  std::vector<DoxygenMember> param_comments = {};
};

/// The entry of form "doxygen" for `comment` and the declaration it
/// documents (`decl.kind` empty when none follows, as for a comment with a
/// structural command). Params follow the declaration's order, those the
/// comment documents but the declaration lacks after them with a warning of
/// class "param-unknown"; retvals become a section "Return values" of
/// bullets "NAME text"; every member is a field, with the text of its
/// comments. A comment that defines a group is an entry of kind "doc"
/// named after the group, `title` its title. The comment's texts (summary,
/// description, params, retvals, sections) move into the entry; its
/// structural command, groups and member group stay. `buffers`, when set,
/// lends its room to the reading of the members' comments.
DocEntry doxygen_entry(DoxygenComment&& comment, const DoxygenDecl& decl, const SourcePos& pos,
                       std::vector<DocWarning>* warnings, DoxygenBuffers* buffers = nullptr);
/// The same, made in `entry`, a DocEntry as default made (the one a
/// shared pointer holds, say), so that no entry moves; `pos` moves in too.
void doxygen_entry(DoxygenComment&& comment, const DoxygenDecl& decl, SourcePos&& pos,
                   std::vector<DocWarning>* warnings, DoxygenBuffers* buffers, DocEntry* entry);
