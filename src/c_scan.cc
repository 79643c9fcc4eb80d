// c_scan: a file's text read whole, its comments found, each read by the
// first chosen form that claims it.
#include "c_scan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

constexpr size_t kKeptRoom = size_t(256) << 10;
constexpr size_t kBlock = size_t(256) << 10;
// From this size on a file is first skimmed for the openers of
// documentation comments, and read whole only when it holds one: the
// largest files of a tree (tables of register definitions, tens of MB) hold
// none, and side by side each would be held whole at once.
constexpr size_t kSkimFrom = size_t(1) << 20;

void* c_create() { return new CScanState; }
void c_destroy(void* state) { delete static_cast<CScanState*>(state); }

// Whether `text` holds "/**", "/*!", "///" or "//!", with which every
// documentation comment opens.
bool holds_opener(std::string_view text) {
  for (size_t at = text.find('/'); at != std::string_view::npos && at + 2 < text.size();
       at = text.find('/', at + 1)) {
    char second = text[at + 1], third = text[at + 2];
    if ((second == '*' || second == '/') && (third == second || third == '!')) return true;
  }
  return false;
}

// Whether the file may hold a documentation comment: false only when its
// bytes hold no opener (a carriage return dropped before a newline can't
// make one). Reads from the start in blocks and keeps none; the file's
// offset stays where it was. A failed read leaves the answer to the read
// proper, which reports it.
bool may_hold_doc_comment(int fd) {
  std::string block(kBlock + 2, '\0');
  size_t kept = 0;
  off_t at = 0;
  for (;;) {
    ssize_t got = pread(fd, block.data() + kept, kBlock, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return true;
    if (got == 0) return false;
    at += got;
    std::string_view seen(block.data(), kept + size_t(got));
    if (holds_opener(seen)) return true;
    // An opener may begin in the last two bytes and end in the next block.
    kept = std::min<size_t>(2, seen.size());
    std::memmove(block.data(), seen.data() + seen.size() - kept, kept);
  }
}

// Reads all of the file into `text`, CR LF read as LF, and true; false,
// with `text` empty, for a large file that holds no documentation comment.
// The room for a file of a known size is taken at once, not doubled as the
// text grows.
bool read_whole(ScanContext& ctx, std::string* text) {
  text->clear();
  struct stat st;
  if (fstat(ctx.file.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    if (size_t(st.st_size) >= kSkimFrom && !may_hold_doc_comment(ctx.file.fd)) return false;
    // A byte past the end, to read the end of the file in.
    text->reserve(size_t(st.st_size) + 1);
  }
  for (;;) {
    // Into the room there is, then (a file that grew, or of no size known)
    // a block at a time.
    size_t at = text->size();
    size_t room = text->capacity() > at ? text->capacity() - at : kBlock;
    text->resize(at + room);
    long got = scan_read(&ctx.file, text->data() + at, room);
    if (got < 0) throw ScanFailure("input in flex scanner failed", 2);
    text->resize(at + size_t(got));
    if (got == 0) return true;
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
  if (!read_whole(ctx, &s->text)) return;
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
