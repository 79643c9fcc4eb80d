// Tests of tag lists: adding names and testing membership.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan_fixture.h"
#include "tags.h"

namespace {

using scan_fixture::tag_text;

// A list holding the names of the list form ",a,b,".
TagList list_of(const std::string& form) {
  TagList list;
  list.add_text(form);
  return list;
}

struct AddCase {
  const char* what;
  const char* list;  // the list before, as ",a,b,"
  // A std::string, not a C string, so that a case can hold a zero byte: the last case passes six
  // bytes and expects the names after the zero to be ignored.
  std::string text;  // the tag text added
  const char* want;  // the list after
};

// A blank is dropped only while no name has been met yet: " \t\n ,\nx" gives "x", but "a, b" gives
// "a" and " b".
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
      {"the text ends at a zero byte", "", std::string("a,b\0,c", 6), ",a,b,"},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The starting list is built with add_text too, so ",function," is already one parsed name
    // when the text under test arrives.
    TagList list = list_of(c.list);
    list.add_text(c.text);
    EXPECT_EQ(tag_text(list), c.want);
  }
}

struct ContainCase {
  const char* what;
  const char* list;
  std::string name;
  bool want;
};

// Membership compares whole names byte by byte, so case and blanks count. The empty name is the
// exception: it is present even in an empty list.
TEST(Tags, ContainCases) {
  const ContainCase cases[] = {
      {"empty name counts as present", "", "", true},
      {"any proper name in an empty list", "", "abc", false},
      {"whole name", ",abc,", "abc", true},
      {"a prefix is not a name", ",abc,", "ab", false},
      {"a suffix is not a name", ",abc,", "bc", false},
      {"a longer name is not a name", ",abc,", "abcd", false},
      {"first of several", ",a,b,c,", "a", true},
      {"last of several", ",a,b,c,", "c", true},
      {"case counts", ",Module,", "module", false},
      {"a name with a blank", ",a, b,", " b", true},
      {"the blank matters", ",a, b,", "b", false},
  };
  for (const ContainCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(list_of(c.list).contains(c.name), c.want);
  }
}

TEST(Tags, LongListsKeepOrderAndAnswerAsShortOnes) {
  // Past a few names the list finds them through an index; the order and
  // the answers must not change on the way there.
  TagList list;
  std::vector<std::string> names;
  // Every round asks again for all names added so far, so the change to the index is covered at
  // whatever length up to 40 it happens.
  for (int i = 0; i < 40; ++i) {
    names.push_back("t" + std::to_string(i));
    EXPECT_TRUE(list.add(names.back()));
    // A second add of the same name reports false and must not lengthen the list; the comparison
    // of names() after the loop would show a duplicate.
    EXPECT_FALSE(list.add(names.back()));
    for (const std::string& n : names) EXPECT_TRUE(list.contains(n)) << n << " of " << i;
    // The next name is still absent even when a shorter one is present: at i = 9 this asks for
    // "t10" while "t1" is in the list.
    EXPECT_FALSE(list.contains("t" + std::to_string(i + 1)));
    EXPECT_FALSE(list.contains("t"));
  }
  EXPECT_EQ(list.names(), names);
  TagList copy = list;
  // "t3" and "t39" are present already, so only "new" joins, at the end, as the 41st name.
  copy.add_text("t3,new,t39");
  names.push_back("new");
  EXPECT_EQ(copy.names(), names);
  // The copy's index is its own.
  EXPECT_FALSE(list.contains("new"));
  EXPECT_TRUE(copy.contains("new"));
  // Clearing has to empty the index along with the names: a leftover entry would still find "t1",
  // or make the add below report false.
  copy.clear();
  EXPECT_TRUE(copy.empty());
  EXPECT_FALSE(copy.contains("t1"));
  EXPECT_TRUE(copy.add("t1"));
}

}  // namespace
