// pages: the page frame, the emitters and the page writers.
#pragma once

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "docnode.h"
#include "model.h"
#include "run_error.h"

/// What a page is, for the warning when a file is written twice.
enum class PageKind { kTagIndex, kTag, kModule, kLibrary, kMain };

/// Where and how the pages are written.
struct PageSettings {
  /// The directory the pages go into; the current directory when empty.
  std::string dir;
  /// Where the "Writing: " lines go; none when null.
  std::FILE* progress = stderr;
  /// Where warnings go.
  std::FILE* warnings = stderr;
  /// The time every footer shows, in UTC; when unset, each footer shows the
  /// local time at which its page is closed.
  std::optional<std::time_t> fixed_time;
};

/// A page being written: its file name and the text so far.
struct Page {
  std::string file;
  std::string text;
};

/// Opens and closes pages. A page is built in memory and written to a new
/// temporary file in the output directory, which then replaces the page's
/// name: a link of that name is replaced, not followed, and a page that
/// fails leaves the earlier one as it was.
class PageWriter {
 public:
  explicit PageWriter(PageSettings settings);

  /// Starts the page named after `library` (when it has a name) and `name`:
  /// reports it and writes the head, with the navigation bar when `nav` is
  /// set. `kind` says what the page is.
  Page open(PageKind kind, const DocNode* library, std::string_view name, bool nav);
  /// Writes the footer and stores the page under its name. A page that
  /// can't be created fails the check "stream"; a failed write reports
  /// "kivra: writing PAGE: reason".
  std::optional<RunError> close(Page* page);

 private:
  struct Written {
    PageKind kind;
    std::string subject;
  };
  PageSettings settings_;
  unsigned umask_;
  std::unordered_map<std::string, Written> written_;
};

/// The time `when` as the footer shows it, in the asctime layout with its
/// newline: in local time, or in UTC when `utc` is set.
std::string page_time_text(std::time_t when, bool utc);

/// How emit_docs writes a docs text.
enum class DocsMode { full, summary };

/// Appends the bytes of a name or tag text (which hold no zero byte).
void emit_string(std::string* out, std::string_view text);
/// Appends the docs of `node` in `mode`.
void emit_docs(std::string* out, const DocNode& node, DocsMode mode);
/// Appends the anchor and name of `node`, then its docs in full mode.
void emit_entry(std::string* out, const DocNode& node);
/// Appends a level-1 heading with anchor, `prefix` and name, then the docs.
void emit_title(std::string* out, const DocNode& node, std::string_view prefix);
/// Appends the line that links to the library and module pages.
void emit_backref(std::string* out, const DocNode& library, const DocNode& module);
/// Appends the file name of the page of `module` in `library`.
void emit_module_file(std::string* out, const DocNode& library, const DocNode& module);

/// True when the tag gets an entry among the custom tags of a list.
bool tag_is_listed(std::string_view tag);
/// True when the tag gets a page of its own.
bool tag_has_page(std::string_view tag);
/// True when the tag with ".htm" names a file in the output directory.
bool tag_names_file(std::string_view tag);

/// Appends the tag list that opens tags.htm and stands on kivra.htm.
void emit_tag_list(std::string* out, const TagList& all_tags);

/// Writes tags.htm and one page per tag.
std::optional<RunError> write_tag_pages(const RunModel& model, PageWriter& pages);
/// Writes one page per module with a named object.
std::optional<RunError> write_module_pages(const RunModel& model, PageWriter& pages);
/// Writes one page per named library.
std::optional<RunError> write_library_pages(const RunModel& model, PageWriter& pages);
/// Writes kivra.htm.
std::optional<RunError> write_main_page(const RunModel& model, PageWriter& pages);
