// Tests of tag lists: adding names and testing membership.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support.h"
#include "tags.h"
#include "text.h"

namespace {

struct AddCase {
  const char* what;
  const char* list;  // the list before
  const char* text;  // what tags_add is given
  const char* want;  // the list after
};

TEST(Tags, AddCases) {
  const AddCase cases[] = {
      {"first name into an empty list", "", "function", ",function,"},
      {"a name already present", ",function,", "function", ",function,"},
      {"two new names in order", ",function,", "a,b", ",function,a,b,"},
      {"one present, one new", ",function,a,b,", "b,c", ",function,a,b,c,"},
      {"empty names passed over", "", ",,a,,b,", ",a,b,"},
      {"blanks, tabs and newlines before the first name", "", " \t\n ,\nx", ",x,"},
      {"a carriage return at the start is not skipped", "", "\rx", ",\rx,"},
      {"blank after a comma stays in the name", "", "a, b", ",a, b,"},
      {"blank before a comma stays in the name", "", "a ,b", ",a ,b,"},
      {"empty text leaves an empty list empty", "", "", ""},
      {"empty text leaves a list unchanged", ",a,", "", ",a,"},
      {"only separators", "", ",, \t,", ""},
      {"a list form as text", "", ",function,mine,", ",function,mine,"},
      {"a name repeated within one text", "", "a,b,a", ",a,b,"},
      {"case counts", ",Tag,", "tag", ",Tag,tag,"},
      {"prefix of a present name is new", ",abc,", "ab", ",abc,ab,"},
      {"longer form of a present name is new", ",ab,", "abc", ",ab,abc,"},
      {"high bytes are ordinary", "", "\xe9t\xe9", ",\xe9t\xe9,"},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.what);
    vector list = make_text(c.list);
    tags_add(&list, c.text);
    EXPECT_EQ(text_of(list), c.want);
    vector_free(&list);
  }
}

struct ContainCase {
  const char* what;
  const char* list;
  const char* name;
  uint32_t length;
  int want;
};

TEST(Tags, ContainCases) {
  const ContainCase cases[] = {
      {"null name counts as present", "", nullptr, 3, 1},
      {"empty name counts as present", "", "", 0, 1},
      {"length 0 counts as present", "", "abc", 0, 1},
      {"leading comma counts as present", "", ",x", 2, 1},
      {"any proper name in an empty list", "", "abc", 3, 0},
      {"whole name", ",abc,", "abc", 3, 1},
      {"a prefix is not a name", ",abc,", "ab", 2, 0},
      {"a suffix is not a name", ",abc,", "bc", 2, 0},
      {"a longer name is not a name", ",abc,", "abcd", 4, 0},
      {"first of several", ",a,b,c,", "a", 1, 1},
      {"last of several", ",a,b,c,", "c", 1, 1},
      {"case counts", ",Module,", "module", 6, 0},
      {"only length bytes of the name count", ",lib,", "library", 3, 1},
      {"a name with a blank", ",a, b,", " b", 2, 1},
      {"the blank matters", ",a, b,", "b", 1, 0},
  };
  for (const ContainCase& c : cases) {
    SCOPED_TRACE(c.what);
    vector list = make_text(c.list);
    EXPECT_EQ(tags_contain(&list, c.name, c.length), c.want);
    // The list is as before.
    EXPECT_EQ(text_of(list), c.list);

    // The same answer on the list closed with a zero byte.
    text_append_byte(&list, 0);
    std::string closed = text_of(list);
    EXPECT_EQ(tags_contain(&list, c.name, c.length), c.want);
    EXPECT_EQ(text_of(list), closed);
    vector_free(&list);
  }
}

TEST(Tags, ContainTakesANameInPlaceInsideAnotherList) {
  vector list = make_text(",function,mine,");
  const char other[] = ",mine,x,";
  EXPECT_EQ(tags_contain(&list, other + 1, 4), 1);
  EXPECT_EQ(tags_contain(&list, other + 6, 1), 0);
  vector_free(&list);
}

TEST(Tags, ContainTakesANameInsideTheListItself) {
  // The list is full to its capacity, so closing it for the search moves
  // its storage: the name must not be read from the old block.
  vector list{};
  const std::string text = ",function,mine,";
  vector_reserve(&list, uint32_t(text.size()), 1);
  text_append(&list, text);
  ASSERT_EQ(list.len, list.capacity);
  const char* mine = static_cast<const char*>(list.data) + 10;
  EXPECT_EQ(tags_contain(&list, mine, 4), 1);
  EXPECT_EQ(text_of(list), text);
  vector_free(&list);
}

TEST(Tags, ContainOnANeverAllocatedList) {
  vector list{};
  EXPECT_EQ(tags_contain(&list, "a", 1), 0);
  EXPECT_EQ(list.len, 0u);
  vector_free(&list);
}

}  // namespace
