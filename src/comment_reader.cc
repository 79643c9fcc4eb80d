// comment_reader: comment bodies, tag words and plain comments, read past
// the scanner's match one byte at a time.
#include "comment_reader.h"

#include "globals.h"
#include "scanner.h"
#include "text.h"

namespace {

bool is_white(int c) { return (c >= 9 && c <= 13) || c == ' '; }

// " \n(<a href=\"PATH\">PATH</a>)\n": the link from a comment to its file.
void append_source_link(vector* target) {
  text_append(target, " \n(<a href=\"");
  text_append(target, cur_file.data, cur_file.len);
  text_append(target, "\">");
  text_append(target, cur_file.data, cur_file.len);
  text_append(target, "</a>)\n");
}

}  // namespace

void read_doc_comment(vector* target) {
  int c = scan_input();
  while (is_white(c)) c = scan_input();
  if (target->len != 0) text_append(target, "\n<p>");
  while (c != kScanEof) {
    if (c == '*') {
      int next = scan_input();
      if (next == '/') break;
      text_append_byte(target, '*');
      c = next;
      continue;
    }
    if (c != 0) text_append_byte(target, static_cast<unsigned char>(c));
    c = scan_input();
  }
  // Also after a comment that the end of the file cut off.
  append_source_link(target);
}

void read_tag_word(vector* word) {
  int c = scan_input();
  while (c != kScanEof && c != ' ' && c != '\t' && c != '\n') {
    text_append_byte(word, static_cast<unsigned char>(c));
    c = scan_input();
  }
  if (c != kScanEof) scan_unput(c);
}

void skip_comment() {
  int p = scan_input();
  if (p == kScanEof) return;
  for (;;) {
    int c = scan_input();
    if (c == kScanEof || (c == '/' && p == '*')) return;
    p = c;
  }
}
