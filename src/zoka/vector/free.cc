// zoka/vector/free: give a vector's storage back.
#include <cstdlib>

#include "check.h"
#include "zoka/vector/vector.h"

void vector_free(vector* vect) {
  KV_CHECK("zoka/vector/free", vect);
  if (vect->capacity != 0 && vect->data != nullptr) std::free(vect->data);
  vect->data = nullptr;
  vect->len = 0;
  vect->capacity = 0;
}
