// tag_pages: the tag index tags.htm and one page per tag.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "check.h"
#include "globals.h"
#include "pages.h"
#include "tags.h"
#include "text.h"

namespace {

// The tags that the lists leave out, with the bytes a comparison may cover
// (the word and its terminating zero). The first three get no page either.
struct Reserved {
  const char* word;
  uint32_t bytes;
};
constexpr Reserved kReserved[] = {
    {"mainpage", 9}, {"library", 8}, {"module", 7}, {"function", 9},
    {"type", 5},     {"define", 7},  {"macro", 6},  {"global", 7},
};
constexpr int kPageWords = 3;

// True when the item is a non-empty prefix of the word, the whole word
// included: the comparison runs over the shorter of the two.
bool matches(const Reserved& r, const char* item, uint32_t length) {
  uint32_t n = length < r.bytes ? length : r.bytes;
  return std::memcmp(r.word, item, n) == 0;
}

bool begins_top(const char* item, uint32_t length) {
  return length >= 5 && std::memcmp(item, "_top_", 5) == 0;
}

// Without the test of the file name: what the lists and pages would do
// with a tag whose page can be created.
bool has_page_by_name(const char* item, uint32_t length) {
  for (int i = 0; i < kPageWords; ++i)
    if (matches(kReserved[i], item, length)) return false;
  return !begins_top(item, length);
}

// The items of all_tags in list order: the runs of bytes between commas,
// up to the terminating zero byte (or the end of the list).
struct TagWalk {
  const char* at;
  const char* end;

  explicit TagWalk(const vector* list)
      : at(static_cast<const char*>(list->data)), end(at + list->len) {
    while (at != end && *at == ',') ++at;
  }

  bool next(std::string_view* item) {
    while (at != nullptr && at != end && *at != 0) {
      const char* start = at;
      while (at != end && *at != ',' && *at != 0) ++at;
      *item = {start, size_t(at - start)};
      if (at != end && *at == ',') {
        ++at;
      } else {
        at = nullptr;
      }
      if (!item->empty()) return true;
    }
    return false;
  }
};

constexpr std::string_view kFixedEntries[] = {
    "<li><a href=\"function.htm\">function</a> Functions</li>",
    "<li><a href=\"type.htm\">type</a> Data types such as typedefs</li>",
    "<li><a href=\"define.htm\">define</a> Preprocessor defines</li>",
    "<li><a href=\"macro.htm\">macro</a> Preprocessor macros</li>",
    "<li><a href=\"global.htm\">global</a> Global variables</li>",
};
static_assert(kFixedEntries[0].size() == 54);
static_assert(kFixedEntries[1].size() == 64);
static_assert(kFixedEntries[2].size() == 61);
static_assert(kFixedEntries[3].size() == 58);
static_assert(kFixedEntries[4].size() == 57);

void report_unnamed_page(std::string_view tag) {
  std::fputs("kivra: tag '", stderr);
  std::fwrite(tag.data(), 1, tag.size(), stderr);
  std::fputs("' names no page file: it gets no page\n", stderr);
}

// One tag page: its heading, the objects that carry the tag and "_top_"
// with their whole docs, then the list of the other objects that carry it.
void write_tag_page(const vector* tag) {
  const char* name = static_cast<const char*>(tag->data);
  FILE* stream = page_open(nullptr, tag, true);
  KV_CHECK("kivra", stream);
  emit_text("<h1>", stream);
  emit_string(tag, stream);
  emit_text("</h1>", stream);
  for (int pass = 0; pass < 2; ++pass) {
    bool top = pass == 0;
    if (!top) emit_text("<ul>", stream);
    for (docnode* lib = doc_root.kv__treefirst; lib; lib = lib->kv__treenext) {
      for (docnode* mod = lib->kv__treefirst; mod; mod = mod->kv__treenext) {
        for (docnode* obj = mod->kv__treefirst; obj; obj = obj->kv__treenext) {
          if (!tags_contain(&obj->tags, name, tag->len)) continue;
          if (bool(tags_contain(&obj->tags, "_top_", 5)) != top) continue;
          if (top) {
            emit_docs(obj, stream, DocsMode::full);
            emit_text("<br>", stream);
            emit_backref(lib, mod, stream);
            emit_text("<p>\n", stream);
          } else {
            emit_text("<li>\n", stream);
            emit_entry(obj, stream);
            emit_text("<br>", stream);
            emit_backref(lib, mod, stream);
            emit_text("<p></li>\n", stream);
          }
        }
      }
    }
  }
  emit_text("</ul>", stream);
  page_close(stream);
}

}  // namespace

bool tag_names_file(const char* item, uint32_t length) {
  // With ".htm" the name must fit one directory entry of 255 bytes.
  return length <= 255 - 4 && !std::memchr(item, '/', length);
}

bool tag_is_listed(const char* item, uint32_t length) {
  for (const Reserved& r : kReserved)
    if (matches(r, item, length)) return false;
  return !begins_top(item, length) && tag_names_file(item, length);
}

bool tag_has_page(const char* item, uint32_t length) {
  return has_page_by_name(item, length) && tag_names_file(item, length);
}

void emit_tag_list(FILE* stream) {
  emit_text("<h2>tags:</h2><ul>", stream);
  for (std::string_view entry : kFixedEntries) emit_text(entry, stream);
  TagWalk walk(&all_tags);
  std::string_view item;
  while (walk.next(&item)) {
    if (!tag_is_listed(item.data(), uint32_t(item.size()))) continue;
    emit_text("<li><a href=\"", stream);
    emit_text(item, stream);
    emit_text(".htm\">", stream);
    emit_text(item, stream);
    emit_text("</a></li>", stream);
  }
  emit_text("</ul>", stream);
}

void write_tag_pages() {
  vector index_name;
  vector_init(&index_name);
  text_append(&index_name, "tags");
  FILE* stream = page_open(nullptr, &index_name, true);
  KV_CHECK("kivra", stream);
  emit_tag_list(stream);
  page_close(stream);
  vector_free(&index_name);

  TagWalk walk(&all_tags);
  std::string_view item;
  while (walk.next(&item)) {
    uint32_t length = uint32_t(item.size());
    if (!tag_has_page(item.data(), length)) {
      if (has_page_by_name(item.data(), length)) report_unnamed_page(item);
      continue;
    }
    vector tag;
    vector_init(&tag);
    text_append(&tag, item);
    write_tag_page(&tag);
    vector_free(&tag);
  }
}
