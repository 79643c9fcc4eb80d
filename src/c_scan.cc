// c_scan: a file's text read whole, its comments found, each read by the
// first chosen form that claims it.
#include "c_scan.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "c_comments.h"
#include "c_form.h"
#include "scan_read.h"

namespace {

// The room the files are read into, kept from one file to the next so that
// a file costs no allocation, no zero fill and no fresh pages; it grows to
// the largest file read so far, up to kKeptRoom. A larger file is read into
// a room of its own, let go as soon as its scan ends: side by side, each
// worker would otherwise hold the largest file it read. Two bytes past the
// text stay free for the comment scanner, which runs over the text where it
// lies.
struct CScanState {
  std::unique_ptr<char[]> room;
  size_t room_size = 0;
  std::unique_ptr<char[]> large;
  char* text = nullptr;
  size_t length = 0;
};

constexpr size_t kKeptRoom = size_t(1) << 20;
constexpr size_t kFirstRoom = size_t(256) << 10;
// Past a file's size, room for the read that finds its end.
constexpr size_t kReadSlack = 4096;
constexpr size_t kTail = 2;
// From this size on a file is first skimmed for the openers of
// documentation comments, and read whole only when it holds one: the
// largest files of a tree (tables of register definitions, tens of MB) hold
// none, and side by side each would be held whole at once.
constexpr size_t kSkimFrom = size_t(1) << 20;
constexpr size_t kSkimBlock = size_t(256) << 10;

void* c_create() { return new CScanState; }
void c_destroy(void* state) { delete static_cast<CScanState*>(state); }

// Whether the file may hold a documentation comment: false only when its
// bytes hold no opener (a carriage return dropped before a newline can't
// make one). Reads from the start in blocks and keeps none; the file's
// offset stays where it was. A failed read leaves the answer to the read
// proper, which reports it.
bool may_hold_doc_comment(int fd) {
  std::string block(kSkimBlock + 2, '\0');
  size_t kept = 0;
  off_t at = 0;
  for (;;) {
    ssize_t got = pread(fd, block.data() + kept, kSkimBlock, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return true;
    if (got == 0) return false;
    at += got;
    std::string_view seen(block.data(), kept + size_t(got));
    if (holds_doc_opener(seen)) return true;
    // An opener may begin in the last two bytes and end in the next block.
    kept = std::min<size_t>(2, seen.size());
    std::memmove(block.data(), seen.data() + seen.size() - kept, kept);
  }
}

// Reads all of the file into the kept room or a large one, CR LF read as LF,
// and true; false for a large file that holds no documentation comment.
// The file's size, known from its opening, matters only when the room is
// full: most files fit the kept room.
bool read_whole(ScanContext& ctx, CScanState* s) {
  s->large.reset();
  char* buf = s->room.get();
  size_t size = s->room_size;
  size_t n = 0;
  bool sized = false;
  for (;;) {
    // A read into the room left finds the end: room for one more byte.
    if (size < n + 1 + kTail) {
      size_t need = 0;
      if (!sized) {
        sized = true;
        if (const size_t file_size = ctx.file.size) {
          if (file_size >= kSkimFrom && !holds_doc_opener({buf, n}) &&
              !may_hold_doc_comment(ctx.file.fd))
            return false;
          need = file_size + kReadSlack + kTail;
        }
      }
      size_t want = std::max(size ? 2 * size : kFirstRoom, need);
      auto room = std::make_unique_for_overwrite<char[]>(want);
      if (n) std::memcpy(room.get(), buf, n);
      buf = room.get();
      size = want;
      if (want <= kKeptRoom) {
        s->room = std::move(room);
        s->room_size = want;
      } else {
        s->large = std::move(room);
      }
    }
    long got = scan_read(&ctx.file, buf + n, size - kTail - n);
    if (got < 0) throw ScanFailure("input in flex scanner failed", 2);
    if (got == 0) break;
    n += size_t(got);
  }
  s->text = buf;
  s->length = n;
  return true;
}

void c_scan_file(void* state, ScanContext& ctx) {
  auto* s = static_cast<CScanState*>(state);
  if (!read_whole(ctx, s)) return;
  // A large file's room goes as soon as its scan ends, also when it fails.
  struct Release {
    std::unique_ptr<char[]>& large;
    ~Release() { large.reset(); }
  } release{s->large};
  CFile file{{s->text, s->length}, ctx.path, find_doc_comments_in_place(s->text, s->length), {}};
  if (file.comments.empty()) return;
  // Most comments give one event, an entry or a warning: room for that
  // many at once, where the record would grow by doubling, moving them.
  ctx.record.reserve(ctx.record.size() + file.comments.size());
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

// The reads past a match belong to the generated scanners; this one reads
// no match.
int c_read_byte(ScanContext&) { return kScanEof; }
void c_put_back(ScanContext&, int) {}
std::string_view c_buffered(ScanContext&) { return {}; }
void c_skip(ScanContext&, size_t) {}

}  // namespace

const ScanRules c_rules = {c_create, c_destroy, c_scan_file, c_read_byte,
                           c_put_back, c_buffered, c_skip};
