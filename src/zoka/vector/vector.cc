// zoka/vector/vector: make a vector empty.
#include "zoka/vector/vector.h"

#include "check.h"

vector* vector_init(vector* vect) {
  KV_CHECK("zoka/vector/vector", vect);
  vect->data = nullptr;
  vect->len = 0;
  vect->capacity = 0;
  return vect;
}
