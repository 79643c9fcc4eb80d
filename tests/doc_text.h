// doc_text: documentation values as short strings, so that a test's table
// can spell the blocks and spans it expects.
//   spans:  text as is, `code`, *emphasis*, **strong**, {text->target} for a
//           reference, [text](url) for a link
//   blocks: "P:" spans, "UL:" items apart by " | ", "OL:" the same,
//           "CODE:" the code; blocks apart by " / "
#pragma once

#include <string>

#include "doc.h"

inline std::string show(const DocSpans& spans) {
  std::string out;
  for (const DocSpan& s : spans) {
    switch (s.kind) {
      case DocSpan::Kind::kText: out += s.text; break;
      case DocSpan::Kind::kCode: out += "`" + s.text + "`"; break;
      case DocSpan::Kind::kEmphasis: out += "*" + s.text + "*"; break;
      case DocSpan::Kind::kStrong: out += "**" + s.text + "**"; break;
      case DocSpan::Kind::kRef: out += "{" + s.text + "->" + s.target + "}"; break;
      case DocSpan::Kind::kLink: out += "[" + s.text + "](" + s.target + ")"; break;
    }
  }
  return out;
}

inline std::string show(const DocText& text) {
  std::string out;
  for (const DocBlock& b : text) {
    if (!out.empty()) out += " / ";
    switch (b.kind) {
      case DocBlock::Kind::kParagraph: out += "P:" + show(b.spans); break;
      case DocBlock::Kind::kBulletList:
      case DocBlock::Kind::kNumberedList: {
        out += b.kind == DocBlock::Kind::kBulletList ? "UL:" : "OL:";
        for (size_t i = 0; i < b.items.size(); ++i) out += (i ? " | " : "") + show(b.items[i]);
        break;
      }
      case DocBlock::Kind::kCode: out += "CODE:" + b.code; break;
    }
  }
  return out;
}
