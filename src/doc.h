// doc: documentation values, what a comment form reads out of a comment and
// the declaration after it. No markup here: a theme renders these values.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

/// A string that most values leave empty (a reference's target, a
/// parameter's direction): one pointer wide, where a std::string takes four,
/// with room of its own only when it holds text. It is made from, compares
/// with and reads as the standard strings.
class SparseString {
 public:
  SparseString() = default;
  SparseString(std::string_view text)
      : text_(text.empty() ? nullptr : std::make_unique<const std::string>(text)) {}
  SparseString(const std::string& text) : SparseString(std::string_view(text)) {}
  SparseString(const char* text) : SparseString(std::string_view(text)) {}
  SparseString(const SparseString& other) : SparseString(other.view()) {}
  SparseString(SparseString&&) noexcept = default;
  SparseString& operator=(const SparseString& other) {
    if (this != &other) *this = SparseString(other);
    return *this;
  }
  SparseString& operator=(SparseString&&) noexcept = default;

  const std::string& str() const { return text_ ? *text_ : empty_string(); }
  std::string_view view() const { return str(); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  bool empty() const { return !text_; }
  size_t size() const { return str().size(); }
  /// The room it holds beside itself, about.
  size_t capacity() const { return text_ ? sizeof(std::string) + text_->capacity() : 0; }

  friend bool operator==(const SparseString& a, std::string_view b) { return a.view() == b; }
  friend std::string operator+(const std::string& a, const SparseString& b) { return a + b.str(); }
  friend std::string operator+(const char* a, const SparseString& b) { return a + b.str(); }
  friend std::string operator+(const SparseString& a, const std::string& b) { return a.str() + b; }
  friend std::string operator+(const SparseString& a, const char* b) { return a.str() + b; }
  friend std::ostream& operator<<(std::ostream& out, const SparseString& s) { return out << s.str(); }

 private:
  static const std::string& empty_string() {
    static const std::string empty;
    return empty;
  }
  std::unique_ptr<const std::string> text_;
};

/// Where a piece of documentation comes from: the file's path as the
/// progress lines show it, and a line number counted from 1.
struct SourcePos {
  std::string file;
  unsigned line = 0;
};

/// A run of inline text of a rendered comment form.
struct DocSpan {
  enum class Kind {
    kText,      // plain text, escaped by the theme
    kCode,      // code style: `text`
    kEmphasis,  // *text*
    kStrong,    // **text**
    kRef,       // a reference to a documented item named `target`, shown as
                // `text`; the theme links it where the run documents that
                // name and shows it in code style where it does not
    kLink,      // a link to the URL `target`, shown as `text`
  };
  Kind kind = Kind::kText;
  std::string text;
  SparseString target;
};

using DocSpans = std::vector<DocSpan>;

/// A block of a rendered comment form's text.
struct DocBlock {
  enum class Kind {
    kParagraph,     // `spans`
    kBulletList,    // `items`, each a list item's spans
    kNumberedList,  // `items`
    kCode,          // `code`, preformatted, as written
  };
  Kind kind = Kind::kParagraph;
  DocSpans spans;
  std::vector<DocSpans> items;
  std::string code;
};

/// The text of a rendered comment form: blocks in order.
using DocText = std::vector<DocBlock>;

/// A named part of an item: a parameter, member, enumerator or return
/// value, with its text.
struct DocField {
  std::string name;
  /// A parameter's direction as written ("in", "out", "in,out"); empty
  /// when the comment gives none.
  SparseString direction;
  DocText text;
  unsigned line = 0;
};

/// A titled section of an item's text ("Return", "Context", "Note"...).
struct DocSection {
  std::string title;
  DocText text;
};

/// A piece of documentation as written in the source, in the order the
/// scan met it. The `kivra` comment form keeps its texts this way: a
/// comment's text is the author's markup and reaches the page as written.
struct DocPart {
  enum class Kind {
    kComment,  // a documentation comment's text
    kMember,   // a member entry: `member` (the member's declaration as
               // written) documented by `text`
    kTagged,   // a comment with its own tags inside a declaration
  };
  Kind kind = Kind::kComment;
  /// The comment's text from its first byte past the opener's white space
  /// to its closer, without zero bytes.
  std::string text;
  std::string member = {};
  unsigned line = 0;
};

/// What one comment, or one gathered entity of the `kivra` form, documents.
struct DocEntry {
  /// The comment form that read it: "kivra", "kernel-doc", "doxygen".
  std::string form;
  /// The kind of item: "function", "type", "define", "macro", "global",
  /// "struct", "union", "enum", "typedef", "doc"; empty for the texts of
  /// the `kivra` form that document no declaration.
  std::string kind;
  /// The item's name; for the `kivra` form, which names objects by their
  /// declaration, the declaration in its normal form.
  std::string name;
  /// The declaration as the pages show it.
  std::string decl;
  std::vector<std::string> tags;
  /// Where the entry's comment begins.
  SourcePos pos;

  /// The `kivra` form: the pieces as written, and whether the text opens
  /// with the "!" of a summary line.
  std::vector<DocPart> parts;
  bool summary_line = false;

  /// The rendered forms (kernel-doc, Doxygen).
  std::string title;  // a DOC: section's or a group's title
  DocSpans summary;
  DocText description;
  std::vector<DocField> params;
  std::vector<DocField> members;
  std::vector<DocSection> sections;
};

/// A finding about the sources: where, its class (the name that -W and
/// -Wno- take, such as "param-missing"), and its text.
struct DocWarning {
  SourcePos pos;
  std::string cls;
  std::string text;
};
