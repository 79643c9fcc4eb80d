// Tests of the documentation tree: lookups, links and the three accessors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "docnode.h"
#include "support.h"
#include "text.h"

namespace {

// A byte vector that frees itself.
struct Text {
  vector v;
  explicit Text(std::string_view s) : v(make_text(s)) {}
  ~Text() { vector_free(&v); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
};

std::vector<docnode*> children_of(const docnode* parent) {
  std::vector<docnode*> out;
  for (docnode* c = parent->kv__treefirst; c; c = c->kv__treenext) out.push_back(c);
  return out;
}

class DocTree : public testing::Test {
 protected:
  void SetUp() override { reset_run_state(); }
  void TearDown() override { reset_run_state(); }
};

TEST_F(DocTree, SameNameFindsSameNodeAndKeepsTheGivenVector) {
  Text name("alpha");
  const void* data = name.v.data;
  docnode* first = find_or_add_child(&doc_root, &name.v);
  docnode* again = find_or_add_child(&doc_root, &name.v);
  EXPECT_EQ(first, again);
  EXPECT_EQ(children_of(&doc_root).size(), 1u);
  EXPECT_EQ(text_of(first->name), "alpha");
  // The node holds its own copy; the given vector is unchanged.
  EXPECT_NE(first->name.data, data);
  EXPECT_EQ(name.v.data, data);
  EXPECT_EQ(text_of(name.v), "alpha");
}

TEST_F(DocTree, NoNameAlwaysAddsANewChildAtTheEnd) {
  docnode* a = find_or_add_child(&doc_root, nullptr);
  docnode* b = find_or_add_child(&doc_root, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(children_of(&doc_root), (std::vector<docnode*>{a, b}));
  EXPECT_EQ(a->name.len, 0u);
  EXPECT_EQ(b->name.len, 0u);
}

TEST_F(DocTree, NamesDifferingInCaseLengthOrSpacingAreDistinct) {
  const char* names[] = {"ab", "abc", "AB", "a", "a b", "ab "};
  std::vector<docnode*> nodes;
  for (const char* n : names) {
    Text t(n);
    nodes.push_back(find_or_add_child(&doc_root, &t.v));
  }
  EXPECT_EQ(children_of(&doc_root), nodes);
  for (size_t i = 0; i < nodes.size(); ++i) {
    Text t(names[i]);
    EXPECT_EQ(find_or_add_child(&doc_root, &t.v), nodes[i]) << names[i];
    EXPECT_EQ(text_of(nodes[i]->name), names[i]);
  }
}

TEST_F(DocTree, NamesWithZeroAndHighBytesCompareWholly) {
  // Bytes after a zero byte still count, as do bytes from 0x80 up.
  Text a(std::string_view("x\0a", 3));
  Text b(std::string_view("x\0b", 3));
  Text high("\xc3\xa9t\xe9");
  docnode* na = find_or_add_child(&doc_root, &a.v);
  docnode* nb = find_or_add_child(&doc_root, &b.v);
  docnode* nh = find_or_add_child(&doc_root, &high.v);
  EXPECT_NE(na, nb);
  EXPECT_EQ(find_or_add_child(&doc_root, &b.v), nb);
  EXPECT_EQ(find_or_add_child(&doc_root, &high.v), nh);
  EXPECT_EQ(text_of(nh->name), "\xc3\xa9t\xe9");
}

TEST_F(DocTree, LinksOfThreeChildren) {
  docnode parent{};
  Text x("X"), y("Y"), z("Z");
  docnode* X = find_or_add_child(&parent, &x.v);
  docnode* Y = find_or_add_child(&parent, &y.v);
  docnode* Z = find_or_add_child(&parent, &z.v);
  EXPECT_EQ(parent.kv__treefirst, X);
  EXPECT_EQ(parent.kv__treelast, Z);
  EXPECT_EQ(parent.kv__treeparent, nullptr);
  EXPECT_EQ(X->kv__treeprev, nullptr);
  EXPECT_EQ(X->kv__treenext, Y);
  EXPECT_EQ(Y->kv__treeprev, X);
  EXPECT_EQ(Y->kv__treenext, Z);
  EXPECT_EQ(Z->kv__treeprev, Y);
  EXPECT_EQ(Z->kv__treenext, nullptr);
  for (docnode* n : {X, Y, Z}) {
    EXPECT_EQ(n->kv__treeparent, &parent);
    EXPECT_EQ(n->kv__treefirst, nullptr);
    EXPECT_EQ(n->kv__treelast, nullptr);
    EXPECT_EQ(n->docs.len, 0u);
    EXPECT_EQ(n->tags.len, 0u);
  }
  for (docnode* n : {X, Y, Z}) {
    vector_free(&n->name);
    std::free(n);
  }
}

TEST_F(DocTree, OneChildIsFirstAndLast) {
  Text x("only");
  docnode* n = library_node(&x.v);
  EXPECT_EQ(doc_root.kv__treefirst, n);
  EXPECT_EQ(doc_root.kv__treelast, n);
  EXPECT_EQ(n->kv__treeprev, nullptr);
  EXPECT_EQ(n->kv__treenext, nullptr);
  EXPECT_EQ(n->kv__treeparent, &doc_root);
}

TEST_F(DocTree, EmptyLibraryNameIsOneSharedNode) {
  Text empty("");
  docnode* a = library_node(&empty.v);
  docnode* b = library_node(&empty.v);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->kv__treeparent, &doc_root);
  EXPECT_EQ(a->name.len, 0u);
  EXPECT_EQ(children_of(&doc_root).size(), 1u);
}

TEST_F(DocTree, ModuleNamedLikeItsLibraryIsADistinctChild) {
  Text d("D");
  docnode* lib = library_node(&d.v);
  docnode* mod = module_node(&d.v, &d.v);
  EXPECT_NE(mod, lib);
  EXPECT_EQ(mod->kv__treeparent, lib);
  EXPECT_EQ(text_of(mod->name), "D");
  EXPECT_EQ(module_node(&d.v, &d.v), mod);
  EXPECT_EQ(children_of(&doc_root), (std::vector<docnode*>{lib}));
  EXPECT_EQ(children_of(lib), (std::vector<docnode*>{mod}));
}

TEST_F(DocTree, ModulesOfDifferentLibrariesAreDifferentNodes) {
  Text lib1("one"), lib2("two"), mod("m");
  docnode* m1 = module_node(&lib1.v, &mod.v);
  docnode* m2 = module_node(&lib2.v, &mod.v);
  EXPECT_NE(m1, m2);
  EXPECT_EQ(text_of(m1->kv__treeparent->name), "one");
  EXPECT_EQ(text_of(m2->kv__treeparent->name), "two");
}

TEST_F(DocTree, ObjectNodeByDeclaration) {
  Text lib(""), mod1("io"), mod2("net"), decl("int foo"), empty("");
  docnode* foo = object_node(&lib.v, &mod1.v, &decl.v);
  EXPECT_EQ(object_node(&lib.v, &mod1.v, &decl.v), foo);
  EXPECT_EQ(text_of(foo->name), "int foo");
  EXPECT_EQ(text_of(foo->kv__treeparent->name), "io");

  // The same declaration under another module is another object.
  docnode* other = object_node(&lib.v, &mod2.v, &decl.v);
  EXPECT_NE(other, foo);
  EXPECT_EQ(text_of(other->kv__treeparent->name), "net");

  // An empty or absent declaration gives a new unnamed node every time,
  // never one found again by its empty name.
  docnode* u1 = object_node(&lib.v, &mod1.v, &empty.v);
  docnode* u2 = object_node(&lib.v, &mod1.v, &empty.v);
  docnode* u3 = object_node(&lib.v, &mod1.v, nullptr);
  EXPECT_NE(u1, u2);
  EXPECT_NE(u2, u3);
  EXPECT_EQ(children_of(foo->kv__treeparent), (std::vector<docnode*>{foo, u1, u2, u3}));
}

TEST_F(DocTree, HasNamedChildren) {
  Text lib("L"), mod("m"), decl("int x"), empty("");

  // A module whose objects are all unnamed has nothing to show.
  docnode* m = module_node(&lib.v, &mod.v);
  EXPECT_FALSE(has_named_children(m));
  object_node(&lib.v, &mod.v, nullptr);
  object_node(&lib.v, &mod.v, &empty.v);
  EXPECT_FALSE(has_named_children(m));
  object_node(&lib.v, &mod.v, &decl.v);
  EXPECT_TRUE(has_named_children(m));

  // An unnamed node with named children: false.
  docnode* unnamed = module_node(&empty.v, &empty.v);
  Text x("x");
  find_or_add_child(unnamed, &x.v);
  EXPECT_FALSE(has_named_children(unnamed));

  // A named node without children: false.
  Text lone("lone");
  EXPECT_FALSE(has_named_children(library_node(&lone.v)));
}

}  // namespace
