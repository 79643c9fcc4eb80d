// Tests of the JSON model's strings: what is escaped, where runs of plain
// bytes end, where the document ends, and a file written over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docnode.h"
#include "e2e.h"
#include "json_out.h"

namespace {

// The document of an empty model with one warning of text `text`.
std::string with_warning(const std::string& text) {
  RunModel model;
  std::vector<ReportedWarning> warnings{{{{"f.h", 3}, "c", text}, false}};
  return model_json(model, &warnings);
}

// The JSON string that `text` became, from the document's warning.
std::string written(const std::string& text) {
  const std::string json = with_warning(text);
  const std::string before = "\"class\":\"c\",\"text\":";
  const std::string after = ",\"known\":false}]}\n";
  size_t at = json.find(before);
  EXPECT_NE(at, std::string::npos) << json;
  EXPECT_TRUE(json.ends_with(after)) << json;
  if (at == std::string::npos || !json.ends_with(after)) return json;
  at += before.size();
  return json.substr(at, json.size() - after.size() - at);
}

TEST(JsonOut, StringsAreEscapedWhereJsonNeedsIt) {
  struct Case {
    std::string text, json;
  } cases[] = {
      {"", R"("")"},
      {"plain text", R"("plain text")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\"", R"("\"")"},
      {"line\nnext\tcell", R"("line\nnext\tcell")"},
      {std::string("nul\0end", 7), R"("nul\u0000end")"},
      {"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
      {"\r\n", R"("\u000d\n")"},
      // UTF-8 stays as it is; bytes that are not become U+FFFD, each.
      {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
      {"\xff", R"("\ufffd")"},
      {"a\xc3", R"("a\ufffd")"},
      {"\xe2\x82x", R"("\ufffd\ufffdx")"},
      {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
      // A run of plain bytes ends at each byte that is not one, at either
      // end of the text too.
      {"\\start and end\\", R"("\\start and end\\")"},
      {"x\xc3\xa9\"y\n\xff", "\"x\xc3\xa9\\\"y\\n\\ufffd\""},
  };
  for (const Case& c : cases) EXPECT_EQ(written(c.text), c.json) << c.json;
}

// Runs of plain bytes are taken many at a time: a byte that needs an
// escape or a check ends the run wherever it falls, in the first block of
// a long text, across blocks, or in the short rest at its end.
TEST(JsonOut, EscapesEndTheRunOfPlainBytesWhereverTheyFall) {
  const std::pair<std::string, std::string> stops[] = {
      {"\"", "\\\""}, {"\\", "\\\\"}, {"\n", "\\n"},       {std::string(1, '\0'), "\\u0000"},
      {"\x1f", "\\u001f"}, {"\x7f", "\\u007f"}, {"\xc3\xa9", "\xc3\xa9"}, {"\xff", "\\ufffd"},
  };
  for (const auto& [stop, escaped] : stops) {
    for (size_t at : {0, 1, 15, 16, 17, 31, 40}) {
      for (size_t after : {0, 3, 20}) {
        const std::string text = std::string(at, 'a') + stop + std::string(after, 'b');
        EXPECT_EQ(written(text), '"' + std::string(at, 'a') + escaped + std::string(after, 'b') + '"')
            << "stop " << escaped << " after " << at << " bytes, " << after << " after it";
      }
    }
  }
}

// The document ends after the tags, with the warnings when there are some
// to carry and without them otherwise.
TEST(JsonOut, DocumentEndsAfterTheTags) {
  RunModel model;
  std::vector<ReportedWarning> warnings{{{{}, "run-class", "of the run"}, true}};
  const std::string start =
      R"({"generator":"kivra","objects":[],"pages":{"main":"","libraries":[],"modules":[]},"tags":[])";
  EXPECT_EQ(model_json(model, &warnings),
            start + R"(,"warnings":[{"class":"run-class","text":"of the run","known":true}]})" + "\n");
  EXPECT_EQ(model_json(model, nullptr), start + "}\n");
}

// A file of an earlier run is written over: what it held before, longer
// or shorter, leaves nothing behind.
TEST(JsonOut, FileOfAnEarlierRunHoldsTheNewDocumentOnly) {
  e2e::TempDir dir;
  const std::string path = dir / "model.json";
  RunModel model;
  std::vector<ReportedWarning> warnings{{{{"f.h", 3}, "c", "new text"}, false}};
  const std::string json = model_json(model, &warnings);
  for (const std::string& before : {std::string(), std::string("{}"), std::string(5000, 'x')}) {
    if (!before.empty()) {
      std::FILE* f = std::fopen(path.c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fwrite(before.data(), 1, before.size(), f);
      std::fclose(f);
    }
    EXPECT_FALSE(write_json(model, path, &warnings));
    EXPECT_EQ(e2e::read_file(path), json) << before.size() << " bytes before";
  }
  EXPECT_EQ(write_json(model, dir / "no/dir/m.json")->message,
            "kivra: " + (dir / "no/dir/m.json") + ": No such file or directory\n");
}

// A model of `objects` documented functions in one module, each with a
// text of 100 bytes.
RunModel model_of(int objects) {
  RunModel model;
  DocNode* mod = module_node(&model, "lib", "mod");
  for (int i = 0; i < objects; ++i) {
    auto entry = std::make_shared<DocEntry>();
    entry->form = "kivra";
    entry->name = "f" + std::to_string(i);
    entry->parts.push_back({DocPart::Kind::kComment, std::string(100, 'x')});
    DocNode* obj = find_or_add_child(mod, entry->name);
    obj->entries.push_back(entry);
    obj->tags.add("function");
  }
  model.all_tags.add("function");
  return model;
}

// The part before the warnings, made apart (while the pages are written),
// and the rest written after it make the document made at once; past its
// cap the part is given up, wherever the cap falls.
TEST(JsonOut, DocumentMadeInTwoPartsIsTheDocumentMadeAtOnce) {
  e2e::TempDir dir;
  const std::string path = dir / "model.json";
  std::vector<ReportedWarning> warnings{{{{"f.h", 3}, "c", "text"}, false}};
  for (int objects : {0, 1, 3000}) {
    RunModel model = model_of(objects);
    for (const auto* w : {&warnings, static_cast<decltype(&warnings)>(nullptr)}) {
      SCOPED_TRACE(std::to_string(objects) + (w ? " objects, warnings" : " objects"));
      std::optional<std::string> body = model_json_body(model, size_t(1) << 20);
      ASSERT_TRUE(body);
      std::vector<std::string> pieces{*body};
      EXPECT_FALSE(write_json(model, path, w, &pieces));
      EXPECT_EQ(e2e::read_file(path), model_json(model, w));
    }
  }
  RunModel big = model_of(3000);
  const size_t whole = model_json_body(big, size_t(-1))->size();
  for (size_t cap : {size_t(0), size_t(100), whole / 2, whole - 1})
    EXPECT_FALSE(model_json_body(big, cap)) << cap;
  EXPECT_TRUE(model_json_body(big, whole));
}

TEST(JsonOut, PiecesMadeSideBySideMakeTheBodyMadeAtOnce) {
  // However many pieces, and however few objects each gets (none at all
  // for some), the pieces in order are the body; a piece past its cap is
  // given up.
  for (int objects : {0, 1, 2, 5, 3000}) {
    const RunModel model = model_of(objects);
    const std::string body = *model_json_body(model, size_t(-1));
    for (size_t pieces = 1; pieces <= 6; ++pieces) {
      SCOPED_TRACE(std::to_string(objects) + " objects, " + std::to_string(pieces) + " pieces");
      std::string joined;
      for (size_t k = 0; k < pieces; ++k) {
        std::optional<std::string> piece = model_json_body_piece(model, k, pieces, size_t(-1));
        ASSERT_TRUE(piece);
        joined += *piece;
      }
      EXPECT_EQ(joined, body);
    }
  }
  const RunModel big = model_of(3000);
  const size_t first = model_json_body_piece(big, 0, 4, size_t(-1))->size();
  EXPECT_FALSE(model_json_body_piece(big, 0, 4, first - 1));
  EXPECT_TRUE(model_json_body_piece(big, 0, 4, first));
}

}  // namespace
