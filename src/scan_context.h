// scan_context: everything the scan of one file touches.
#pragma once

#include <string>
#include <vector>

#include "doc.h"
#include "scan_read.h"
#include "scan_record.h"
#include "tags.h"

/// The entity being gathered: declaration, the pieces of documentation
/// read so far, and tags.
struct PendingEntity {
  std::string decl;
  std::vector<DocPart> parts;
  TagList tags;
};

/// Where the scan stands in the lines of its file. The scanner's buffer
/// holds a window of the text read so far; these figures place it.
struct LineCount {
  /// Bytes read from the file so far (as the scanner sees them, CR LF
  /// read as LF), and the newlines among them.
  size_t read = 0;
  size_t read_lines = 0;
  /// The offset in the text of the first byte of the scanner's buffer.
  size_t base = 0;
  /// A place in the text and the newlines before it: where the last line
  /// number was asked for, or the buffer's start.
  size_t cursor = 0;
  size_t cursor_lines = 0;
};

/// Bounds of one file's scan.
struct ScanLimits {
  /// The most the scanner's buffer holds of one match; the buffer must stay
  /// within what an int counts, and it doubles.
  size_t match = size_t(1) << 30;
};

/// The state of one file's scan. The rule actions and the comment reader
/// work on it; the record is what the scan hands to the merge.
struct ScanRules;
struct CReaders;

struct ScanContext {
  /// The generated scanner that runs the rules, and its own state.
  const ScanRules* rules = nullptr;
  void* scanner = nullptr;
  /// The file being read, and its path as the run shows it.
  SourceFile file;
  std::string path;
  ScanLimits limits;
  LineCount lines;
  /// The scanner of several forms: the chosen forms' readers.
  const CReaders* readers = nullptr;

  PendingEntity pending;
  /// Opening minus closing braces counted so far in the file.
  int brace_depth = 0;
  /// brace_depth just before the opening brace of the body being scanned.
  int decl_depth = 0;
  /// The type body being scanned is that of a "typedef enum".
  bool enum_body = false;
  /// Braces opened and not yet closed in the text of a member after a
  /// comment that did not open its line.
  int member_depth = 0;
  /// Set once the input has reached its end; every later read ends too.
  bool at_eof = false;

  /// What the scan did to the model, in order.
  FileRecord record;
  /// The tags this file has already put on the run's list: adding one of
  /// them again changes nothing, so it is recorded once.
  TagList run_tags;
};
