// Tests of the byte vector: growth, gaps, removal, resize and reserve.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "support.h"
#include "text.h"
#include "zoka/vector/vector.h"

namespace {

// A vector that frees itself at the end of a test.
struct Owned {
  // Starts as null and zeros, so the destructor can run on an Owned that never got storage.
  vector v{};
  Owned() = default;
  explicit Owned(std::string_view s) : v(make_text(s)) {}
  ~Owned() { vector_free(&v); }
  // A copy would hold the same data pointer, and both destructors would free it.
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};

TEST(Vector, InitMakesEmptyAndReturnsItsArgument) {
  vector v;
  v.data = &v;  // anything but null: init must not look at the old members
  v.len = 7;
  v.capacity = 9;
  EXPECT_EQ(vector_init(&v), &v);
  EXPECT_EQ(v.data, nullptr);
  EXPECT_EQ(v.len, 0u);
  EXPECT_EQ(v.capacity, 0u);
}

TEST(Vector, FreeReleasesStorageAndResets) {
  Owned grown("some bytes");
  // The destructor calls vector_free on this vector again, so the null data checked below also
  // keeps the storage from being freed twice.
  vector_free(&grown.v);
  EXPECT_EQ(grown.v.data, nullptr);
  EXPECT_EQ(grown.v.len, 0u);
  EXPECT_EQ(grown.v.capacity, 0u);

  // A vector that never had storage: only the members are reset.
  vector never{};
  vector_free(&never);
  EXPECT_EQ(never.data, nullptr);
  EXPECT_EQ(never.len, 0u);
  EXPECT_EQ(never.capacity, 0u);
}

struct GrowthCase {
  const char* what;
  uint32_t start_len;      // bytes appended one call before the measured one
  uint32_t count;          // bytes appended by the measured call
  uint32_t want_capacity;  // capacity after the measured call
};

// When storage has to grow, a required length below 16 gets a capacity of 16, and one of 16 or
// more gets twice that length: 15 bytes give 16, 16 at once give 32, 20 give 40.
TEST(Vector, MakeroomGrowthRule) {
  const GrowthCase cases[] = {
      {"one byte into an empty vector", 0, 1, 16},
      {"fifteen bytes fit the floor", 0, 15, 16},
      {"sixteen bytes at once double the required length", 0, 16, 32},
      {"twenty bytes at once", 0, 20, 40},
      {"the sixteenth byte still fits", 15, 1, 16},
      {"a count of zero obtains nothing", 0, 0, 0},
  };
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.what);
    Owned o;
    // Left out for zero, so that the measured call meets a vector without storage. With 15 this
    // call leaves a capacity of 16, which is why one more byte does not double it.
    if (c.start_len) vector_makeroom(&o.v, c.start_len, o.v.len, 1);
    uint32_t gap = vector_makeroom(&o.v, c.count, o.v.len, 1);
    EXPECT_EQ(gap, c.start_len);
    EXPECT_EQ(o.v.len, c.start_len + c.count);
    EXPECT_EQ(o.v.capacity, c.want_capacity);
  }
}

TEST(Vector, MakeroomGrowsFromRequiredLengthNotOldCapacity) {
  Owned o;
  for (int i = 0; i < 15; ++i) text_append_byte(&o.v, 'a');
  ASSERT_EQ(o.v.capacity, 16u);
  text_append_byte(&o.v, 'b');
  EXPECT_EQ(o.v.len, 16u);
  EXPECT_EQ(o.v.capacity, 16u);
  // The first byte that no longer fits: the new capacity is twice the required 17, so 34, and not
  // twice the old 16.
  text_append_byte(&o.v, 'c');
  EXPECT_EQ(o.v.len, 17u);
  EXPECT_EQ(o.v.capacity, 34u);
  EXPECT_EQ(text_of(o.v), std::string(15, 'a') + "bc");
}

struct GapCase {
  const char* what;
  const char* before;
  uint32_t count;
  uint32_t position;
  uint32_t want_gap;
  const char* fill;   // written into the gap by the test
  const char* after;  // whole contents afterwards
};

// A position past the end is taken as the current length: 99 on four bytes opens the gap at 4. The
// returned index, not the position passed in, is where the caller must write.
TEST(Vector, MakeroomGapPositions) {
  const GapCase cases[] = {
      {"insert inside", "abcd", 2, 1, 1, "XY", "aXYbcd"},
      {"insert at the front", "abcd", 1, 0, 0, "X", "Xabcd"},
      {"append at len", "abcd", 2, 4, 4, "XY", "abcdXY"},
      {"position past the end appends", "abcd", 2, 99, 4, "XY", "abcdXY"},
      {"count zero inside keeps contents", "abcd", 0, 2, 2, "", "abcd"},
      {"count zero past the end returns len", "abcd", 0, 9, 4, "", "abcd"},
      {"into an empty vector", "", 3, 5, 0, "xyz", "xyz"},
  };
  for (const GapCase& c : cases) {
    SCOPED_TRACE(c.what);
    Owned o(c.before);
    uint32_t gap = vector_makeroom(&o.v, c.count, c.position, 1);
    EXPECT_EQ(gap, c.want_gap);
    // An assertion that stops the test, because the loop below writes into the gap and would run
    // past the contents if the length were wrong.
    ASSERT_EQ(o.v.len, std::string(c.before).size() + c.count);
    std::string fill = c.fill;
    for (size_t i = 0; i < fill.size(); ++i) vector_bytes(&o.v)[gap + i] = fill[i];
    EXPECT_EQ(text_of(o.v), c.after);
  }
}

TEST(Vector, MakeroomInsideKeepsElementsAroundTheGap) {
  // The filled-in case above could hide a move that lands wrong: check the
  // untouched bytes directly, as the caller would see them before writing.
  Owned o("abcd");
  ASSERT_EQ(vector_makeroom(&o.v, 2, 1, 1), 1u);
  ASSERT_EQ(o.v.len, 6u);
  const unsigned char* b = vector_bytes(&o.v);
  EXPECT_EQ(b[0], 'a');
  // The tail moves from index 1 to 3, the position plus the count of 2. Bytes 1 and 2 are the gap
  // and are not compared, since nothing has been written there.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b) + 3, 3), "bcd");
}

TEST(Vector, MakeroomWithWiderElementsMovesWholeElements) {
  Owned o;
  const uint32_t size = sizeof(uint32_t);
  for (uint32_t value : {10u, 20u, 30u}) {
    // Position, count, length and the returned index are in elements; only the last argument is in
    // bytes.
    uint32_t at = vector_makeroom(&o.v, 1, o.v.len, size);
    static_cast<uint32_t*>(o.v.data)[at] = value;
  }
  uint32_t at = vector_makeroom(&o.v, 1, 1, size);
  ASSERT_EQ(at, 1u);
  // Taken after the last call that makes room, since growing may move the storage and leave an
  // older pointer dangling.
  auto* e = static_cast<uint32_t*>(o.v.data);
  e[at] = 15;
  EXPECT_EQ(o.v.len, 4u);
  EXPECT_EQ(e[0], 10u);
  EXPECT_EQ(e[1], 15u);
  EXPECT_EQ(e[2], 20u);
  EXPECT_EQ(e[3], 30u);
}

struct RemoveCase {
  const char* what;
  const char* before;
  uint32_t position;
  uint32_t count;
  const char* after;
};

TEST(Vector, RemoveCases) {
  const RemoveCase cases[] = {
      {"one in the middle", "abc", 1, 1, "ac"},
      {"from the front", "abcd", 0, 2, "cd"},
      {"the last one", "abcd", 3, 1, "abc"},
      {"exactly to the end", "abcd", 2, 2, "ab"},
      {"block reaching past the end", "abcd", 2, 5, "ab"},
      {"huge count does not wrap", "abcd", 1, UINT32_MAX, "a"},
      {"position at len changes nothing", "abcd", 4, 1, "abcd"},
      {"position past len changes nothing", "abcd", 10, 3, "abcd"},
      {"count zero changes nothing", "abcd", 1, 0, "abcd"},
      {"empty vector", "", 0, 1, ""},
  };
  // The count is cut to what follows the position. With position 1 and UINT32_MAX their 32-bit sum
  // wraps to 0, so an end computed that way would seem to lie inside the vector; the case expects
  // just "a" to remain.
  for (const RemoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    Owned o(c.before);
    const void* data = o.v.data;
    uint32_t capacity = o.v.capacity;
    vector_remove(&o.v, c.position, c.count, 1);
    EXPECT_EQ(text_of(o.v), c.after);
    // Removing shifts bytes within the same storage and never shrinks it, so pointer and capacity
    // stay as they were.
    EXPECT_EQ(o.v.data, data);
    EXPECT_EQ(o.v.capacity, capacity);
  }
}

TEST(Vector, ResizeToZeroKeepsStorage) {
  Owned o("hello");
  const void* data = o.v.data;
  vector_resize(&o.v, 0, 1);
  EXPECT_EQ(o.v.len, 0u);
  // The five bytes of "hello" were given the floor of 16, and a resize to zero gives none of it
  // back.
  EXPECT_EQ(o.v.capacity, 16u);
  EXPECT_EQ(o.v.data, data);
  // Refilled without new storage.
  text_append(&o.v, "world");
  EXPECT_EQ(o.v.data, data);
  EXPECT_EQ(text_of(o.v), "world");
}

TEST(Vector, ResizeGrowsToExactlyTheCount) {
  Owned o;
  vector_resize(&o.v, 10, 1);
  EXPECT_EQ(o.v.len, 10u);
  // Unlike making room, a resize applies neither the floor of 16 nor the doubling: ten elements
  // get room for ten.
  EXPECT_EQ(o.v.capacity, 10u);
  ASSERT_NE(o.v.data, nullptr);
  // Growing past the capacity keeps the contents.
  std::memcpy(o.v.data, "0123456789", 10);
  vector_resize(&o.v, 12, 1);
  EXPECT_EQ(o.v.capacity, 12u);
  // Just the ten old bytes are compared; the test expects nothing of the two that the resize
  // added.
  EXPECT_EQ(std::string(static_cast<const char*>(o.v.data), 10), "0123456789");
}

TEST(Vector, ReserveSetsCapacityExactlyAndOnlyGrows) {
  Owned o("abc");
  ASSERT_EQ(o.v.capacity, 16u);
  const void* data = o.v.data;
  // Below the length, equal to it, and equal to the capacity: none of these needs more room, so
  // the call must neither shrink the storage nor cut the contents.
  for (uint32_t count : {0u, 3u, 16u}) {
    vector_reserve(&o.v, count, 1);
    EXPECT_EQ(o.v.capacity, 16u) << count;
    EXPECT_EQ(o.v.data, data) << count;
    EXPECT_EQ(text_of(o.v), "abc") << count;
  }
  vector_reserve(&o.v, 100, 1);
  EXPECT_EQ(o.v.capacity, 100u);
  EXPECT_EQ(o.v.len, 3u);
  EXPECT_EQ(text_of(o.v), "abc");
}

TEST(Vector, ReserveOnEmptyVectorObtainsStorage) {
  Owned o;
  vector_reserve(&o.v, 5, 4);
  // Capacity counts elements, so five elements of four bytes give 5, not 20.
  EXPECT_EQ(o.v.capacity, 5u);
  EXPECT_EQ(o.v.len, 0u);
  EXPECT_NE(o.v.data, nullptr);
}

TEST(Vector, ManyAppendsKeepEveryByte) {
  Owned o;
  std::string want;
  for (int i = 0; i < 1000; ++i) {
    // As 7 is odd, the products modulo 256 pass through all 256 byte values, zero included, before
    // they repeat; i = 37 gives 259, stored as 3.
    unsigned char c = static_cast<unsigned char>(i * 7);
    text_append_byte(&o.v, c);
    want.push_back(static_cast<char>(c));
    // Checked after each append, so the test stops at the first step where the length outruns the
    // storage.
    ASSERT_LE(o.v.len, o.v.capacity);
  }
  EXPECT_EQ(text_of(o.v), want);
}

}  // namespace
