// c_form: the comment forms that read a C file's documentation comments and
// the declarations after them (kernel-doc, Doxygen, and the kivra form among
// them). The scanner of several forms finds the comments, then asks the
// chosen forms in their order which one claims each comment.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "c_comments.h"
#include "doc.h"
#include "scan_record.h"

/// A C file as the readers see it.
struct CFile {
  /// The whole text, CR LF read as LF.
  std::string_view text;
  /// The path as the progress lines show it.
  std::string path;
  /// Its documentation comments, in order.
  std::vector<FoundComment> comments;
  /// The offset of the first byte of every line after the first, found
  /// by the first call of line_at: the comments know their lines, and most
  /// files need no other line.
  mutable std::vector<size_t> line_starts;
  mutable bool lines_indexed = false;

  /// Whether comment `i` opens its line: only blanks before it on its line.
  bool opens_line(size_t i) const;
  /// Whether comment `i` begins in the first column.
  bool in_first_column(size_t i) const;
  /// The line, from 1, of the byte at `offset`.
  unsigned line_at(size_t offset) const;
};


/// What a reader carries from one comment of a file to the next (the
/// Doxygen form's open groups, say).
class CReadState {
 public:
  virtual ~CReadState() = default;
};

/// Where a reader puts what it reads: the file's record, in order.
class CFileOut {
 public:
  explicit CFileOut(FileRecord* record) : record_(record) {}
  void entry(std::shared_ptr<DocEntry> entry);
  void warn(DocWarning warning);

  /// The state that the reader now reading made for this file, if any.
  CReadState* state = nullptr;

 private:
  FileRecord* record_;
};

class CommentReader {
 public:
  virtual ~CommentReader() = default;
  /// The state of one file's read, made before its first comment and given
  /// to read() as out->state; none by default.
  virtual std::unique_ptr<CReadState> begin_file(const CFile& file) const;
  /// Whether comment `i` of `file` has this form's shape.
  virtual bool claims(const CFile& file, size_t i) const = 0;
  /// Reads comment `i`, which this form claims, with what it documents.
  /// Returns the index of the next comment to look at: the comments that
  /// belong to what it read (member comments, say) are read with it.
  virtual size_t read(const CFile& file, size_t i, CFileOut* out) const = 0;
  /// Comment `i` is claimed by no chosen form: the warning of this form
  /// about it, if any.
  virtual void unclaimed(const CFile& file, size_t i, CFileOut* out) const;
};

/// The chosen forms' readers in their order, for the scanner of several
/// forms.
struct CReaders {
  std::vector<const CommentReader*> readers;
};
