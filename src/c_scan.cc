// c_scan: a file's text read whole, its comments found, each read by the
// first chosen form that claims it.
#include "c_scan.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "c_form.h"
#include "scan_read.h"

namespace {

// The room the files are read into, kept from one file to the next so that
// a file costs no allocation and no zero fill; it grows to the largest file
// read so far, but a large one's room is not kept. Two bytes past the text
// stay free for the comment scanner, which runs over the text where it lies.
struct CScanState {
  std::unique_ptr<char[]> room;
  size_t room_size = 0;
  size_t length = 0;
};

constexpr size_t kKeptRoom = size_t(4) << 20;
constexpr size_t kFirstRoom = size_t(256) << 10;
constexpr size_t kTail = 2;

void* c_create() { return new CScanState; }
void c_destroy(void* state) { delete static_cast<CScanState*>(state); }

// Doubles the room (or makes the first), keeping its first `keep` bytes.
void grow_room(CScanState* s, size_t keep) {
  size_t size = s->room_size ? 2 * s->room_size : kFirstRoom;
  auto room = std::make_unique_for_overwrite<char[]>(size);
  if (keep) std::memcpy(room.get(), s->room.get(), keep);
  s->room = std::move(room);
  s->room_size = size;
}

// Reads all of the file into the room, CR LF read as LF.
void read_whole(ScanContext& ctx, CScanState* s) {
  if (s->room_size > kKeptRoom) {
    s->room.reset();
    s->room_size = 0;
  }
  size_t n = 0;
  for (;;) {
    // A read into the room left finds the end: room for one more byte.
    if (s->room_size < n + 1 + kTail) grow_room(s, n);
    long got = scan_read(&ctx.file, s->room.get() + n, s->room_size - kTail - n);
    if (got < 0) throw ScanFailure("input in flex scanner failed", 2);
    if (got == 0) break;
    n += size_t(got);
  }
  s->length = n;
}

void c_scan_file(void* state, ScanContext& ctx) {
  auto* s = static_cast<CScanState*>(state);
  read_whole(ctx, s);
  CFile file{{s->room.get(), s->length}, ctx.path, find_doc_comments_in_place(s->room.get(), s->length), {}};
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
