// Tests of the tag vocabulary: which tags are listed, get pages or name no
// file, and the kind of a tag list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vocabulary.h"

namespace {

struct TagCase {
  std::string tag;
  bool listed;
  bool paged;
  // A tag that would get a page by its name but names no file is warned of.
  bool paged_by_name;
};

TEST(Vocabulary, ReservedWordsTopAndFileNames) {
  const TagCase cases[] = {
      {"arith", true, true, true},
      {"func", false, true, true},
      {"f", false, true, true},
      {"function", false, true, true},
      {"functions", true, true, true},
      {"type", false, true, true},
      {"typedef", true, true, true},
      {"def", false, true, true},
      {"define", false, true, true},
      {"mac", false, true, true},
      {"macro", false, true, true},
      {"glob", false, true, true},
      {"global", false, true, true},
      {"m", false, false, false},
      {"main", false, false, false},
      {"mainpage", false, false, false},
      {"mainpages", true, true, true},
      {"lib", false, false, false},
      {"library", false, false, false},
      {"mod", false, false, false},
      {"module", false, false, false},
      {"modules", true, true, true},
      {"_top", true, true, true},
      {"_to", true, true, true},
      {"_top_", false, false, false},
      {"_top_list", false, false, false},
      {"_top_/x", false, false, false},
      {"Function", true, true, true},
      {"x/y", false, false, true},
      {"/", false, false, true},
      {"..", true, true, true},
      {std::string(251, 'a'), true, true, true},
      {std::string(252, 'a'), false, false, true},
  };
  for (const TagCase& c : cases) {
    EXPECT_EQ(tag_is_listed(c.tag), c.listed) << c.tag;
    EXPECT_EQ(tag_has_page(c.tag), c.paged) << c.tag;
    EXPECT_EQ(tag_has_page_by_name(c.tag), c.paged_by_name) << c.tag;
  }
}

TEST(Vocabulary, KindIsTheFirstKindTag) {
  struct Case {
    std::vector<std::string> tags;
    std::string kind;
  };
  const Case cases[] = {
      {{}, ""},
      {{"mine"}, ""},
      {{"mine", "function", "type"}, "function"},
      {{"global", "define"}, "global"},
      // Only whole names count, and page tags are no kinds.
      {{"func", "Function", "module", "mainpage"}, ""},
      {{"macro"}, "macro"},
  };
  for (const Case& c : cases) EXPECT_EQ(kind_of_tags(c.tags), c.kind) << c.kind;
}

}  // namespace
