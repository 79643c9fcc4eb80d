// zoka/vector/reserve: make sure a vector has storage for some elements.
#include <cstdlib>

#include "check.h"
#include "zoka/vector/vector.h"

void vector_reserve(vector* vect, uint32_t count, uint32_t sizeofdata) {
  KV_CHECK("zoka/vector/reserve", vect);
  KV_CHECK("zoka/vector/reserve", sizeofdata);
  if (vect->capacity >= count) return;
  void* block = std::realloc(vect->capacity ? vect->data : nullptr, size_t(count) * sizeofdata);
  // Out of memory: nothing can be built without storage, so end the run
  // rather than write through a null pointer.
  KV_CHECK("zoka/vector/reserve", block);
  vect->data = block;
  vect->capacity = count;
}
