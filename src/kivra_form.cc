// kivra_form: the kivra form's openers read from a found comment.
#include "kivra_form.h"

#include "c_declaration.h"
#include "declaration.h"
#include "scan_actions.h"
#include "tags.h"
#include "vocabulary.h"

namespace {

// Turns block comments that open in the kivra form into documentation entries. claims() and read()
// both parse the opener with opener_tags(); read() ignores its result, so it must only be given a
// comment that claims() accepted. An entry gets its name from the declaration after the comment,
// and its kind from the opener's tags together with that declaration's.
bool is_tag_char(char c) { return is_ident_start(c) || (c >= '0' && c <= '9') || c == ','; }
bool is_opener_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The tag list of a tagged opener ("/**a,b text"), or "" for an untagged
// one ("/** text", "/** !text"); false when the comment has neither form.
bool opener_tags(std::string_view text, std::string_view* tags) {
  if (!text.starts_with("/**")) return false;
  size_t at = 3;
  if (at < text.size() && is_ident_start(text[at])) {
    size_t end = at;
    while (end < text.size() && is_tag_char(text[end])) ++end;
    if (end >= text.size() || !is_opener_blank(text[end])) return false;
    *tags = text.substr(at, end - at);
    return true;
  }
  size_t word = at;
  while (word < text.size() && is_opener_blank(text[word])) ++word;
  if (word == at || word >= text.size()) return false;
  if (text[word] == '!') ++word;
  *tags = {};
  return word < text.size() && is_ident_start(text[word]);
}

class KivraReader : public CommentReader {
 public:
  bool claims(const CFile& file, size_t i) const override {
    const FoundComment& c = file.comments[i];
    std::string_view tags;
    return c.style == FoundComment::Style::kBlock && !c.trailing && opener_tags(c.text, &tags);
  }

  size_t read(const CFile& file, size_t i, CFileOut* out) const override {
    const FoundComment& c = file.comments[i];
    std::string_view tags;
    opener_tags(c.text, &tags);
    std::string_view body = std::string_view(c.text).substr(3 + tags.size());
    if (body.ends_with("*/")) body.remove_suffix(2);
    while (!body.empty() && is_white(static_cast<unsigned char>(body.front()))) body.remove_prefix(1);
    auto entry = std::make_shared<DocEntry>();
    entry->form = "kivra";
    entry->pos = {file.path, c.line};
    entry->parts.push_back({DocPart::Kind::kComment, std::string(body), {}, c.line});
    entry->summary_line = opens_summary_line(entry->parts);
    TagList list;
    list.add_text(tags);
    // Comments that begin before the declaration ends are skipped below, so none of them is read
    // again as an entry of its own.
    size_t next = i + 1;
    CDecl d = read_declaration(file.text, c.end, file.comments);
    if (d.kind != CDecl::Kind::kNone) {
      list.add(kind_tag_of(cdecl_kind_name(d.kind)));
      std::string decl = d.text;
      trim_white(&decl);
      normalise_declaration(&decl);
      entry->name = decl;
      entry->decl = decl;
      while (next < file.comments.size() && file.comments[next].begin < d.end) ++next;
    } else if (list.empty()) {
      // Only a comment with neither tags nor a declaration falls back to the module tag.
      list.add(kModuleTag);
    }
    entry->tags = list.names();
    entry->kind = std::string(kind_of_tags(entry->tags));
    out->entry(std::move(entry));
    return next;
  }
};

const KivraReader reader;

}  // namespace

const CommentReader& kivra_reader = reader;
