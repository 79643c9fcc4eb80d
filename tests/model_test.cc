// Tests of the entity commit and of filing records into the model: object
// nodes by declaration, docs and tags gathered, page docs routed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model.h"
#include "scan_actions.h"
#include "scan_fixture.h"

namespace {

using scan_fixture::tag_text;

using scan_fixture::texts;

// Gathers a pending entity as the scanner would and commits it: `docs` is
// the text of its one comment (none when empty), `tags` a tag text ("a,b").
void commit(ScanContext* ctx, std::string_view decl, std::string_view docs,
            std::string_view tags) {
  // Stands in for the scanner: the declaration, comment and tags gather in `pending`, and
  // commit_entity() then turns them into a record event or drops them.
  ctx->pending.decl = decl;
  // Empty docs add no part at all, rather than a part with empty text, and an entity without parts
  // is dropped by the commit.
  if (!docs.empty()) ctx->pending.parts.push_back({DocPart::Kind::kComment, std::string(docs)});
  ctx->pending.tags.add_text(tags);
  commit_entity(*ctx);
}

// A tagged comment's entry as the scan files it.
ScanEvent comment_event(std::string text, std::vector<std::string> tags) {
  // The entry gets no name or declaration, so filing it makes an unnamed object. Its form is
  // "kivra", the same as that of committed entities.
  auto entry = std::make_shared<DocEntry>();
  entry->form = "kivra";
  entry->parts.push_back({DocPart::Kind::kTagged, std::move(text)});
  entry->tags = std::move(tags);
  return {ScanEvent::Kind::kComment, {}, std::move(entry)};
}

// A run with one file in library "lib", module "mod": commits go into the
// file's record, which is filed when the test reads the model.
class Model : public testing::Test {
 protected:
  // This member hides the free function of the same name, so the call in its body needs the "::"
  // to reach it.
  void commit(std::string_view decl, std::string_view docs, std::string_view tags) {
    ::commit(&ctx_, decl, docs, tags);
  }
  // Goes straight into the record and leaves `pending` alone, unlike commit().
  void comment(std::string text, std::vector<std::string> tags) {
    ctx_.record.push_back(comment_event(std::move(text), std::move(tags)));
  }
  // Files what was committed since the last call.
  RunModel& filed(const char* lib = "lib", const char* mod = "mod") {
    // The record is cleared once filed; otherwise the next call would file the same events again,
    // perhaps under another module.
    file_record(&model_, lib, mod, ctx_.record);
    ctx_.record.clear();
    return model_;
  }
  // Looks in the model only, so commits show up here after filed() and not before. The result can
  // be null when nothing was filed under these names.
  const DocNode* module(const char* lib = "lib", const char* mod = "mod") {
    return scan_fixture::module_of(model_, lib, mod);
  }
  const DocNode* library(const char* lib = "lib") {
    return scan_fixture::child_named(&model_.root, lib);
  }

  // Both live for one test: the context is reused for each file of the run, while the model
  // gathers all the files.
  ScanContext ctx_;
  RunModel model_;
};

TEST_F(Model, DeclarationIsNormalised) {
  // Each run of white space becomes one space, the ends are trimmed, and a "*" moves to the word
  // on its left with a space after it, so "char *p" becomes "char* p". Other spaces, as before the
  // ";", stay.
  commit(" \n char * name ( const char *p ) ;\t", "docs", "function");
  filed();
  ASSERT_NE(module(), nullptr);
  ASSERT_EQ(module()->children.size(), 1u);
  EXPECT_EQ(module()->children[0]->name, "char* name ( const char* p ) ;");
}

TEST_F(Model, SpacingVariantsLandOnOneObject) {
  commit("char * foo", "first", "function");
  commit("char  *foo", "second", "function");
  commit("char *foo", "third", "function");
  filed();
  ASSERT_EQ(module()->children.size(), 1u);
  const DocNode& obj = *module()->children[0];
  EXPECT_EQ(obj.name, "char* foo");
  EXPECT_EQ(texts(obj), "first|second|third");
  EXPECT_EQ(tag_text(obj.tags), ",function,");
}

TEST_F(Model, TagsOfTwoCommitsGatheredOnceEach) {
  commit("int x", "one", "global,a");
  // Only "b" is new here: "global" and "a" keep the places they got from the first commit, both on
  // the object and in the list of the run.
  commit("int x", "two", "global,b,a");
  filed();
  ASSERT_EQ(module()->children.size(), 1u);
  EXPECT_EQ(tag_text(module()->children[0]->tags), ",global,a,b,");
  EXPECT_EQ(tag_text(model_.all_tags), ",global,a,b,");
}

TEST_F(Model, AllTagsGatherAcrossFilesInFirstOrder) {
  commit("int x", "x", "global");
  filed();
  // "global" is already in the run's list, so only "function" is added after it, while the object
  // keeps both tags in its own order.
  commit("int f()", "f", "function,global");
  filed("other", "m2");
  EXPECT_EQ(tag_text(model_.all_tags), ",global,function,");
  EXPECT_EQ(tag_text(module()->children[0]->tags), ",global,");
  EXPECT_EQ(tag_text(module("other", "m2")->children[0]->tags), ",function,global,");
}

TEST_F(Model, EntityWithoutCommentChangesNothing) {
  {
    // The tags include those that route page docs, to show that they have no effect without a
    // comment. The pending state must still be emptied, or it would leak into the next entity.
    commit("int  dropped", "", "mainpage,library,module,dropped");
    EXPECT_TRUE(ctx_.record.empty());
    EXPECT_TRUE(ctx_.pending.decl.empty());
    EXPECT_TRUE(ctx_.pending.parts.empty());
    EXPECT_TRUE(ctx_.pending.tags.empty());
  }
  filed();
  // No node at all: a file that commits nothing adds no library or module.
  EXPECT_TRUE(model_.root.children.empty());
  // Tags of a dropped entity reach the run's list only through separate kRunTag events, which this
  // commit does not make.
  EXPECT_TRUE(model_.all_tags.empty());
}

TEST_F(Model, EmptyDeclarationGetsANewUnnamedObjectEveryCommit) {
  commit("", "one", "");
  // White space alone normalises to the empty name, and an empty name is not matched against
  // earlier objects, so unrelated texts don't end up on one object.
  commit(" \n", "two", "");
  filed();
  ASSERT_EQ(module()->children.size(), 2u);
  EXPECT_EQ(module()->children[0]->name, "");
  EXPECT_EQ(module()->children[1]->name, "");
  EXPECT_EQ(texts(*module()->children[0]), "one");
  EXPECT_EQ(texts(*module()->children[1]), "two");
}

TEST_F(Model, EntryKeepsKindPlaceAndSummaryFlag) {
  ctx_.path = "src/a.h";
  // Pushed by hand because commit() sets no line. The entry takes its position from this 7 and
  // from the context's path.
  ctx_.pending.parts.push_back({DocPart::Kind::kComment, "!Opens.", {}, 7});
  ctx_.pending.decl = "FILE *open ( void )";
  // The kind is neither simply the first tag nor the last: "mine" is passed over and "function" is
  // taken although "type" is there too.
  ctx_.pending.tags.add_text("mine,function,type");
  commit_entity(ctx_);
  filed();
  const DocEntry& e = *module()->children[0]->entries.at(0);
  EXPECT_EQ(e.form, "kivra");
  EXPECT_EQ(e.kind, "function");
  EXPECT_EQ(e.name, "FILE* open ( void )");
  EXPECT_EQ(e.decl, e.name);
  EXPECT_EQ(e.pos.file, "src/a.h");
  EXPECT_EQ(e.pos.line, 7u);
  EXPECT_TRUE(e.summary_line);
}

TEST_F(Model, TwoMainpageTextsJoined) {
  commit("", "first text", "mainpage");
  filed();
  // The root belongs to the whole run, so main page texts join there in filing order even from
  // different libraries and modules.
  commit("", "second text", "mainpage");
  filed("other", "elsewhere");
  EXPECT_EQ(texts(model_.root), "first text|second text");
}

TEST_F(Model, PageDocsRouting) {
  struct RouteCase {
    const char* what;
    const char* tags;
    bool main_page;
    bool library;
    bool module;
  };
  const RouteCase cases[] = {
      {"no tags", "", false, false, false},
      {"ordinary tags", "function,mine", false, false, false},
      {"mainpage", "mainpage", true, false, false},
      {"library", "library", false, true, false},
      {"module", "module", false, false, true},
      {"library and module", "library,module", false, true, true},
      {"all three", "module,x,mainpage,library", true, true, true},
      {"prefixes do not route", "main,lib,mod", false, false, false},
      {"case counts", "Mainpage,LIBRARY", false, false, false},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each tag set is filed both as a tagged comment and as a committed entity, since both kinds
    // of event must be routed alike.
    for (bool as_comment : {false, true}) {
      // These hide nothing of the fixture but start afresh in each pass, so that no text from an
      // earlier case can show up on the pages.
      ScanContext ctx;
      RunModel model;
      if (as_comment) {
        TagList tags;
        tags.add_text(c.tags);
        ctx.record.push_back(comment_event("text", tags.names()));
      } else {
        ::commit(&ctx, "", "text", c.tags);
      }
      file_record(&model, "lib", "mod", ctx.record);
      const DocNode* mod = scan_fixture::module_of(model, "lib", "mod");
      ASSERT_NE(mod, nullptr);
      EXPECT_EQ(texts(model.root), c.main_page ? "text" : "");
      EXPECT_EQ(texts(*scan_fixture::child_named(&model.root, "lib")), c.library ? "text" : "");
      EXPECT_EQ(texts(*mod), c.module ? "text" : "");
      // The text stays on its object as well.
      ASSERT_EQ(mod->children.size(), 1u);
      EXPECT_EQ(texts(*mod->children[0]), "text");
      // Routing tags are not used up: the object keeps the full list in the order given.
      TagList want;
      want.add_text(c.tags);
      EXPECT_EQ(tag_text(mod->children[0]->tags), tag_text(want));
    }
  }
}

TEST_F(Model, LibraryAndModuleTextsJoinedOnEachNode) {
  commit("", "one", "library,module");
  commit("", "two", "library,module");
  filed();
  EXPECT_EQ(texts(*module()), "one|two");
  EXPECT_EQ(texts(*library()), "one|two");
  ASSERT_EQ(module()->children.size(), 2u);
  EXPECT_EQ(texts(*module()->children[0]), "one");
  EXPECT_EQ(texts(*module()->children[1]), "two");
}

TEST_F(Model, CommentsAreNewObjectsWithTheirTags) {
  // A tagged comment with empty text still makes an object and brings its tags, whereas an entity
  // without a comment is dropped.
  comment("", {"mine", "other"});
  comment("library text", {"library"});
  // The same text twice makes two objects, and the library page gets it twice as well; only the
  // tag list leaves out the repeat.
  comment("library text", {"library"});
  filed();
  ASSERT_EQ(module()->children.size(), 3u);
  EXPECT_EQ(module()->children[0]->name, "");
  EXPECT_EQ(texts(*module()->children[0]), "");
  EXPECT_EQ(tag_text(module()->children[0]->tags), ",mine,other,");
  EXPECT_EQ(tag_text(model_.all_tags), ",mine,other,library,");
  EXPECT_EQ(texts(*library()), "library text|library text");
  EXPECT_EQ(texts(*module()), "");
}

TEST_F(Model, LaterFilesOfAModuleJoinItsObjects) {
  // The first file of the module, then the second (as a module's header
  // and its source): an object of both gets the second's entries and tags
  // after its own, new and unnamed ones come after the first's, and a
  // name still finds the first object of it.
  commit("int x", "one", "global");
  commit("", "first unnamed", "");
  filed();
  commit("int y", "two", "function");
  commit("int x", "three", "b,global");
  commit("", "second unnamed", "library");
  filed();
  commit("int z", "in another module", "z");
  filed("lib", "other");
  ASSERT_EQ(module()->children.size(), 4u);
  const DocNode& x = *module()->children[0];
  EXPECT_EQ(x.name, "int x");
  EXPECT_EQ(texts(x), "one|three");
  EXPECT_EQ(tag_text(x.tags), ",global,b,");
  EXPECT_EQ(texts(*module()->children[1]), "first unnamed");
  EXPECT_EQ(module()->children[2]->name, "int y");
  EXPECT_EQ(texts(*module()->children[3]), "second unnamed");
  // module() returns a const pointer but the lookup may add a child. The model itself is not
  // const, so the cast is allowed.
  DocNode* mod = const_cast<DocNode*>(module());
  // Compares addresses, as an equal name alone would not show that the lookup found the existing
  // object.
  EXPECT_EQ(find_or_add_child(mod, "int x"), &x);
  EXPECT_EQ(find_or_add_child(mod, "int y"), module()->children[2].get());
  // A direct lookup of the empty name finds the first unnamed object, while filing an unnamed
  // entry adds a new one. The count below shows that none of the three lookups added a child.
  EXPECT_EQ(find_or_add_child(mod, ""), module()->children[1].get());
  EXPECT_EQ(module()->children.size(), 4u);
  EXPECT_EQ(texts(*library()), "second unnamed");
  ASSERT_EQ(library()->children.size(), 2u);
  EXPECT_EQ(texts(*module("lib", "other")->children.at(0)), "in another module");
  // First file: "global". Second: "function" from y, "b" from x, whose "global" is known, then
  // "library". Third: "z".
  EXPECT_EQ(tag_text(model_.all_tags), ",global,function,b,library,z,");
}

TEST_F(Model, RunTagsJoinTheListInRecordOrder) {
  // Category tags of entities that document nothing still name pages.
  ctx_.record.push_back({ScanEvent::Kind::kRunTag, "function", nullptr});
  commit("int x", "x", "global,function");
  ctx_.record.push_back({ScanEvent::Kind::kRunTag, "type", nullptr});
  filed();
  EXPECT_EQ(tag_text(model_.all_tags), ",function,global,type,");
}

TEST_F(Model, TagEntityRecordsEachRunTagOncePerFile) {
  tag_entity(ctx_, "function");
  // The drop empties the pending entity but leaves the run tag in the record. "function" below is
  // still not recorded again, so the check for repeats spans the file and not just one entity.
  commit_entity(ctx_);  // nothing documented: dropped
  tag_entity(ctx_, "function,mine");
  tag_entity(ctx_, "mine");
  commit_entity(ctx_);
  size_t run_tags = 0;
  // The comparison adds 1 for each run tag and 0 for other events. The four tags named above leave
  // two events, "function" and "mine".
  for (const ScanEvent& e : ctx_.record) run_tags += e.kind == ScanEvent::Kind::kRunTag;
  EXPECT_EQ(run_tags, 2u);
  filed();
  EXPECT_EQ(tag_text(model_.all_tags), ",function,mine,");
  // Run tags fill the tag list without creating a library or module node.
  EXPECT_TRUE(model_.root.children.empty());
}

}  // namespace
