// zoka/vector/makeroom: open a gap in a vector, usually at its end.
#include <cstring>

#include "check.h"
#include "zoka/vector/vector.h"

uint32_t vector_makeroom(vector* vect, uint32_t count, uint32_t position, uint32_t sizeofdata) {
  KV_CHECK("zoka/vector/makeroom", sizeofdata);
  uint32_t old_len = vect->len;
  uint64_t required = uint64_t(old_len) + count;
  // A length the 32-bit counters can't hold (or whose doubled capacity they
  // can't hold) is a run out of memory, not a silent wrap-around.
  KV_CHECK("zoka/vector/makeroom", required <= UINT32_MAX / 2);
  if (required > vect->capacity)
    vector_reserve(vect, required <= 15 ? 16 : uint32_t(2 * required), sizeofdata);
  uint32_t gap = position < old_len ? position : old_len;
  if (size_t(count) * sizeofdata != 0 && gap != old_len) {
    char* base = static_cast<char*>(vect->data);
    std::memmove(base + (size_t(gap) + count) * sizeofdata, base + size_t(gap) * sizeofdata,
                 size_t(old_len - gap) * sizeofdata);
  }
  vect->len = uint32_t(required);
  return gap;
}
