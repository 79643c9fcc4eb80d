// search_index: the search data of the modern theme, a script that the
// search page loads (so that search works from file:// with no server),
// compact enough for the Linux tree: per module page its file, module and
// library, one character per object for its kind, the short names, and
// an anchor only where it differs from the name.
#pragma once

#include <string>
#include <string_view>

#include "modern_index.h"

/// The text of the search data script: it sets window.kivraSearchIndex
/// to {k: [kind names], p: [[file, module, library, kind characters,
/// [names], {position: anchor}]]}, the file as a relative URL (url_path);
/// a kind character is a base-36 digit
/// that indexes k.
std::string search_index_script(const ModernIndex& index);

/// Appends `text` as a JavaScript string literal in double quotes.
void append_js_string(std::string* out, std::string_view text);
