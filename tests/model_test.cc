// Tests of the entity commit, the tagged-comment commit and page docs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docnode.h"
#include "globals.h"
#include "model.h"
#include "support.h"
#include "text.h"

namespace {

std::vector<docnode*> children_of(const docnode* parent) {
  std::vector<docnode*> out;
  for (docnode* c = parent->kv__treefirst; c; c = c->kv__treenext) out.push_back(c);
  return out;
}

void set_text(vector* v, std::string_view s) {
  text_clear(v);
  text_append(v, s);
}

// Fills the pending entity as the scanner would and commits it.
void commit(std::string_view decl, std::string_view docs, std::string_view tags) {
  text_append(&cur_decl, decl);
  text_append(&cur_docs, docs);
  text_append(&cur_tags, tags);
  commit_entity();
}

// The module node of the current libname and modname, if it exists.
docnode* current_module() {
  for (docnode* lib : children_of(&doc_root))
    if (text_of(lib->name) == text_of(libname))
      for (docnode* mod : children_of(lib))
        if (text_of(mod->name) == text_of(modname)) return mod;
  return nullptr;
}

// A fresh run inside library "lib", module "mod".
void fresh_run() {
  reset_run_state();
  set_text(&libname, "lib");
  set_text(&modname, "mod");
}

class Model : public testing::Test {
 protected:
  void SetUp() override { fresh_run(); }
  void TearDown() override { reset_run_state(); }
};

struct TrimCase {
  const char* what;
  std::string in;
  std::string want;
};

TEST(TrimWhite, Cases) {
  const TrimCase cases[] = {
      {"nothing to trim", "a b", "a b"},
      {"both ends", "  a b \n", "a b"},
      {"all six white bytes", "\t\n\v\f\r x \r\f\v\n\t", "x"},
      {"only white space", " \t\n ", ""},
      {"empty", "", ""},
      {"high bytes are not white", "\xa0\x85x\xff\x80", "\xa0\x85x\xff\x80"},
      {"high bytes inside white space", " \xa0 ", "\xa0"},
      {"a zero byte is not white", std::string("\0 x", 3), std::string("\0 x", 3)},
      {"other control bytes are not white", "\x08x\x0e", "\x08x\x0e"},
  };
  for (const TrimCase& c : cases) {
    SCOPED_TRACE(c.what);
    vector v = make_text(c.in);
    trim_white(&v);
    EXPECT_EQ(text_of(v), c.want);
    vector_free(&v);
  }
}

struct NormaliseCase {
  const char* what;
  std::string decl;
  std::string want;
};

TEST_F(Model, DeclarationNormalisation) {
  const NormaliseCase cases[] = {
      {"space before a comma moves behind it", "int a ,b", "int a, b"},
      {"spaces before stars", "char ** p", "char** p"},
      {"a run of blanks", "a   b", "a b"},
      {"tabs and newlines", "int\tfoo(\n\tint  a,\r\n  int b)", "int foo( int a, int b)"},
      {"vertical tab and form feed", "a\v\fb", "a b"},
      {"commas in a row", "f(int , ,x)", "f(int,, x)"},
      {"a trailing star keeps the space moved behind it", "char *", "char* "},
      {"leading and trailing white space is trimmed", " \n int  x ; \t", "int x ;"},
      {"star and comma mixed", "f(char * a , int ** b)", "f(char* a, int** b)"},
      {"already normal", "FILE* io_open(const char* name)", "FILE* io_open(const char* name)"},
      {"one byte", "x", "x"},
      {"high bytes stay", "int \xe9t\xe9  *\xa0", "int \xe9t\xe9* \xa0"},
  };
  for (const NormaliseCase& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_run();
    commit(c.decl, "docs", "");
    docnode* mod = current_module();
    ASSERT_NE(mod, nullptr);
    ASSERT_EQ(children_of(mod).size(), 1u);
    EXPECT_EQ(text_of(mod->kv__treefirst->name), c.want);
  }
}

TEST_F(Model, SpacingVariantsLandOnOneObject) {
  commit("char * foo", "first", ",function,");
  commit("char  *foo", "second", ",function,");
  commit("char *foo", "third", ",function,");
  docnode* mod = current_module();
  ASSERT_NE(mod, nullptr);
  std::vector<docnode*> objects = children_of(mod);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(text_of(objects[0]->name), "char* foo");
  EXPECT_EQ(text_of(objects[0]->docs), "first<br>\nsecond<br>\nthird");
  EXPECT_EQ(text_of(objects[0]->tags), ",function,");
}

TEST_F(Model, TagsOfTwoCommitsGatheredOnceEach) {
  commit("int x", "one", ",global,a,");
  commit("int x", "two", ",global,b,a,");
  docnode* mod = current_module();
  ASSERT_NE(mod, nullptr);
  ASSERT_EQ(children_of(mod).size(), 1u);
  EXPECT_EQ(text_of(mod->kv__treefirst->tags), ",global,a,b,");
  EXPECT_EQ(text_of(all_tags), ",global,a,b,");
}

TEST_F(Model, AllTagsGatherAcrossObjectsInFirstOrder) {
  commit("int x", "x", ",global,");
  commit("int f()", "f", ",function,global,");
  EXPECT_EQ(text_of(all_tags), ",global,function,");
  std::vector<docnode*> objects = children_of(current_module());
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(text_of(objects[0]->tags), ",global,");
  EXPECT_EQ(text_of(objects[1]->tags), ",function,global,");
}

TEST_F(Model, EmptyOrWhiteDocsChangeNothing) {
  const char* empty_docs[] = {"", " ", " \t\n\v\f\r "};
  // Page docs already present, to see that none of them grows.
  set_text(&doc_root.docs, "main");
  commit("int before", "kept", ",global,");
  const std::string tags_before = text_of(all_tags);
  for (const char* docs : empty_docs) {
    SCOPED_TRACE(testing::PrintToString(docs));
    // Give the buffers storage of their own, to see that it is kept.
    vector_reserve(&cur_decl, 64, 1);
    vector_reserve(&cur_docs, 64, 1);
    vector_reserve(&cur_tags, 64, 1);
    const void* decl_data = cur_decl.data;
    const void* docs_data = cur_docs.data;
    const void* tags_data = cur_tags.data;
    commit("int  dropped", docs, ",mainpage,library,module,dropped,");
    EXPECT_EQ(cur_decl.len, 0u);
    EXPECT_EQ(cur_docs.len, 0u);
    EXPECT_EQ(cur_tags.len, 0u);
    EXPECT_EQ(cur_decl.data, decl_data);
    EXPECT_EQ(cur_docs.data, docs_data);
    EXPECT_EQ(cur_tags.data, tags_data);
    EXPECT_EQ(text_of(all_tags), tags_before);
    EXPECT_EQ(text_of(doc_root.docs), "main");
    ASSERT_EQ(children_of(&doc_root).size(), 1u);
    docnode* lib = doc_root.kv__treefirst;
    EXPECT_EQ(lib->docs.len, 0u);
    ASSERT_EQ(children_of(lib).size(), 1u);
    docnode* mod = lib->kv__treefirst;
    EXPECT_EQ(mod->docs.len, 0u);
    ASSERT_EQ(children_of(mod).size(), 1u);
    EXPECT_EQ(text_of(mod->kv__treefirst->docs), "kept");
  }
}

TEST_F(Model, EmptyDocsBeforeAnyCommitCreateNoNode) {
  commit("int x", "  ", ",global,");
  EXPECT_EQ(doc_root.kv__treefirst, nullptr);
  EXPECT_EQ(all_tags.len, 0u);
}

TEST_F(Model, BuffersKeepTheirStorageAfterACommit) {
  commit("int a_rather_long_declaration_name(void)", "some documentation text", ",function,");
  const void* decl_data = cur_decl.data;
  const uint32_t decl_capacity = cur_decl.capacity;
  EXPECT_EQ(cur_decl.len, 0u);
  EXPECT_EQ(cur_docs.len, 0u);
  EXPECT_EQ(cur_tags.len, 0u);
  EXPECT_NE(decl_data, nullptr);
  commit("int b", "short", ",function,");
  EXPECT_EQ(cur_decl.data, decl_data);
  EXPECT_EQ(cur_decl.capacity, decl_capacity);
}

TEST_F(Model, EmptyDeclarationGetsANewUnnamedObjectEveryCommit) {
  commit("", "one", "");
  commit(" \n", "two", "");
  std::vector<docnode*> objects = children_of(current_module());
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]->name.len, 0u);
  EXPECT_EQ(objects[1]->name.len, 0u);
  EXPECT_EQ(text_of(objects[0]->docs), "one");
  EXPECT_EQ(text_of(objects[1]->docs), "two");
}

TEST_F(Model, DocsAreTrimmedAndKeepHighBytes) {
  commit("int x", "\n  caf\xc3\xa9 \xa0\n\t", ",global,");
  EXPECT_EQ(text_of(current_module()->kv__treefirst->docs), "caf\xc3\xa9 \xa0");
}

TEST_F(Model, TwoMainpageTextsJoined) {
  commit("", "first text", ",mainpage,");
  set_text(&libname, "other");
  set_text(&modname, "elsewhere");
  commit("", "second text", ",mainpage,");
  EXPECT_EQ(text_of(doc_root.docs), "first text\n<p>\nsecond text");
}

struct RouteCase {
  const char* what;
  const char* tags;
  bool main_page;
  bool library;
  bool module;
};

TEST_F(Model, PageDocsRouting) {
  const RouteCase cases[] = {
      {"no tags", "", false, false, false},
      {"ordinary tags", ",function,mine,", false, false, false},
      {"mainpage", ",mainpage,", true, false, false},
      {"library", ",library,", false, true, false},
      {"module", ",module,", false, false, true},
      {"library and module", ",library,module,", false, true, true},
      {"all three", ",module,x,mainpage,library,", true, true, true},
      {"prefixes do not route", ",main,lib,mod,", false, false, false},
      {"case counts", ",Mainpage,LIBRARY,", false, false, false},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_run();
    commit("", "text", c.tags);
    docnode* mod = current_module();
    ASSERT_NE(mod, nullptr);
    docnode* lib = mod->kv__treeparent;
    EXPECT_EQ(text_of(doc_root.docs), c.main_page ? "text" : "");
    EXPECT_EQ(text_of(lib->docs), c.library ? "text" : "");
    EXPECT_EQ(text_of(mod->docs), c.module ? "text" : "");
    // The text stays on its object as well.
    ASSERT_EQ(children_of(mod).size(), 1u);
    EXPECT_EQ(text_of(mod->kv__treefirst->docs), "text");
    EXPECT_EQ(text_of(mod->kv__treefirst->tags), c.tags);
  }
}

TEST_F(Model, LibraryAndModuleTextsJoinedOnEachNode) {
  commit("", "one", ",library,module,");
  commit("", "two", ",library,module,");
  docnode* mod = current_module();
  EXPECT_EQ(text_of(mod->docs), "one\n<p>\ntwo");
  EXPECT_EQ(text_of(mod->kv__treeparent->docs), "one\n<p>\ntwo");
  std::vector<docnode*> objects = children_of(mod);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(text_of(objects[0]->docs), "one");
  EXPECT_EQ(text_of(objects[1]->docs), "two");
}

TEST_F(Model, AddPageDocsSeparatesOnlyAfterExistingDocs) {
  vector tags = make_text(",mainpage,");
  vector text = make_text("abc");
  add_page_docs(&tags, &text);
  EXPECT_EQ(text_of(doc_root.docs), "abc");
  add_page_docs(&tags, &text);
  EXPECT_EQ(text_of(doc_root.docs), "abc\n<p>\nabc");
  // The tag list and the text are read, not changed.
  EXPECT_EQ(text_of(tags), ",mainpage,");
  EXPECT_EQ(text_of(text), "abc");
  vector_free(&tags);
  vector_free(&text);
}

TEST_F(Model, CommitCommentWithEmptyText) {
  vector text = make_text(" \n ");
  commit_comment(&text, "mine,other");
  EXPECT_EQ(text.len, 0u);
  std::vector<docnode*> objects = children_of(current_module());
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->name.len, 0u);
  EXPECT_EQ(objects[0]->docs.len, 0u);
  EXPECT_EQ(text_of(objects[0]->tags), ",mine,other,");
  EXPECT_EQ(text_of(all_tags), ",mine,other,");
  vector_free(&text);
}

TEST_F(Model, CommitCommentTrimsTextAndRoutesIt) {
  vector text = make_text("\n  library text \xe9\t\n");
  commit_comment(&text, "library");
  EXPECT_EQ(text_of(text), "library text \xe9");
  docnode* mod = current_module();
  ASSERT_NE(mod, nullptr);
  EXPECT_EQ(text_of(mod->kv__treeparent->docs), "library text \xe9");
  EXPECT_EQ(mod->docs.len, 0u);
  EXPECT_EQ(text_of(mod->kv__treefirst->docs), "library text \xe9");

  // A second comment is always a new object; the library docs join.
  commit_comment(&text, "library");
  EXPECT_EQ(children_of(mod).size(), 2u);
  EXPECT_EQ(text_of(mod->kv__treeparent->docs), "library text \xe9\n<p>\nlibrary text \xe9");
  vector_free(&text);
}

TEST_F(Model, CommitCommentLeavesThePendingEntityAlone) {
  text_append(&cur_decl, "int pending");
  text_append(&cur_docs, "pending docs");
  text_append(&cur_tags, ",function,");
  vector text = make_text("comment");
  commit_comment(&text, "note");
  EXPECT_EQ(text_of(cur_decl), "int pending");
  EXPECT_EQ(text_of(cur_docs), "pending docs");
  EXPECT_EQ(text_of(cur_tags), ",function,");
  EXPECT_EQ(text_of(all_tags), ",note,");
  vector_free(&text);
}

}  // namespace
