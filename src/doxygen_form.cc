// doxygen_form: Doxygen comments read with the declarations they document.
#include "doxygen_form.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "c_declaration.h"
#include "doxygen.h"
#include "vocabulary.h"

namespace {

// The facts of `d` an entry needs, as views of `d` and `file`, into `dd`,
// whose lists are reused from one declaration to the next.
void doxygen_decl(const CFile& file, const CDecl& d, DoxygenDecl* dd) {
  dd->kind = cdecl_kind_name(d.kind);
  if (d.kind == CDecl::Kind::kVariable) dd->kind = "global";
  dd->name = d.name;
  dd->decl = d.text;
  // The next member of `list`, reusing the one an earlier declaration had
  // there.
  auto member = [&](const CField& m, std::vector<DoxygenMember>* list, size_t* used) {
    if (*used == list->size()) list->emplace_back();
    DoxygenMember& out = (*list)[(*used)++];
    out.name = m.name;
    out.line = m.line;
    out.comments.clear();
    for (size_t k : m.comments) {
      if (out.comments.empty()) out.line = file.comments[k].line;
      out.comments.push_back(file.comments[k].text);
    }
  };
  dd->params.clear();
  size_t param_comments = 0, members = 0;
  for (const CField& p : d.params) {
    if (p.name.empty()) continue;
    dd->params.push_back(p.name);
    if (!p.comments.empty()) member(p, &dd->param_comments, &param_comments);
  }
  for (const CField& m : d.members)
    if (!m.hidden) member(m, &dd->members, &members);
  // The lists shrink to what this declaration has.
  dd->param_comments.resize(param_comments);
  dd->members.resize(members);
}

// The groups open at a comment of a file: those of the "@{" blocks not yet
// closed, innermost last ("" for a block of no group, as after "\name").
struct GroupState : CReadState {
  std::vector<std::string> open;
  // The group that the last grouping comment named, with no item read
  // since: what a "@{" in a comment of its own opens.
  std::string last;
  // The depth of braces at offset `at` of the text, counted forward as
  // the comments are read ("extern "C" {" counts for nothing).
  size_t at = 0;
  int depth = 0;
  // The room the file's comments are read in, one after the other, and
  // the lists of the facts of their declarations: views into the one being
  // read, which hold only while its entry is made.
  DoxygenBuffers buffers;
  DoxygenDecl decl;
};

// Advances `g`'s brace depth to `to`, past comments and literals.
void count_braces(std::string_view t, size_t to, GroupState* g) {
  size_t i = g->at;
  int depth = g->depth;
  while (i < to) {
    char c = t[i];
    if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
      size_t end = t.find("*/", i + 2);
      i = end == std::string_view::npos ? t.size() : end + 2;
      continue;
    }
    if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
      size_t end = t.find('\n', i);
      i = end == std::string_view::npos ? t.size() : end;
      continue;
    }
    if (c == '"' || c == '\'') {
      size_t k = i + 1;
      while (k < t.size() && t[k] != c && t[k] != '\n') k += t[k] == '\\' ? 2 : 1;
      i = k + 1;
      continue;
    }
    if (c == '{') {
      size_t k = i;
      while (k > 0 && (t[k - 1] == ' ' || t[k - 1] == '\t')) --k;
      if (!(k >= 3 && t.substr(k - 3, 3) == "\"C\"")) ++depth;
    } else if (c == '}' && depth > 0) {
      --depth;
    }
    ++i;
  }
  g->at = std::max(i, to);
  g->depth = depth;
}

// Whether `offset` lies inside one of the file's documentation comments.
const FoundComment* comment_at(const CFile& file, size_t offset) {
  auto it = std::upper_bound(file.comments.begin(), file.comments.end(), offset,
                             [](size_t at, const FoundComment& c) { return at < c.begin; });
  if (it == file.comments.begin()) return nullptr;
  --it;
  return offset < it->end ? &*it : nullptr;
}

bool ident_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The declaration of `name` anywhere in the file, for a comment that names
// what it documents ("\fn", "\struct"...): read from the start of the line
// of each use of the name outside comments, and of the line before.
CDecl find_declaration(const CFile& file, std::string_view name) {
  std::string_view t = file.text;
  for (size_t at = t.find(name); !name.empty() && at != std::string_view::npos;
       at = t.find(name, at + 1)) {
    if ((at > 0 && ident_byte(t[at - 1])) ||
        (at + name.size() < t.size() && ident_byte(t[at + name.size()])))
      continue;
    if (comment_at(file, at)) continue;
    size_t line = t.rfind('\n', at);
    line = line == std::string_view::npos ? 0 : line + 1;
    size_t before = line == 0 ? 0 : t.rfind('\n', line - 1);
    before = before == std::string_view::npos || line == 0 ? 0 : before + 1;
    for (size_t from : {line, before}) {
      if (const FoundComment* c = comment_at(file, from)) from = c->end;
      CDecl d = read_declaration(t, from, file.comments);
      if (d.kind != CDecl::Kind::kNone && (d.name == name || d.tag_name == name) && d.end > at) return d;
    }
  }
  return {};
}

bool names_an_item(std::string_view structural) {
  return structural == "fn" || structural == "struct" || structural == "union" ||
         structural == "enum" || structural == "def" || structural == "var" ||
         structural == "typedef";
}

// The open groups an item takes the tags of, at the most.
constexpr size_t kMostNestedGroups = 32;

void add_tag(std::vector<std::string>* tags, const std::string& tag) {
  if (!tag.empty() && std::find(tags->begin(), tags->end(), tag) == tags->end()) tags->push_back(tag);
}

class DoxygenReader : public CommentReader {
 public:
  bool claims(const CFile& file, size_t i) const override {
    return doxygen_claims(file.comments[i].text);
  }

  std::unique_ptr<CReadState> begin_file(const CFile&) const override {
    return std::make_unique<GroupState>();
  }

  size_t read(const CFile& file, size_t i, CFileOut* out) const override {
    std::optional<GroupState> none;  // made only when the file keeps no state
    GroupState& groups = out->state ? static_cast<GroupState&>(*out->state) : none.emplace();
    const FoundComment& c = file.comments[i];
    SourcePos pos{file.path, c.line};  // moves to the entry, if one is made
    DoxygenComment parsed = doxygen_parse(c.text, pos, &groups.buffers);
    for (DocWarning& w : parsed.warnings) out->warn(std::move(w));
    parsed.warnings.clear();

    // The tags of what the comment documents: the open groups, then the
    // groups it names itself. Of groups nested deeper than any header
    // nests them, the innermost ones count, so that a file of thousands of
    // nested groups costs no square.
    std::vector<std::string> tags;
    const size_t outer = groups.open.size() > kMostNestedGroups ? groups.open.size() - kMostNestedGroups : 0;
    // Room for the groups and the two tags an entry may put first.
    tags.reserve(groups.open.size() - outer + parsed.groups.size() + 2);
    for (size_t g = outer; g < groups.open.size(); ++g) add_tag(&tags, groups.open[g]);
    std::string own;
    for (const DoxygenGroup& g : parsed.groups) {
      if (g.kind == DoxygenGroup::Kind::kDefine || g.kind == DoxygenGroup::Kind::kAddTo) {
        if (own.empty()) own = g.name;
      } else if (g.kind == DoxygenGroup::Kind::kIn) {
        add_tag(&tags, g.name);
      }
    }
    std::string first_in;
    for (const DoxygenGroup& g : parsed.groups)
      if (g.kind == DoxygenGroup::Kind::kIn) {
        first_in = g.name;
        break;
      }
    size_t next = i + 1;
    if (c.trailing && c.begin >= groups.at) count_braces(file.text, c.begin, &groups);
    // A trailing comment in a body that no comment before it documents is
    // a member's, whose item no entry shows.
    // The entry takes the comment's texts; what the groups need of them is
    // read first.
    const bool has_text = parsed.has_text();
    if (!(c.trailing && groups.depth > 0)) next = read_entry(file, i, std::move(pos), parsed, own, std::move(tags), &groups, out);
    if (!own.empty() || (!first_in.empty() && !has_text)) {
      groups.last = own.empty() ? first_in : own;
    } else if (has_text || !parsed.member_group.empty()) {
      groups.last.clear();
    }
    for (const DoxygenGroup& g : parsed.groups) {
      if (g.kind == DoxygenGroup::Kind::kOpen) {
        groups.open.push_back(!parsed.member_group.empty() ? std::string() : groups.last);
      } else if (g.kind == DoxygenGroup::Kind::kClose && !groups.open.empty()) {
        groups.open.pop_back();
      }
    }
    return next;
  }

 private:
  // Reads the entry of comment `i`, if it makes one; returns the index of
  // the next comment to read.
  size_t read_entry(const CFile& file, size_t i, SourcePos&& pos, DoxygenComment& parsed,
                    const std::string& own, std::vector<std::string> tags, GroupState* groups,
                    CFileOut* out) const {
    const FoundComment& c = file.comments[i];
    size_t next = i + 1;
    bool text_only = !parsed.member_group.empty() || !own.empty() ||
                     (!parsed.structural.empty() && !names_an_item(parsed.structural));
    // Where the declaration comes from, so that it is made in place.
    enum class From { kNone, kBefore, kNamed, kAfter } from = From::kNone;
    if (text_only) {
      // A group's text, a file's, a page's, the head of a run of members:
      // no declaration.
      std::string title;
      for (const DoxygenGroup& g : parsed.groups)
        if (g.name == own && !g.title.empty()) title = g.title;
      if (!parsed.has_text() && parsed.member_group.empty() && title.empty()) return next;
    } else if (!parsed.has_text()) {
      return next;  // only grouping commands, or nothing
    } else {
      from = c.trailing ? From::kBefore : names_an_item(parsed.structural) ? From::kNamed : From::kAfter;
    }
    CDecl d = from == From::kBefore  ? read_declaration_before(file.text, i, file.comments)
              : from == From::kNamed ? find_declaration(file, parsed.structural_name)
              : from == From::kAfter ? read_declaration(file.text, c.end, file.comments)
                                     : CDecl{};
    if (from == From::kBefore && d.kind == CDecl::Kind::kNone) return next;
    if (from == From::kAfter)
      while (next < file.comments.size() && file.comments[next].begin < d.end) ++next;
    std::vector<DocWarning> warnings;
    doxygen_decl(file, d, &groups->decl);
    auto entry = std::make_shared<DocEntry>();
    doxygen_entry(std::move(parsed), groups->decl, std::move(pos), &warnings, &groups->buffers, entry.get());
    for (DocWarning& w : warnings) out->warn(std::move(w));
    if (text_only) {
      entry->kind = "doc";
      entry->name.clear();
      if (!parsed.member_group.empty()) entry->title = parsed.member_group;
      if (parsed.structural == "file") tags.insert(tags.begin(), "module");
      if (parsed.structural == "mainpage") tags.insert(tags.begin(), "mainpage");
      add_tag(&tags, own);
    } else if (std::string_view tag = kind_tag_of(entry->kind); !tag.empty()) {
      tags.insert(tags.begin(), std::string(tag));
    }
    entry->tags = std::move(tags);
    if (entry->name.empty() && entry->kind != "doc") return next;
    out->entry(std::move(entry));
    return next;
  }
};

const DoxygenReader reader;

}  // namespace

const CommentReader& doxygen_reader = reader;
