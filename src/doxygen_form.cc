// doxygen_form: Doxygen comments read with the declarations they document.
#include "doxygen_form.h"

#include "c_declaration.h"
#include "doxygen.h"

namespace {

const char* kind_word(CDecl::Kind kind) {
  switch (kind) {
    case CDecl::Kind::kFunction: return "function";
    case CDecl::Kind::kMacro: return "macro";
    case CDecl::Kind::kDefine: return "define";
    case CDecl::Kind::kStruct: return "struct";
    case CDecl::Kind::kUnion: return "union";
    case CDecl::Kind::kEnum: return "enum";
    case CDecl::Kind::kTypedef: return "typedef";
    case CDecl::Kind::kVariable: return "global";
    case CDecl::Kind::kNone: return "";
  }
  return "";
}

const char* kind_tag(std::string_view kind) {
  if (kind == "function") return "function";
  if (kind == "macro") return "macro";
  if (kind == "define") return "define";
  if (kind == "global") return "global";
  if (kind == "doc" || kind.empty()) return "";
  return "type";
}

DoxygenDecl doxygen_decl(const CFile& file, const CDecl& d) {
  DoxygenDecl dd;
  dd.kind = kind_word(d.kind);
  dd.name = d.name;
  dd.decl = d.text;
  for (const CField& p : d.params)
    if (!p.name.empty()) dd.params.push_back(p.name);
  for (const CField& m : d.members) {
    if (m.hidden) continue;
    DoxygenMember member{m.name, {}, m.line};
    for (size_t k : m.comments) {
      if (member.comments.empty()) member.line = file.comments[k].line;
      member.comments.push_back(file.comments[k].text);
    }
    dd.members.push_back(std::move(member));
  }
  return dd;
}

class DoxygenReader : public CommentReader {
 public:
  bool claims(const CFile& file, size_t i) const override {
    return doxygen_claims(file.comments[i].text);
  }

  size_t read(const CFile& file, size_t i, CFileOut* out) const override {
    const FoundComment& c = file.comments[i];
    const SourcePos pos{file.path, c.line};
    DoxygenComment parsed = doxygen_parse(c.text, pos);
    for (DocWarning& w : parsed.warnings) out->warn(std::move(w));
    parsed.warnings.clear();
    CDecl d;
    size_t next = i + 1;
    if (c.trailing) {
      d = read_declaration_before(file.text, i, file.comments);
    } else if (parsed.structural.empty() || parsed.structural == "fn") {
      d = read_declaration(file.text, c.end, file.comments);
      while (next < file.comments.size() && file.comments[next].begin < d.end) ++next;
    }
    std::vector<DocWarning> warnings;
    auto entry = std::make_shared<DocEntry>(
        doxygen_entry(parsed, doxygen_decl(file, d), pos, &warnings));
    for (DocWarning& w : warnings) out->warn(std::move(w));
    std::vector<std::string> tags;
    if (const char* tag = kind_tag(entry->kind); *tag) tags.push_back(tag);
    for (const DoxygenGroup& g : parsed.groups)
      if (g.kind == DoxygenGroup::Kind::kIn) tags.push_back(g.name);
    entry->tags = std::move(tags);
    if (entry->name.empty() && entry->kind.empty()) return next;
    out->entry(std::move(entry));
    return next;
  }
};

const DoxygenReader reader;

}  // namespace

const CommentReader& doxygen_reader = reader;
