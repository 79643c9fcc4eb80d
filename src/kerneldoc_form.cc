// kerneldoc_form: kernel-doc comments read with the declarations after them.
#include "kerneldoc_form.h"

#include <cctype>
#include <string_view>
#include <unordered_set>

#include "c_declaration.h"
#include "kerneldoc.h"
#include "vocabulary.h"

namespace {

// The tag of an entry's kind on the pages.
// The names of the parameters of "TP_PROTO(int a, struct b *b)": the last
// word of each, at the list's own depth.
std::vector<std::string> proto_names(std::string_view text) {
  std::vector<std::string> names;
  size_t open = text.find('(');
  if (open == std::string_view::npos) return names;
  int depth = 0;
  size_t from = open + 1;
  auto last_word = [&](size_t b, size_t e) {
    // Past a function pointer's parameter group, its name is in the first.
    std::string_view part = text.substr(b, e - b);
    size_t star = part.find("(*");
    if (star != std::string_view::npos) part = part.substr(star + 2);
    size_t end = part.size();
    while (end > 0 && !(std::isalnum(static_cast<unsigned char>(part[end - 1])) || part[end - 1] == '_')) {
      if (part[end - 1] == ']') end = part.rfind('[', end - 1) == std::string_view::npos ? 0 : part.rfind('[', end - 1);
      else --end;
    }
    size_t start = end;
    while (start > 0 && (std::isalnum(static_cast<unsigned char>(part[start - 1])) || part[start - 1] == '_')) --start;
    if (start < end && part.substr(start, end - start) != "void") names.emplace_back(part.substr(start, end - start));
  };
  for (size_t i = from; i < text.size(); ++i) {
    char c = text[i];
    if (c == '(' || c == '[') {
      ++depth;
    } else if (c == ')' || c == ']') {
      if (depth-- == 0) {
        last_word(from, i);
        break;
      }
    } else if (c == ',' && depth == 0) {
      last_word(from, i);
      from = i + 1;
    }
  }
  return names;
}

// A tracepoint, "TRACE_EVENT(name, TP_PROTO(...), ...)" or
// "DEFINE_EVENT(class, name, TP_PROTO(...), ...)", declares the function
// trace_name with the parameters of its TP_PROTO. Whether `d` is one; `kd`
// is the function then.
bool tracepoint(const CDecl& d, KdDecl* kd) {
  if (d.kind != CDecl::Kind::kFunction || !d.return_type.empty()) return false;
  size_t name_at;
  if (d.name == "TRACE_EVENT" || d.name == "TRACE_EVENT_CONDITION" || d.name == "TRACE_EVENT_FN" ||
      d.name == "DEFINE_SINGLE_EVENT")
    name_at = 0;
  else if (d.name == "DEFINE_EVENT" || d.name == "DEFINE_EVENT_CONDITION" || d.name == "DEFINE_EVENT_FN")
    name_at = 1;
  else
    return false;
  if (d.params.size() <= name_at + 1) return false;
  const CField* proto = nullptr;
  for (size_t i = name_at + 1; i < d.params.size() && !proto; ++i)
    if (d.params[i].text.starts_with("TP_PROTO")) proto = &d.params[i];
  if (!proto) return false;
  kd->kind = "function";
  kd->name = "trace_" + d.params[name_at].text;
  kd->params = proto_names(proto->text);
  return true;
}

// A system call, "SYSCALL_DEFINE2(name, type, arg, type, arg) {...}",
// defines the function sys_name (compat_sys_name for
// COMPAT_SYSCALL_DEFINEn) with the parameters arg..., returning long.
// Whether `d` is one; `kd` is the function then.
bool syscall(const CDecl& d, KdDecl* kd) {
  if (d.kind != CDecl::Kind::kFunction || !d.return_type.empty() || d.params.empty()) return false;
  std::string_view macro = d.name;
  std::string prefix = "sys_";
  if (macro.starts_with("COMPAT_")) {
    macro.remove_prefix(7);
    prefix = "compat_sys_";
  }
  constexpr std::string_view kDefine = "SYSCALL_DEFINE";
  if (!macro.starts_with(kDefine) || macro.size() != kDefine.size() + 1 ||
      !std::isdigit(static_cast<unsigned char>(macro.back())))
    return false;
  kd->kind = "function";
  kd->name = prefix + d.params[0].text;
  for (size_t i = 2; i < d.params.size(); i += 2) kd->params.push_back(d.params[i].text);
  kd->return_type = "long";
  return true;
}

// The declaration as the check and the entry take it; the text of `d`
// moves into it.
KdDecl kd_decl(const CFile& file, CDecl& d, const KernelDocComment& doc) {
  KdDecl kd;
  kd.kind = cdecl_kind_name(d.kind);
  if (kd.kind.empty()) return kd;
  if (tracepoint(d, &kd) || syscall(d, &kd)) {
    kd.text = std::move(d.text);
    kd.line = d.head_line ? d.head_line : file.line_at(d.end > 0 ? d.end - 1 : 0);
    kd.open_line = d.open_line;
    return kd;
  }
  // "typedef struct foo {...} foo_t;" is the struct foo to a comment that
  // names a struct, and the typedef foo_t to one that names a typedef.
  kd.name = d.name;
  if (d.is_typedef && doc.kind != "typedef" && !d.tag_name.empty()) kd.name = d.tag_name;
  if (d.is_typedef && doc.kind == "typedef") kd.kind = "typedef";
  for (const CField& p : d.params) {
    if (p.name == "...") kd.variadic = true;
    if (!p.name.empty()) kd.params.push_back(p.name);
  }
  // A member declared in both branches of an #if is one member.
  std::unordered_set<std::string_view> seen;
  for (const CField& m : d.members)
    if (!m.hidden && !m.name.empty() && seen.insert(m.name).second) kd.members.push_back(m.name);
  kd.return_type = d.return_type;
  kd.text = std::move(d.text);
  kd.open_line = d.open_line;
  kd.line = d.head_line ? d.head_line : file.line_at(d.end > 0 ? d.end - 1 : 0);
  return kd;
}

class KernelDocReader : public CommentReader {
 public:
  bool claims(const CFile& file, size_t i) const override {
    const FoundComment& c = file.comments[i];
    return c.style == FoundComment::Style::kBlock && !c.trailing && file.in_first_column(i) &&
           kerneldoc_claims(c.text);
  }

  size_t read(const CFile& file, size_t i, CFileOut* out) const override {
    const FoundComment& c = file.comments[i];
    KernelDocComment doc = parse_kerneldoc(c.text, c.line);
    if (doc.kind == "doc") {
      auto entry = std::make_shared<DocEntry>(kerneldoc_entry(std::move(doc), {}, {file.path, c.line}));
      // A DOC: section is a text of its module's page, with its title.
      entry->name.clear();
      entry->tags = {"module"};
      out->entry(std::move(entry));
      return i + 1;
    }
    CDecl d = read_declaration(file.text, c.end, file.comments);
    // The member comments inside the body document its members.
    size_t next = i + 1;
    if (d.kind != CDecl::Kind::kNone) {
      for (const CField& m : d.members)
        for (size_t k : m.comments) {
          const FoundComment& mc = file.comments[k];
          if (auto field = parse_kerneldoc_member(mc.text, mc.line)) doc.fields.push_back(std::move(*field));
        }
      while (next < file.comments.size() && file.comments[next].begin < d.end) ++next;
    }
    KdDecl kd = kd_decl(file, d, doc);
    // A tracepoint's comment names its event or the function trace_event.
    if (kd.name.size() == 6 + doc.name.size() && kd.name.starts_with("trace_") &&
        kd.name.ends_with(doc.name) && d.name != kd.name)
      doc.name = kd.name;
    for (DocWarning& w : kerneldoc_check(doc, kd, file.path, {true})) out->warn(std::move(w));
    auto entry = std::make_shared<DocEntry>(kerneldoc_entry(std::move(doc), std::move(kd), {file.path, c.line}));
    // An entry of no kind tag of its own is a type's.
    std::string_view tag = kind_tag_of(entry->kind);
    entry->tags = {std::string(tag.empty() ? "type" : tag)};
    out->entry(std::move(entry));
    return next;
  }

  void unclaimed(const CFile& file, size_t i, CFileOut* out) const override {
    const FoundComment& c = file.comments[i];
    if (c.style != FoundComment::Style::kBlock || c.trailing || !file.in_first_column(i)) return;
    if (auto w = kerneldoc_shape_warning(c.text, file.path, c.line)) out->warn(std::move(*w));
  }
};

const KernelDocReader reader;

}  // namespace

const CommentReader& kerneldoc_reader = reader;
