// pages: the page frame, the emitters and the page writers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "docnode.h"
#include "zoka/vector/vector.h"

/// How emit_docs writes a docs text.
enum class DocsMode { full, summary };

/// Opens the page file named after `library` (or none) and `page`, reports
/// it and writes the head (and the navigation bar when `nav` is set);
/// returns null when the file can't be created.
FILE* page_open(const docnode* library, const vector* page, bool nav);
/// The time `when` in local time as the footer shows it: the asctime
/// layout, newline included.
std::string page_time_text(std::time_t when);
/// Writes the footer, closes the page and ends the run when any write of
/// the page failed.
void page_close(FILE* stream);
/// Writes the bytes of `string`.
void emit_string(const vector* string, FILE* stream);
/// Writes the docs of `node` in `mode`.
void emit_docs(const docnode* node, FILE* stream, DocsMode mode);
/// Writes the anchor and name of `node`, then its docs in full mode.
void emit_entry(const docnode* node, FILE* stream);
/// Writes a level-1 heading with anchor, `prefix` and name, then the docs.
void emit_title(const docnode* node, FILE* stream, const char* prefix);
/// Writes the line that links to the library and module pages.
void emit_backref(const docnode* library, const docnode* module, FILE* stream);
/// Writes the fixed text `text`.
void emit_text(std::string_view text, FILE* stream);
/// Writes the file name of the page of `module` in `library`.
void emit_module_file(const docnode* library, const docnode* module, FILE* stream);

/// True when the tag item gets an entry among the custom tags of a list.
bool tag_is_listed(const char* item, uint32_t length);
/// True when the tag item gets a page of its own.
bool tag_has_page(const char* item, uint32_t length);
/// True when the tag item with ".htm" names a file in the current directory.
bool tag_names_file(const char* item, uint32_t length);

/// Writes the tag list that opens tags.htm and stands on kivra.htm.
void emit_tag_list(FILE* stream);
/// Writes tags.htm and one page per tag.
void write_tag_pages();
/// Writes one page per module with a named object.
void write_module_pages();
/// Writes one page per named library.
void write_library_pages();
/// Writes kivra.htm.
void write_main_page();
