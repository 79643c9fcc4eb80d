// c_scan: a file's text read whole, its comments found, each read by the
// first chosen form that claims it.
#include "c_scan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "c_form.h"
#include "scan_read.h"

namespace {

// The room the files are read into, kept from one file to the next so that
// a file costs no allocation, no zero fill and no fresh pages; it grows to
// the largest file read so far, up to kKeptRoom. A larger file is read into
// a room of its own, let go at the next file. Two bytes past the text stay
// free for the comment scanner, which runs over the text where it lies.
struct CScanState {
  std::unique_ptr<char[]> room;
  size_t room_size = 0;
  std::unique_ptr<char[]> large;
  char* text = nullptr;
  size_t length = 0;
};

constexpr size_t kKeptRoom = size_t(4) << 20;
constexpr size_t kFirstRoom = size_t(256) << 10;
// Past a file's size, room for the read that finds its end.
constexpr size_t kReadSlack = 4096;
constexpr size_t kTail = 2;

void* c_create() { return new CScanState; }
void c_destroy(void* state) { delete static_cast<CScanState*>(state); }

// The room a file needs, from its size, or 0 when that is unknown. Asked
// only when the room is full: most files fit the kept room.
size_t room_for(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size <= 0) return 0;
  return size_t(st.st_size) + kReadSlack + kTail;
}

// Reads all of the file into the kept room or a large one, CR LF read as LF.
void read_whole(ScanContext& ctx, CScanState* s) {
  s->large.reset();
  char* buf = s->room.get();
  size_t size = s->room_size;
  size_t n = 0;
  for (;;) {
    // A read into the room left finds the end: room for one more byte.
    if (size < n + 1 + kTail) {
      size_t want = std::max(size ? 2 * size : kFirstRoom, room_for(ctx.file.fd));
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
}

void c_scan_file(void* state, ScanContext& ctx) {
  auto* s = static_cast<CScanState*>(state);
  read_whole(ctx, s);
  CFile file{{s->text, s->length}, ctx.path, find_doc_comments_in_place(s->text, s->length), {}};
  if (file.comments.empty()) return;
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
