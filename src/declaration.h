// declaration: the white-space and identifier bytes of sources and
// documentation texts, and the normal form of declarations, by which
// spacing variants name one object.
#pragma once

#include <string>

/// White space here: tab, newline, vertical tab, form feed, carriage return
/// and space; no byte from 0x80 up.
inline bool is_white(unsigned char c) { return (c >= 9 && c <= 13) || c == ' '; }

/// A blank: space or tab.
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

/// The bytes of a C identifier, in the C locale, which a run never leaves:
/// a letter or "_" begins one, digits may follow.
inline bool is_ident_start(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
inline bool is_ident_char(char c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }

/// Removes leading and trailing white space from `text`.
void trim_white(std::string* text);

/// Turns a trimmed declaration into its normal form, in one pass: every
/// white-space byte becomes a blank, and within each run of blanks, commas
/// and stars the commas and stars keep their order and one blank follows
/// them when the run held any. So no blank stands before a comma or a star
/// and no two blanks stand together: "char * p ,q" becomes "char* p, q",
/// and "char *" becomes "char* " with its blank at the end.
void normalise_declaration(std::string* decl);
