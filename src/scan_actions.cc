// scan_actions: member entries, tagged comments, commits and the matched
// text that declarations are made of.
#include "scan_actions.h"

#include <string>

#include "comment_reader.h"
#include "declaration.h"

namespace {

bool is_ident_char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_tag_char(unsigned char c) { return is_ident_char(c) || c == ','; }

// Records that `name` joins the run's tag list, unless this file has put
// it there already.
void record_run_tag(ScanContext& ctx, std::string_view name) {
  if (!ctx.run_tags.add(name)) return;
  ctx.record.push_back({ScanEvent::Kind::kRunTag, {}, {}, {std::string(name)}});
}

void note_run_tags(ScanContext& ctx, const std::vector<std::string>& names) {
  for (const std::string& name : names) ctx.run_tags.add(name);
}

// Files `text` as a new unnamed object with the tags of the tag text
// `tag_names`.
void commit_comment(ScanContext& ctx, std::string text, std::string_view tag_names) {
  trim_white(&text);
  ScanEvent e{ScanEvent::Kind::kComment, {}, std::move(text), {}};
  TagList tags;
  tags.add_text(tag_names);
  e.tags = tags.names();
  note_run_tags(ctx, e.tags);
  ctx.record.push_back(std::move(e));
}

void start_member_entry(ScanContext& ctx) {
  std::string& docs = ctx.pending.docs;
  if (!docs.empty()) docs += "<p>";
  docs += "member: <b>";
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
  read_doc_comment(ctx, &c.body);
  return c;
}

// Ends a member entry with the comment's body; a comment whose opener
// named tags is also filed on its own.
void finish_member_entry(ScanContext& ctx, const MemberComment& c) {
  ctx.pending.docs += "</b> ";
  ctx.pending.docs += c.body;
  if (!c.word.empty()) commit_comment(ctx, c.body, c.word);
}

}  // namespace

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

void commit_entity(ScanContext& ctx) {
  PendingEntity& p = ctx.pending;
  trim_white(&p.docs);
  if (!p.docs.empty()) {
    trim_white(&p.decl);
    normalise_declaration(&p.decl);
    ScanEvent e{ScanEvent::Kind::kEntity, std::move(p.decl), std::move(p.docs), p.tags.names()};
    note_run_tags(ctx, e.tags);
    ctx.record.push_back(std::move(e));
  }
  p.decl.clear();
  p.docs.clear();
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

void member_entry_comment_first(ScanContext& ctx) {
  MemberComment c = read_member_comment(ctx);
  start_member_entry(ctx);
  // The braces the text leaves open are the body's.
  ctx.brace_depth += read_member_text(ctx, &ctx.pending.docs, ctx.enum_body);
  finish_member_entry(ctx, c);
}

void member_entry_decl_first(ScanContext& ctx, std::string_view match) {
  // Reading the comment moves the scanner past the match: keep the member
  // declaration first.
  std::string decl(match.substr(0, match.find(';')));
  MemberComment c = read_member_comment(ctx);
  start_member_entry(ctx);
  append_source_bytes(&ctx.pending.docs, decl);
  finish_member_entry(ctx, c);
}

void tagged_comment(ScanContext& ctx, std::string_view tags) {
  std::string names(tags);  // the match does not survive reading the body
  std::string body;
  read_doc_comment(ctx, &body);
  if (!ctx.pending.docs.empty()) ctx.pending.docs += "<p>";
  ctx.pending.docs += body;
  commit_comment(ctx, std::move(body), names);
}
