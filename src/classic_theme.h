// classic_theme: the HTML 4.01 Strict pages, and the small writers they are
// built from.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "docnode.h"
#include "theme.h"

class ClassicTheme : public Theme {
 public:
  void render_into(const PlannedPage& page, const SiteInfo& site, PageSink* sink) const override;
  std::string render(const PlannedPage& page, const SiteInfo& site) const override;
  /// A tag page of many objects goes in pieces of a few hundred objects.
  size_t pieces(const PlannedPage& page) const override;
  void render_piece(const PlannedPage& page, const SiteInfo& site, size_t piece, size_t pieces,
                    PageSink* sink) const override;
};

/// The time `when` as the footer shows it, in the asctime layout with its
/// newline: in local time, or in UTC when `utc` is set.
std::string page_time_text(std::time_t when, bool utc);

/// How emit_docs writes a docs text.
enum class DocsMode { full, summary };

/// Appends the bytes of a name or tag text (which hold no zero byte).
void emit_string(std::string* out, std::string_view text);
/// Appends a docs text in `mode`: a text that begins with "!" has a
/// summary line, bold in full mode and alone in summary mode.
void emit_docs(std::string* out, std::string_view docs, DocsMode mode);
/// Appends the tag list that opens tags.htm and stands on kivra.htm; the
/// tag pages' file names come from `plan` when there is one.
void emit_tag_list(std::string* out, const TagList& all_tags, const SitePlan* plan = nullptr);
