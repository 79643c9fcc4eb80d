// scan_actions: member entries, tagged comments and appends of matched text.
#include "scan_actions.h"

#include <cstring>
#include <string>
#include <string_view>

#include "comment_reader.h"
#include "globals.h"
#include "model.h"
#include "scanner.h"
#include "tags.h"
#include "text.h"

namespace {

// Appends source bytes to a declaration or docs text. A zero byte can't
// stand in a text that a page shows (the page writers stop the run on one),
// so zero bytes of the source are dropped, as the comment reader drops them.
void append_source_bytes(vector* target, const char* bytes, size_t n) {
  const char* end = bytes + n;
  while (bytes != end) {
    const char* zero = static_cast<const char*>(std::memchr(bytes, 0, size_t(end - bytes)));
    const char* stop = zero ? zero : end;
    text_append(target, bytes, uint32_t(stop - bytes));
    bytes = zero ? zero + 1 : end;
  }
}

bool is_tag_char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == ',';
}

// Reads the tag word and the comment body that follow a member opener.
void read_member_comment(vector* word, vector* body) {
  read_tag_word(word);
  read_doc_comment(body);
}

// Files the member comment as an object of its own when its opener named tags.
void commit_member_tags(vector* word, vector* body) {
  if (word->len != 0) {
    text_append_byte(word, 0);
    commit_comment(body, static_cast<const char*>(word->data));
  }
}

void start_member_entry() {
  if (cur_docs.len != 0) text_append(&cur_docs, "<p>");
  text_append(&cur_docs, "member: <b>");
}

}  // namespace

void append_match_bytes(vector* target, const char* match, int length) {
  append_source_bytes(target, match, length > 0 ? size_t(length) : 0);
}

void append_match_string(vector* target, const char* match) {
  text_append(target, match, uint32_t(std::strlen(match)));
}

void tag_entity(const char* names) {
  tags_add(&cur_tags, names);
  tags_add(&all_tags, names);
}

void commit_as_module_docs() {
  if (cur_tags.len == 0) tag_entity("module");
  commit_entity();
}

int doc_opener_head(const char* match) {
  int n = 3;
  while (match[n] == ' ' || match[n] == '\t' || match[n] == '\n') ++n;
  return n;
}

int tag_opener_head(const char* match) {
  int n = 3;
  while (is_tag_char(static_cast<unsigned char>(match[n]))) ++n;
  return n;
}

int plain_stretch_end(const char* match, int length) {
  std::string_view text(match, size_t(length));
  size_t keyword = text.find("typedef");
  if (keyword != std::string_view::npos) return int(keyword);
  return text.back() == '\n' ? length - 1 : length;
}

int last_line_start(const char* match, int length) {
  size_t newline = std::string_view(match, size_t(length)).rfind('\n');
  return newline == 0 || newline == std::string_view::npos ? length : int(newline);
}

void member_entry_comment_first() {
  vector word{}, body{};
  read_member_comment(&word, &body);
  start_member_entry();
  // The member declaration after the comment, read past the rules: its
  // braces are not counted and a comment in it is copied.
  for (;;) {
    int c = scan_input();
    if (c == kScanEof) break;
    if (c != 0) text_append_byte(&cur_docs, static_cast<unsigned char>(c));
    if (c == ';') break;
  }
  text_append(&cur_docs, "</b> ");
  text_append(&cur_docs, body.data, body.len);
  commit_member_tags(&word, &body);
  vector_free(&body);
  vector_free(&word);
}

void member_entry_decl_first(const char* match, int length) {
  // Reading the comment moves the scanner past the match: keep the member
  // declaration first.
  const void* semicolon = std::memchr(match, ';', size_t(length));
  std::string decl(match, semicolon ? static_cast<const char*>(semicolon) - match : 0);
  vector word{}, body{};
  read_member_comment(&word, &body);
  start_member_entry();
  append_source_bytes(&cur_docs, decl.data(), decl.size());
  text_append(&cur_docs, "</b> ");
  text_append(&cur_docs, body.data, body.len);
  commit_member_tags(&word, &body);
  vector_free(&body);
  vector_free(&word);
}

void tagged_comment(const char* tags) {
  std::string names(tags);  // the match does not survive reading the body
  vector body{};
  read_doc_comment(&body);
  if (cur_docs.len != 0) text_append(&cur_docs, "<p>");
  text_append(&cur_docs, body.data, body.len);
  commit_comment(&body, names.c_str());
  vector_free(&body);
}
