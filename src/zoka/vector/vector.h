// zoka/vector: the growable array that holds every text of the program.
#pragma once

#include <cstdint>

/// A growable array of elements whose size the caller passes to each
/// operation. All-zero members are a valid empty vector.
struct vector {
  void* data;         // first element; null while no storage is owned
  uint32_t len;       // elements in use
  uint32_t capacity;  // elements for which storage is reserved
};

/// Makes `vect` empty without looking at its old members; returns `vect`.
vector* vector_init(vector* vect);
/// Releases the storage of `vect` and makes it empty.
void vector_free(vector* vect);
/// Removes up to `count` elements at `position`; storage stays.
void vector_remove(vector* vect, uint32_t position, uint32_t count, uint32_t sizeofdata);
/// Makes room for at least `count` elements (exactly `count` when growing).
void vector_reserve(vector* vect, uint32_t count, uint32_t sizeofdata);
/// Sets the length to `count`, growing the storage when needed.
void vector_resize(vector* vect, uint32_t count, uint32_t sizeofdata);
/// Opens a gap of `count` elements at `position` (at most at the end) and
/// returns the index of the gap; the caller fills it.
uint32_t vector_makeroom(vector* vect, uint32_t count, uint32_t position, uint32_t sizeofdata);

/// The byte at index `i` of a byte vector.
inline unsigned char* vector_bytes(const vector* vect) {
  return static_cast<unsigned char*>(vect->data);
}
