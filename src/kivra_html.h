// kivra_html: the texts of the kivra comment form as the pages show them.
// A comment's text is the author's HTML, copied as written; each comment is
// followed by a link to the file it came from.
#pragma once

#include <string>

#include "doc.h"
#include "docnode.h"
#include "theme.h"

/// The link that follows a comment of the file `path` (as the progress
/// lines show it), leading to `href`.
std::string kivra_source_link(const std::string& href, const std::string& path);

/// The text of one entry of the kivra form: its pieces in order, each
/// comment followed by its source link, the member entries marked as
/// such, white space trimmed at both ends.
std::string kivra_entry_html(const DocEntry& entry, const SiteInfo& site);

/// The text of an object: the texts of its entries, one after another.
std::string kivra_object_html(const DocNode& object, const SiteInfo& site);

/// The text of the main, a library or a module page: the texts routed to
/// it, one after another.
std::string kivra_page_html(const DocNode& node, const SiteInfo& site);
