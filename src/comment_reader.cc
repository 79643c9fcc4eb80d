// comment_reader: comment bodies, tag words, plain comments and member
// texts, read past the scanner's match. Each routine works through the
// bytes the scanner has buffered a stretch at a time, and reads on byte by
// byte only where the buffer is empty.
#include "comment_reader.h"

#include <cstring>
#include <string_view>

#include "declaration.h"
#include "scanner.h"

void append_source_bytes(std::string* target, std::string_view bytes) {
  while (!bytes.empty()) {
    size_t zero = bytes.find('\0');
    target->append(bytes.substr(0, zero));
    if (zero == std::string_view::npos) return;
    bytes.remove_prefix(zero + 1);
  }
}

namespace {

// Drops the white space that stands next in the input.
void skip_white(ScanContext& ctx) {
  for (;;) {
    std::string_view buffered = scan_buffered(ctx);
    if (buffered.empty()) {
      int c = scan_input(ctx);
      if (c == kScanEof) return;
      if (!is_white(static_cast<unsigned char>(c))) {
        scan_unput(ctx, c);
        return;
      }
      continue;
    }
    size_t n = 0;
    while (n < buffered.size() && is_white(static_cast<unsigned char>(buffered[n]))) ++n;
    scan_skip(ctx, n);
    if (n < buffered.size()) return;
  }
}

}  // namespace

void read_doc_comment(ScanContext& ctx, std::string* target) {
  skip_white(ctx);
  if (!target->empty()) target->append("\n<p>");
  // A "*" whose next byte has not been seen yet: it ends the body when a
  // "/" follows, and is copied otherwise.
  bool star = false;
  for (;;) {
    std::string_view buffered = scan_buffered(ctx);
    if (buffered.empty()) {
      int c = scan_input(ctx);
      if (c == kScanEof) {
        if (star) target->push_back('*');
        break;
      }
      if (star && c == '/') break;
      if (star) target->push_back('*');
      star = c == '*';
      if (!star && c != 0) target->push_back(char(c));
      continue;
    }
    size_t at = 0;
    if (star) {
      if (buffered[0] == '/') {
        scan_skip(ctx, 1);
        break;
      }
      target->push_back('*');
      star = false;
    }
    bool closed = false;
    while (at < buffered.size()) {
      size_t next = buffered.find('*', at);
      append_source_bytes(target, buffered.substr(at, next - at));
      if (next == std::string_view::npos) {
        at = buffered.size();
        break;
      }
      if (next + 1 == buffered.size()) {
        star = true;
        at = buffered.size();
        break;
      }
      if (buffered[next + 1] == '/') {
        at = next + 2;
        closed = true;
        break;
      }
      target->push_back('*');
      at = next + 1;
    }
    scan_skip(ctx, at);
    if (closed) break;
  }
  // Also after a comment that the end of the file cut off.
  target->append(ctx.source_link);
}

void read_tag_word(ScanContext& ctx, std::string* word) {
  for (;;) {
    std::string_view buffered = scan_buffered(ctx);
    if (buffered.empty()) {
      int c = scan_input(ctx);
      if (c == kScanEof) return;
      if (c == ' ' || c == '\t' || c == '\n') {
        scan_unput(ctx, c);
        return;
      }
      word->push_back(char(c));
      continue;
    }
    size_t end = buffered.find_first_of(" \t\n");
    word->append(buffered.substr(0, end));
    if (end != std::string_view::npos) {
      scan_skip(ctx, end);
      return;
    }
    scan_skip(ctx, buffered.size());
  }
}

void skip_comment(ScanContext& ctx) {
  // The first byte after the opener can only be the "*" of a "*/".
  int prev = scan_input(ctx);
  if (prev == kScanEof) return;
  for (;;) {
    std::string_view buffered = scan_buffered(ctx);
    if (buffered.empty()) {
      int c = scan_input(ctx);
      if (c == kScanEof || (c == '/' && prev == '*')) return;
      prev = c;
      continue;
    }
    if (prev == '*' && buffered[0] == '/') {
      scan_skip(ctx, 1);
      return;
    }
    for (size_t at = 1;; ++at) {
      at = buffered.find('/', at);
      if (at == std::string_view::npos) break;
      if (buffered[at - 1] == '*') {
        scan_skip(ctx, at + 1);
        return;
      }
    }
    prev = static_cast<unsigned char>(buffered.back());
    scan_skip(ctx, buffered.size());
  }
}

void read_member_text(ScanContext& ctx, std::string* target) {
  // Past the rules: braces here are not counted and a comment is copied.
  for (;;) {
    std::string_view buffered = scan_buffered(ctx);
    if (buffered.empty()) {
      int c = scan_input(ctx);
      if (c == kScanEof) return;
      if (c != 0) target->push_back(char(c));
      if (c == ';') return;
      continue;
    }
    size_t end = buffered.find(';');
    if (end != std::string_view::npos) {
      append_source_bytes(target, buffered.substr(0, end + 1));
      scan_skip(ctx, end + 1);
      return;
    }
    append_source_bytes(target, buffered);
    scan_skip(ctx, buffered.size());
  }
}
