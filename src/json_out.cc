// json_out: objects and page texts as JSON. Texts from the sources may hold
// any bytes; what is not UTF-8 is written as U+FFFD, so that the document is
// always valid JSON.
#include "json_out.h"

#include "utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

class Json {
 public:
  std::string text;

  // Writes into `out` as the text grows, at the points where spill is
  // called, when `out` is set; held whole otherwise.
  explicit Json(std::FILE* out = nullptr) : out_(out) {}
  // Held whole up to `cap` bytes: past it, spill says to give up. Room
  // for `room` bytes is taken at once: the pages it is not touching cost
  // nothing, and the text is not copied as it grows to that size.
  static Json capped(size_t cap, size_t room) {
    Json j;
    j.cap_ = cap;
    j.text.reserve(std::min(room, kMostRoom) + kSpillBytes);
    return j;
  }
  // Writes `piece`, a part of the document made apart, as the text so far.
  void put(std::string piece) {
    text = std::move(piece);
    hand_on();
    first_ = false;
  }
  // False once a capped text has passed its cap.
  bool spill() {
    if (out_ && text.size() >= kSpillBytes) hand_on();
    return text.size() <= cap_;
  }
  // The text goes on after a value written elsewhere.
  void after_value() { first_ = false; }
  // Writes the rest; false when a write failed, with errno set by it.
  bool finish() {
    hand_on();
    if (failed_) errno = error_;
    return !failed_;
  }

  void string(std::string_view s) {
    text += '"';
    while (!s.empty()) {
      // Printable ASCII other than the two escaped characters goes out as a
      // run at once: nearly every byte of a documentation text is one.
      if (size_t run = plain_run(s)) {
        text.append(s.data(), run);
        s.remove_prefix(run);
        if (s.empty()) break;
      }
      unsigned char c = static_cast<unsigned char>(s.front());
      if (c == '"' || c == '\\') {
        text += '\\';
        text += char(c);
      } else if (c == '\n') {
        text += "\\n";
      } else if (c == '\t') {
        text += "\\t";
      } else if (c < 0x20 || c == 0x7F) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        text += buf;
      } else if (size_t n = utf8_sequence(s)) {
        text.append(s.substr(0, n));
        s.remove_prefix(n - 1);
      } else {
        text += "\\ufffd";
      }
      s.remove_prefix(1);
    }
    text += '"';
  }

  // `k` is one of the document's own names, which need no escape.
  void key(std::string_view k) {
    comma();
    text += '"';
    text += k;
    text += "\":";
    first_ = true;
  }
  void field(std::string_view k, std::string_view v) {
    key(k);
    string(v);
    first_ = false;
  }
  void field(std::string_view k, unsigned v) {
    key(k);
    text += std::to_string(v);
    first_ = false;
  }
  void field(std::string_view k, bool v) {
    key(k);
    text += v ? "true" : "false";
    first_ = false;
  }
  void open(char bracket) {
    comma();
    text += bracket;
    first_ = true;
  }
  void close(char bracket) {
    text += bracket;
    first_ = false;
  }
  // A string as an element of an array.
  void element(std::string_view v) {
    comma();
    string(v);
    first_ = false;
  }

 private:
  void comma() {
    if (!first_) text += ',';
    first_ = false;
  }
  static bool plain(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }

  // How many bytes at the start of `s` are plain. With SSE2, sixteen at a
  // time: a control byte or one from 0x80 up (below 0x20 as a signed byte),
  // DEL, a quote or a backslash ends the run.
  static size_t plain_run(std::string_view s) {
    const char* const begin = s.data();
    const char* p = begin;
    const char* const end = p + s.size();
#ifdef __SSE2__
    const __m128i space = _mm_set1_epi8(0x20), del = _mm_set1_epi8(0x7F), quote = _mm_set1_epi8('"'),
                  backslash = _mm_set1_epi8('\\');
    for (; end - p >= 16; p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, del)),
                                         _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
      if (unsigned bits = unsigned(_mm_movemask_epi8(stops))) return size_t(p - begin) + size_t(__builtin_ctz(bits));
    }
#endif
    while (p != end && plain(static_cast<unsigned char>(*p))) ++p;
    return size_t(p - begin);
  }

  void hand_on() {
    if (!out_) return;
    if (!failed_ && std::fwrite(text.data(), 1, text.size(), out_) != text.size()) {
      failed_ = true;
      error_ = errno;
    }
    text.clear();
  }

  static constexpr size_t kSpillBytes = size_t(64) << 10;
  // The most room taken at once, whatever the cap.
  static constexpr size_t kMostRoom = size_t(64) << 20;
  size_t cap_ = size_t(-1);
  bool first_ = true;
  std::FILE* out_;
  bool failed_ = false;
  int error_ = 0;
};

void spans_text(std::string* out, const DocSpans& spans) {
  for (const DocSpan& s : spans) *out += s.text;
}

// The text of a rendered form, plain: blocks apart by a blank line, list
// items on lines of their own.
std::string plain_text(const DocText& text) {
  std::string out;
  for (const DocBlock& b : text) {
    if (!out.empty()) out += "\n\n";
    switch (b.kind) {
      case DocBlock::Kind::kParagraph: spans_text(&out, b.spans); break;
      case DocBlock::Kind::kBulletList:
      case DocBlock::Kind::kNumberedList:
        for (size_t i = 0; i < b.items.size(); ++i) {
          if (i) out += '\n';
          out += b.kind == DocBlock::Kind::kBulletList ? "- " : std::to_string(i + 1) + ". ";
          spans_text(&out, b.items[i]);
        }
        break;
      case DocBlock::Kind::kCode: out += b.code; break;
    }
  }
  return out;
}

void fields(Json* j, std::string_view name, const std::vector<DocField>& list) {
  j->key(name);
  j->open('[');
  for (const DocField& f : list) {
    j->open('{');
    j->field("name", f.name);
    if (!f.direction.empty()) j->field("direction", f.direction);
    j->field("text", plain_text(f.text));
    j->field("line", f.line);
    j->close('}');
  }
  j->close(']');
}

// The texts as written of the entries of `node`, a blank line apart.
std::string written_text(const DocNode& node) {
  std::string text;
  for (const auto& entry : node.entries) {
    for (const DocPart& part : entry->parts) {
      if (part.kind == DocPart::Kind::kMember) continue;
      if (!text.empty()) text += "\n\n";
      text += part.text;
    }
    if (entry->parts.empty()) {
      std::string rendered = plain_text(entry->description);
      if (!rendered.empty()) {
        if (!text.empty()) text += "\n\n";
        text += rendered;
      }
    }
  }
  return text;
}

void object(Json* j, const DocNode& lib, const DocNode& mod, const DocNode& obj) {
  const DocEntry& first = *obj.entries.front();
  j->open('{');
  j->field("kind", first.kind);
  j->field("name", obj.name);
  if (!first.title.empty()) j->field("title", first.title);
  j->field("declaration", first.decl);
  j->field("library", lib.name);
  j->field("module", mod.name);
  j->field("file", first.pos.file);
  j->field("line", first.pos.line);
  j->field("form", first.form);
  j->key("tags");
  j->open('[');
  for (const std::string& tag : obj.tags.names()) j->element(tag);
  j->close(']');
  j->field("summary", first.summary_line);
  if (!first.summary.empty()) {
    std::string summary;
    spans_text(&summary, first.summary);
    j->field("summary_text", summary);
  }
  j->field("text", written_text(obj));
  j->key("members");
  j->open('[');
  for (const auto& entry : obj.entries) {
    for (const DocPart& part : entry->parts) {
      if (part.kind != DocPart::Kind::kMember) continue;
      j->open('{');
      j->field("declaration", part.member);
      j->field("text", part.text);
      j->field("line", part.line);
      j->close('}');
    }
    for (const DocField& f : entry->members) {
      j->open('{');
      j->field("name", f.name);
      j->field("text", plain_text(f.text));
      j->field("line", f.line);
      j->close('}');
    }
  }
  j->close(']');
  fields(j, "params", first.params);
  j->key("sections");
  j->open('[');
  for (const DocSection& s : first.sections) {
    j->open('{');
    j->field("title", s.title);
    j->field("text", plain_text(s.text));
    j->close('}');
  }
  j->close(']');
  j->close('}');
}

// The objects of `model` in the document's order, with their library and
// module.
struct Placed {
  const DocNode* lib;
  const DocNode* mod;
  const DocNode* obj;
};

// Visits the objects in that order while `visit` returns true.
template <typename Visit>
void for_each_object(const RunModel& model, Visit&& visit) {
  for (const auto& lib : model.root.children)
    for (const auto& mod : lib->children)
      for (const auto& obj : mod->children)
        if (!obj->entries.empty() && !visit(Placed{lib.get(), mod.get(), obj.get()})) return;
}

// Objects `from` to `to` (by their places in the document's order) into
// `j`, the first of them after an earlier one unless `from` is 0; false
// when `j` passed its cap on the way.
bool objects_into(Json& j, const RunModel& model, size_t from, size_t to) {
  if (from > 0) j.after_value();
  size_t at = 0;
  bool within = true;
  for_each_object(model, [&](const Placed& p) {
    if (at >= to) return false;
    if (at++ < from) return true;
    object(&j, *p.lib, *p.mod, *p.obj);
    within = j.spill();
    return within;
  });
  return within;
}

// What follows the objects: the pages' texts and the tags, up to the
// warnings; false when `j` passed its cap on the way.
bool pages_into(Json& j, const RunModel& model) {
  j.close(']');
  j.key("pages");
  j.open('{');
  j.field("main", written_text(model.root));
  j.key("libraries");
  j.open('[');
  for (const auto& lib : model.root.children) {
    if (lib->name.empty()) continue;
    j.open('{');
    j.field("name", lib->name);
    j.field("text", written_text(*lib));
    j.close('}');
  }
  j.close(']');
  j.key("modules");
  j.open('[');
  for (const auto& lib : model.root.children) {
    for (const auto& mod : lib->children) {
      if (!has_named_children(*mod)) continue;
      j.open('{');
      j.field("library", lib->name);
      j.field("name", mod->name);
      j.field("text", written_text(*mod));
      j.close('}');
      if (!j.spill()) return false;
    }
  }
  j.close(']');
  j.close('}');
  j.key("tags");
  j.open('[');
  for (const std::string& tag : model.all_tags.names()) j.element(tag);
  j.close(']');
  return j.spill();
}

// The start of the document, up to its first object.
void start_into(Json& j) {
  j.open('{');
  j.field("generator", std::string_view("kivra"));
  j.key("objects");
  j.open('[');
}

// The document of `model` up to its warnings, into `j`; false when `j`
// passed its cap on the way.
bool body_into(Json& j, const RunModel& model) {
  start_into(j);
  return objects_into(j, model, 0, size_t(-1)) && pages_into(j, model);
}

// The rest of the document after body_into: `warnings`, if any, and the
// end.
void tail_into(Json& j, const std::vector<ReportedWarning>* warnings) {
  if (warnings) {
    j.key("warnings");
    j.open('[');
    for (const ReportedWarning& r : *warnings) {
      j.open('{');
      // A warning of the run has no place in the sources.
      if (!r.warning.pos.file.empty()) {
        j.field("file", r.warning.pos.file);
        j.field("line", r.warning.pos.line);
      }
      j.field("class", r.warning.cls);
      j.field("text", r.warning.text);
      j.field("known", r.known);
      j.close('}');
      j.spill();
    }
    j.close(']');
  }
  j.close('}');
  j.text += '\n';
}

}  // namespace

std::string model_json(const RunModel& model, const std::vector<ReportedWarning>* warnings) {
  Json j;
  body_into(j, model);
  tail_into(j, warnings);
  return std::move(j.text);
}

std::optional<std::string> model_json_body(const RunModel& model, size_t cap) {
  Json j = Json::capped(cap, cap);
  if (!body_into(j, model)) return std::nullopt;
  return std::move(j.text);
}

std::optional<std::string> model_json_body_piece(const RunModel& model, size_t piece,
                                                 size_t pieces, size_t cap) {
  if (pieces <= 1) return model_json_body(model, cap);
  // The objects go in pieces of about one count; the last piece holds the
  // pages' texts.
  size_t count = 0;
  for_each_object(model, [&](const Placed&) {
    ++count;
    return true;
  });
  const size_t parts = pieces - 1;
  Json j = Json::capped(cap, cap / pieces);
  if (piece == 0) start_into(j);
  const bool within = piece < parts
                          ? objects_into(j, model, count * piece / parts, count * (piece + 1) / parts)
                          : pages_into(j, model);
  if (!within) return std::nullopt;
  return std::move(j.text);
}

std::optional<RunError> write_json(const RunModel& model, const std::string& path,
                                   const std::vector<ReportedWarning>* warnings,
                                   std::vector<std::string>* body) {
  const bool to_stdout = path == "-";
  std::FILE* out = stdout;
  if (!to_stdout) {
    // The file of an earlier run is written over in place and cut to the
    // new length at the end, not truncated first: a truncation frees the
    // file's blocks and the writes allocate them again, which took longer
    // than the writes.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return RunError{"kivra: " + path + ": " + std::strerror(errno) + "\n", 1};
    out = fdopen(fd, "wb");
    if (!out) {
      const int error = errno;
      ::close(fd);
      return RunError{"kivra: " + path + ": " + std::strerror(error) + "\n", 1};
    }
  }
  // The document goes to the file as it is made, not held whole.
  Json j(out);
  if (body) {
    for (std::string& piece : *body) j.put(std::move(piece));
  } else {
    body_into(j, model);
  }
  tail_into(j, warnings);
  int error = j.finish() ? 0 : errno;
  if (std::fflush(out) != 0 && error == 0) error = errno;
  if (!to_stdout) {
    // A regular file holds what was written and nothing of the earlier one.
    struct stat st;
    const off_t end = ftello(out);
    if (fstat(fileno(out), &st) == 0 && S_ISREG(st.st_mode) && end >= 0 &&
        ftruncate(fileno(out), end) != 0 && error == 0)
      error = errno;
    if (std::fclose(out) != 0 && error == 0) error = errno;
  }
  if (error != 0) return RunError{"kivra: writing " + path + ": " + std::strerror(error) + "\n", 1};
  return std::nullopt;
}
