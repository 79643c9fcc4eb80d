// c_scan: a file's text read whole, its comments found, each read by the
// first chosen form that claims it.
#include "c_scan.h"

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "c_form.h"
#include "scan_read.h"

namespace {

// The text of the last file; a large one's room is not kept.
struct CScanState {
  std::string text;
};

constexpr size_t kKeptRoom = size_t(4) << 20;
constexpr size_t kBlock = size_t(256) << 10;

void* c_create() { return new CScanState; }
void c_destroy(void* state) { delete static_cast<CScanState*>(state); }

// Reads all of the file into `text`, CR LF read as LF. The room for a
// file of a known size is taken at once, not doubled as the text grows.
void read_whole(ScanContext& ctx, std::string* text) {
  text->clear();
  struct stat st;
  if (fstat(ctx.file.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    text->reserve(size_t(st.st_size) + kBlock);
  for (;;) {
    size_t at = text->size();
    text->resize(at + kBlock);
    long got = scan_read(&ctx.file, text->data() + at, kBlock);
    if (got < 0) throw ScanFailure("input in flex scanner failed", 2);
    text->resize(at + size_t(got));
    if (got == 0) return;
  }
}

void scan_text(const std::string& text, ScanContext& ctx) {
  CFile file{text, ctx.path, find_doc_comments(text), {}};
  if (file.comments.empty()) return;
  index_lines(&file);
  CFileOut out(&ctx.record);
  const std::vector<const CommentReader*>& readers = ctx.readers->readers;
  std::vector<std::unique_ptr<CReadState>> states;
  states.reserve(readers.size());
  for (const CommentReader* r : readers) states.push_back(r->begin_file(file));
  for (size_t i = 0; i < file.comments.size();) {
    size_t chosen = readers.size();
    for (size_t k = 0; k < readers.size(); ++k)
      if (readers[k]->claims(file, i)) {
        chosen = k;
        break;
      }
    if (chosen == readers.size()) {
      for (const CommentReader* r : readers) r->unclaimed(file, i, &out);
      ++i;
      continue;
    }
    out.state = states[chosen].get();
    size_t next = readers[chosen]->read(file, i, &out);
    out.state = nullptr;
    i = next > i ? next : i + 1;
  }
}

void c_scan_file(void* state, ScanContext& ctx) {
  auto* s = static_cast<CScanState*>(state);
  read_whole(ctx, &s->text);
  // A large file's room goes as soon as its scan ends, also when it fails,
  // not when the next file is read: each worker would hold its largest.
  struct Release {
    std::string& text;
    ~Release() {
      if (text.capacity() > kKeptRoom) std::string().swap(text);
    }
  } release{s->text};
  scan_text(s->text, ctx);
}

// The reads past a match belong to the generated scanners; this one reads
// no match.
int c_read_byte(ScanContext&) { return kScanEof; }
void c_put_back(ScanContext&, int) {}
std::string_view c_buffered(ScanContext&) { return {}; }
void c_skip(ScanContext&, size_t) {}

}  // namespace

const ScanRules c_rules = {c_create, c_destroy, c_scan_file, c_read_byte,
                           c_put_back, c_buffered, c_skip};
