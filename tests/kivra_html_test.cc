// Tests of the kivra form's texts as the pages show them: how the pieces of
// an entry join, the source link after each comment, and how the entries
// of an object or a page join.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kivra_html.h"
#include "scan_actions.h"
#include "site_fixture.h"

namespace {

using site_fixture::kEndLink;
using site_fixture::kLink;
using site_fixture::kPath;

// One piece of a test entry, with the fields that committed_entry() copies into a DocPart.
// `member` is the declaration shown in bold and stays empty for the other two kinds.
struct Piece {
  DocPart::Kind kind;
  std::string text;
  std::string member;
};

// A comment, a member entry of the member `decl`, a tagged comment.
Piece comment(std::string text) { return {DocPart::Kind::kComment, std::move(text), {}}; }
// Takes the declaration first, as the page shows it, while Piece holds the text before the
// declaration, so the two change places in the initializer.
Piece member(std::string decl, std::string text) {
  return {DocPart::Kind::kMember, std::move(text), std::move(decl)};
}
Piece tagged(std::string text) { return {DocPart::Kind::kTagged, std::move(text), {}}; }

// The entry that the scan commits for a declaration documented by `pieces`.
std::shared_ptr<const DocEntry> committed_entry(const std::vector<Piece>& pieces) {
  // A new context for each call keeps the record down to what this one commit adds, which the size
  // check below relies on.
  ScanContext ctx;
  ctx.path = kPath;
  ctx.pending.decl = "int f(void)";
  for (const Piece& p : pieces) ctx.pending.parts.push_back({p.kind, p.text, p.member, 1});
  commit_entity(ctx);
  // The function returns a value, so a fatal ASSERT_ macro can't be used here. The failure is
  // noted and an empty entry returned, which callers can still dereference.
  if (ctx.record.size() != 1) {
    ADD_FAILURE() << "no entry committed";
    return std::make_shared<DocEntry>();
  }
  // The returned pointer shares ownership, so the entry outlives the local context.
  return ctx.record[0].entry;
}

SiteInfo linking_site() {
  SiteInfo site;
  site.source_href = site_fixture::href_of;
  return site;
}

TEST(KivraEntryHtml, PiecesJoinEachFollowedByItsSourceLink) {
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    std::string html;
    // Expected flag: true when the first piece is no member entry and its text, past any white
    // space, begins with "!". The "!" itself stays in the HTML.
    bool summary_line;
  };
  // The separator depends on the piece that follows: a plain comment is preceded by "\n<p>", a
  // member entry or tagged comment by "<p>" alone. Only the last piece ends in kEndLink; those
  // before it end in kLink.
  const Case cases[] = {
      {"one comment", {comment("Text.")}, "Text." + kEndLink, false},
      {"the text as written, its newline kept", {comment("Text.\n")}, "Text.\n" + kEndLink,
       false},
      {"a summary line", {comment("!Lead")}, "!Lead" + kEndLink, true},
      {"white space before the \"!\"", {comment(" \n\t!Lead")}, "!Lead" + kEndLink, true},
      {"a \"!\" later on", {comment("x !")}, "x !" + kEndLink, false},
      {"a further comment", {comment("One."), comment("!Two.")},
       "One." + kLink + "\n<p>!Two." + kEndLink, false},
      {"a member entry", {comment("!Doc."), member("int x;", "The x.")},
       "!Doc." + kLink + "<p>member: <b>int x;</b> The x." + kEndLink, true},
      {"a member entry first: no summary line",
       {member("int x;", "!The x."), member("int y;", "The y.")},
       "member: <b>int x;</b> !The x." + kLink + "<p>member: <b>int y;</b> The y." + kEndLink,
       false},
      {"a tagged comment", {comment("Doc."), tagged("Tagged.")},
       "Doc." + kLink + "<p>Tagged." + kEndLink, false},
      {"a tagged comment first", {tagged("!Tagged."), comment("Doc.")},
       "!Tagged." + kLink + "\n<p>Doc." + kEndLink, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto entry = committed_entry(c.pieces);
    EXPECT_EQ(kivra_entry_html(*entry, linking_site()), c.html);
    EXPECT_EQ(entry->summary_line, c.summary_line);
  }
}

TEST(KivraEntryHtml, LinkLeadsToTheEntrysOwnFile) {
  // Built by hand instead of through committed_entry(), which would fix the path to kPath.
  DocEntry entry;
  entry.pos.file = "g/h.h";
  entry.parts.push_back({DocPart::Kind::kComment, "Text.", {}, 1});
  EXPECT_EQ(kivra_entry_html(entry, linking_site()),
            "Text. \n(<a href=\"src/g/h.h\">g/h.h</a>)");
  // Without a way to the sources, the link is the path.
  EXPECT_EQ(kivra_entry_html(entry, SiteInfo{}), "Text. \n(<a href=\"g/h.h\">g/h.h</a>)");
  // An entry without parts gives no text and no link either, even though the site can link.
  EXPECT_EQ(kivra_entry_html(DocEntry{}, linking_site()), "");
}

TEST(KivraEntryHtml, EntriesOfAnObjectAndOfAPageJoin) {
  DocNode node;
  EXPECT_EQ(kivra_object_html(node, linking_site()), "");
  EXPECT_EQ(kivra_page_html(node, linking_site()), "");
  // The node grows through the test: a single entry shows no separator, and the second brings in
  // "<br>\n" for an object and "\n<p>\n" for a page.
  node.entries.push_back(committed_entry({comment("first")}));
  EXPECT_EQ(kivra_object_html(node, linking_site()), "first" + kEndLink);
  node.entries.push_back(committed_entry({comment("second")}));
  EXPECT_EQ(kivra_object_html(node, linking_site()),
            "first" + kEndLink + "<br>\nsecond" + kEndLink);
  EXPECT_EQ(kivra_page_html(node, linking_site()),
            "first" + kEndLink + "\n<p>\nsecond" + kEndLink);
}

}  // namespace
