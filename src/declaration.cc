// declaration: trimming texts and normalising declarations.
#include "declaration.h"

void trim_white(std::string* text) {
  size_t end = text->size();
  while (end != 0 && is_white(static_cast<unsigned char>((*text)[end - 1]))) --end;
  size_t begin = 0;
  while (begin != end && is_white(static_cast<unsigned char>((*text)[begin]))) ++begin;
  text->erase(end);
  text->erase(0, begin);
}

void normalise_declaration(std::string* decl) {
  std::string& d = *decl;
  size_t out = 0;
  size_t i = 0;
  while (i < d.size()) {
    unsigned char c = static_cast<unsigned char>(d[i]);
    if (!is_white(c) && c != ',' && c != '*') {
      d[out++] = d[i++];
      continue;
    }
    // A run of white space, commas and stars: its commas and stars, then
    // one blank if it held white space.
    bool blank = false;
    for (; i < d.size(); ++i) {
      c = static_cast<unsigned char>(d[i]);
      if (is_white(c)) {
        blank = true;
      } else if (c == ',' || c == '*') {
        d[out++] = char(c);
      } else {
        break;
      }
    }
    if (blank) d[out++] = ' ';
  }
  d.resize(out);
}
