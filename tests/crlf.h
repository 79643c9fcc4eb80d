// crlf: a text with every LF turned into CR LF, for the cases that must
// read the same with either line end.
#pragma once

#include <string>

inline std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
