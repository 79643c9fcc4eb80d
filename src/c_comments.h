// c_comments: finds the documentation comments of a C file (the block
// forms "/**" and "/*!", runs of "///" and "//!" lines), past string and
// character literals and plain comments. Form-independent: the kernel-doc
// and Doxygen readers take what it finds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// One documentation comment of a file.
struct FoundComment {
  enum class Style {
    kBlock,      // "/**" ... "*/"
    kBang,       // "/*!" ... "*/"
    kLines,      // a run of "///" lines
    kBangLines,  // a run of "//!" lines
  };
  Style style = Style::kBlock;
  /// "/**<", "/*!<", "///<", "//!<": documents what precedes it.
  bool trailing = false;
  /// The comment as written, from its opener to its closer inclusive, with
  /// every CR that ends a line dropped; for a run of lines, the lines from
  /// their openers, joined with "\n".
  std::string text;
  /// The line of the opener, from 1 (lines end at LF).
  unsigned line = 0;
  /// Byte offsets of the comment in the file text: its opener, and just
  /// past its closer (for a run, past the last line's text, before its
  /// line end).
  size_t begin = 0, end = 0;
};

/// Whether `text` holds an opener of a documentation comment anywhere:
/// "/**", "/*!", "///" or "//!". Most C files hold none, and this finds it
/// out far faster than find_doc_comments walks the text.
bool holds_doc_opener(std::string_view text);

/// The documentation comments of `file_text`, in order. "/**/", banners of
/// stars ("/***..."), "////..." lines and comments left open at the end of
/// the text are not documentation. Consecutive "///" (or "//!") lines, with
/// only blanks before each, make one comment; a trailing line ("///<")
/// begins a new one.
std::vector<FoundComment> find_doc_comments(std::string_view file_text);

/// The same over the `size` bytes at `text`, scanned where they lie, with
/// no copy: the two bytes past them must be writable, and the scan sets
/// them to 0. The text's own bytes change while the scan runs and are as
/// before once it has returned.
std::vector<FoundComment> find_doc_comments_in_place(char* text, size_t size);
