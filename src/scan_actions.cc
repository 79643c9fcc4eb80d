// scan_actions: member entries, tagged comments, commits and the matched
// text that declarations are made of.
#include "scan_actions.h"

#include <memory>
#include <string>

#include "comment_reader.h"
#include "declaration.h"
#include "vocabulary.h"

namespace {

bool is_tag_char(unsigned char c) { return is_ident_char(c) || c == ','; }

// Records that `name` joins the run's tag list, unless this file has put
// it there already.
void record_run_tag(ScanContext& ctx, std::string_view name) {
  if (!ctx.run_tags.add(name)) return;
  ctx.record.push_back({ScanEvent::Kind::kRunTag, std::string(name), nullptr});
}

void note_run_tags(ScanContext& ctx, const std::vector<std::string>& names) {
  for (const std::string& name : names) ctx.run_tags.add(name);
}

// An entry of this file's form, beginning at `line`.
std::shared_ptr<DocEntry> new_entry(ScanContext& ctx, unsigned line) {
  auto entry = std::make_shared<DocEntry>();
  entry->form = "kivra";
  entry->pos = {ctx.path, line};
  return entry;
}


// Files the comment `body` that began at `line` as a new unnamed object
// with the tags of the tag text `tag_names`.
void commit_comment(ScanContext& ctx, const std::string& body, std::string_view tag_names,
                    unsigned line) {
  auto entry = new_entry(ctx, line);
  entry->parts.push_back({DocPart::Kind::kTagged, body, {}, line});
  entry->summary_line = opens_summary_line(entry->parts);
  TagList tags;
  tags.add_text(tag_names);
  entry->tags = tags.names();
  note_run_tags(ctx, entry->tags);
  ctx.record.push_back({ScanEvent::Kind::kComment, {}, std::move(entry)});
}

// The comment of a member entry: the tag word written directly after the
// opener, and the body.
struct MemberComment {
  std::string word;
  std::string body;
};

MemberComment read_member_comment(ScanContext& ctx) {
  MemberComment c;
  read_tag_word(ctx, &c.word);
  c.body = read_doc_comment(ctx);
  return c;
}

// Adds a member entry of the member text `member` with the comment's body;
// a comment whose opener named tags is also filed on its own.
void add_member_entry(ScanContext& ctx, std::string member, const MemberComment& c,
                      unsigned line) {
  ctx.pending.parts.push_back({DocPart::Kind::kMember, c.body, std::move(member), line});
  if (!c.word.empty()) commit_comment(ctx, c.body, c.word, line);
}

}  // namespace

bool opens_summary_line(const std::vector<DocPart>& parts) {
  if (parts.empty() || parts.front().kind == DocPart::Kind::kMember) return false;
  for (char c : parts.front().text)
    if (!is_white(static_cast<unsigned char>(c))) return c == '!';
  return false;
}

void append_decl(ScanContext& ctx, std::string_view match) {
  append_source_bytes(&ctx.pending.decl, match);
}

void append_decl_string(ScanContext& ctx, std::string_view match) {
  ctx.pending.decl.append(match.substr(0, match.find('\0')));
}

void tag_entity(ScanContext& ctx, std::string_view names) {
  for_each_tag_name(names, [&ctx](std::string_view name) {
    ctx.pending.tags.add(name);
    record_run_tag(ctx, name);
  });
}

void doc_comment(ScanContext& ctx, unsigned line) {
  ctx.pending.parts.push_back({DocPart::Kind::kComment, read_doc_comment(ctx), {}, line});
}

void commit_entity(ScanContext& ctx) {
  PendingEntity& p = ctx.pending;
  if (!p.parts.empty()) {
    trim_white(&p.decl);
    normalise_declaration(&p.decl);
    auto entry = new_entry(ctx, p.parts.front().line);
    entry->kind = std::string(kind_of_tags(p.tags.names()));
    entry->name = p.decl;
    entry->decl = std::move(p.decl);
    entry->tags = p.tags.names();
    entry->summary_line = opens_summary_line(p.parts);
    entry->parts = std::move(p.parts);
    note_run_tags(ctx, entry->tags);
    ctx.record.push_back({ScanEvent::Kind::kEntity, {}, std::move(entry)});
  }
  p.decl.clear();
  p.parts.clear();
  p.tags.clear();
}

void commit_as_module_docs(ScanContext& ctx) {
  if (ctx.pending.tags.empty()) tag_entity(ctx, "module");
  commit_entity(ctx);
}

size_t doc_opener_head(std::string_view match) {
  size_t n = 3;
  while (n < match.size() && (match[n] == ' ' || match[n] == '\t' || match[n] == '\n')) ++n;
  return n;
}

size_t tag_opener_head(std::string_view match) {
  size_t n = 3;
  while (n < match.size() && is_tag_char(static_cast<unsigned char>(match[n]))) ++n;
  return n;
}

size_t plain_stretch_end(std::string_view match) {
  size_t keyword = match.find("typedef");
  if (keyword != std::string_view::npos) return keyword;
  return match.back() == '\n' ? match.size() - 1 : match.size();
}

bool is_enum_head(std::string_view match) {
  size_t word = match.find("typedef") + 7;
  while (word < match.size() && is_white(static_cast<unsigned char>(match[word]))) ++word;
  std::string_view rest = match.substr(std::min(word, match.size()));
  return rest.starts_with("enum") &&
         (rest.size() == 4 || !is_ident_char(static_cast<unsigned char>(rest[4])));
}

size_t word_run_end(std::string_view match) {
  size_t keyword = match.find("typedef", 1);
  return keyword == std::string_view::npos ? match.size() : keyword;
}

size_t last_line_start(std::string_view match) {
  size_t newline = match.rfind('\n');
  return newline == 0 || newline == std::string_view::npos ? match.size() : newline;
}

void member_entry_comment_first(ScanContext& ctx, unsigned line) {
  MemberComment c = read_member_comment(ctx);
  std::string member;
  // The braces the text leaves open are the body's.
  ctx.brace_depth += read_member_text(ctx, &member, ctx.enum_body);
  add_member_entry(ctx, std::move(member), c, line);
}

void member_entry_decl_first(ScanContext& ctx, std::string_view match, unsigned line) {
  // Reading the comment moves the scanner past the match: keep the member
  // declaration first.
  std::string member;
  append_source_bytes(&member, match.substr(0, match.find(';')));
  MemberComment c = read_member_comment(ctx);
  add_member_entry(ctx, std::move(member), c, line);
}

void tagged_comment(ScanContext& ctx, std::string_view tags, unsigned line) {
  std::string names(tags);  // the match does not survive reading the body
  std::string body = read_doc_comment(ctx);
  ctx.pending.parts.push_back({DocPart::Kind::kTagged, body, {}, line});
  commit_comment(ctx, body, names, line);
}
