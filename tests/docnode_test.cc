// Tests of the documentation tree: lookups by name, order of children, and
// the library and module accessors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docnode.h"
#include "model.h"

namespace {

// Gives the children as plain pointers in their stored order, so one comparison checks identity,
// order and count together. The parent still owns the nodes, so the result must not outlive it.
std::vector<const DocNode*> children_of(const DocNode& parent) {
  std::vector<const DocNode*> out;
  for (const auto& c : parent.children) out.push_back(c.get());
  return out;
}

TEST(DocTree, SameNameFindsSameNode) {
  DocNode root;
  DocNode* a = find_or_add_child(&root, "a");
  EXPECT_EQ(find_or_add_child(&root, "a"), a);
  EXPECT_EQ(a->name, "a");
  EXPECT_EQ(children_of(root).size(), 1u);
}

// An unnamed child goes to the end as it stands at that moment: y, added after u1 and u2, comes
// behind them.
TEST(DocTree, UnnamedChildrenAreAlwaysNewAndLast) {
  DocNode root;
  DocNode* x = find_or_add_child(&root, "x");
  DocNode* u1 = add_unnamed_child(&root);
  DocNode* u2 = add_unnamed_child(&root);
  DocNode* y = find_or_add_child(&root, "y");
  EXPECT_NE(u1, u2);
  EXPECT_EQ(children_of(root), (std::vector<const DocNode*>{x, u1, u2, y}));
  // The empty name finds the first child without a name.
  EXPECT_EQ(find_or_add_child(&root, ""), u1);
  EXPECT_EQ(children_of(root).size(), 4u);
  DocNode other;
  // With no unnamed child to find, the empty name adds one. The unnamed child added next stands
  // behind it, so the lookup keeps giving the first.
  DocNode* empty = find_or_add_child(&other, "");
  EXPECT_EQ(find_or_add_child(&other, ""), empty);
  EXPECT_NE(add_unnamed_child(&other), empty);
  EXPECT_EQ(find_or_add_child(&other, ""), empty);
}

TEST(DocTree, NamesDifferingAnywhereAreDistinct) {
  // The names with a zero byte are given a length of 3. Compared as C strings, both would be "a"
  // and share one node.
  const std::string names[] = {"ab",  "abc", "Ab",  "ab ", " ab", std::string("a\0b", 3),
                               std::string("a\0c", 3), "\xe9", "\xe8"};
  DocNode root;
  std::vector<DocNode*> nodes;
  for (const std::string& n : names) nodes.push_back(find_or_add_child(&root, n));
  // The lookups run again once every name is in, so a later name that took over an earlier one's
  // node would show.
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(find_or_add_child(&root, names[i]), nodes[i]) << i;
    EXPECT_EQ(nodes[i]->name, names[i]);
  }
  EXPECT_EQ(children_of(root).size(), std::size(names));
}

TEST(DocTree, ManyChildrenKeepTheirOrder) {
  DocNode root;
  for (int i = 0; i < 1000; ++i) find_or_add_child(&root, "n" + std::to_string(i));
  // The second round asks in reverse and must add nothing. A lookup that moved the node it found
  // would break the order checked below.
  for (int i = 999; i >= 0; --i) find_or_add_child(&root, "n" + std::to_string(i));
  ASSERT_EQ(root.children.size(), 1000u);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(root.children[i]->name, "n" + std::to_string(i));
}

TEST(DocTree, LibraryAndModuleNodes) {
  RunModel model;
  DocNode* top = library_node(&model, "");
  EXPECT_EQ(library_node(&model, ""), top);
  // A module named like its library is a child of the library node.
  DocNode* d = library_node(&model, "D");
  DocNode* dd = module_node(&model, "D", "D");
  EXPECT_NE(dd, d);
  EXPECT_EQ(children_of(*d), (std::vector<const DocNode*>{dd}));
  // The same module name under the empty library is another node. It hangs below top, so the root
  // still has just its two library nodes.
  EXPECT_NE(module_node(&model, "", "D"), dd);
  EXPECT_EQ(children_of(model.root), (std::vector<const DocNode*>{top, d}));
}

// The answer is true when the node has a name and at least one child has one too; each half is
// first tried without the other.
TEST(DocTree, HasNamedChildren) {
  DocNode module;
  EXPECT_FALSE(has_named_children(module));  // no name
  find_or_add_child(&module, "obj");
  EXPECT_FALSE(has_named_children(module));  // named children, but no name
  DocNode named;
  named.name = "m";
  EXPECT_FALSE(has_named_children(named));
  add_unnamed_child(&named);
  EXPECT_FALSE(has_named_children(named));
  find_or_add_child(&named, "int f(void)");
  EXPECT_TRUE(has_named_children(named));
}

}  // namespace
