// zoka/vector/remove: take elements out of a vector.
#include <cstring>

#include "check.h"
#include "zoka/vector/vector.h"

// Takes up to `count` elements out from `position` on by moving the elements behind them forward
// and shortening the length. A position at or past the end changes nothing, and the capacity stays
// as it is.
void vector_remove(vector* vect, uint32_t position, uint32_t count, uint32_t sizeofdata) {
  KV_CHECK("zoka/vector/remove", vect);
  KV_CHECK("zoka/vector/remove", sizeofdata);
  if (position >= vect->len) return;
  // Compare without overflow: position + count <= len.
  if (count <= vect->len - position) {
    // With len 10, position 2 and count 3, the 5 elements from index 5 move to index 2.
    size_t behind = size_t(vect->len - position - count) * sizeofdata;
    if (behind != 0) {
      char* base = static_cast<char*>(vect->data);
      std::memmove(base + size_t(position) * sizeofdata,
                   base + (size_t(position) + count) * sizeofdata, behind);
    }
    vect->len -= count;
  } else {
    // Fewer than `count` elements remain, so the vector just ends at `position`.
    vect->len = position;
  }
}
