// zoka/vector/resize: set a vector's length.
#include "check.h"
#include "zoka/vector/vector.h"

// Sets the length after vector_reserve has made room; elements gained by growing are not
// initialised, and shrinking keeps the storage.
void vector_resize(vector* vect, uint32_t count, uint32_t sizeofdata) {
  KV_CHECK("zoka/vector/resize", vect);
  KV_CHECK("zoka/vector/resize", sizeofdata);
  vector_reserve(vect, count, sizeofdata);
  vect->len = count;
}
