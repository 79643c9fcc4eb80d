// search_index: writing the search data script from the object index.
#include "search_index.h"

#include <unordered_map>
#include <vector>

namespace {

constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// The 36 digits; the subtraction drops the string's terminating NUL.
constexpr size_t kMaxKinds = sizeof kDigits - 1;

}  // namespace

// Bytes from 0x80 up are copied as they are, apart from the two separators below, so UTF-8 text
// stays UTF-8.
void append_js_string(std::string* out, std::string_view text) {
  out->push_back('"');
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out->push_back('\\');
      out->push_back(char(c));
    } else if (c < 0x20 || c == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out->append("\\u00");
      out->push_back(kHex[c >> 4]);
      out->push_back(kHex[c & 15]);
    } else if (c == 0xe2 && i + 2 < text.size() && text[i + 1] == '\x80' &&
               (text[i + 2] == '\xa8' || text[i + 2] == '\xa9')) {
      // The line and paragraph separators end a line in older engines.
      out->append(text[i + 2] == '\xa8' ? "\\u2028" : "\\u2029");
      // Passes the last two bytes of the separator; the loop's own step passes the first.
      i += 2;
    } else {
      out->push_back(char(c));
    }
  }
  out->push_back('"');
}

std::string search_index_script(const ModernIndex& index) {
  const std::vector<ObjectRef>& objects = index.objects();
  std::vector<std::string> kinds;
  std::unordered_map<std::string, size_t> kind_number;
  // A kind past the digits gets '?', which names no kind.
  auto kind_char = [&](const std::string& kind) {
    // A new kind's number is the size of kinds before the push, hence its position in k.
    auto [at, added] = kind_number.try_emplace(kind, kinds.size());
    if (added) kinds.push_back(kind);
    return at->second < kMaxKinds ? kDigits[at->second] : '?';
  };

  std::string pages;
  for (size_t first = 0; first < objects.size();) {
    size_t end = first;
    // Only neighbours are grouped: objects of one file and module that stand apart in the index
    // give several page entries.
    while (end < objects.size() && objects[end].file == objects[first].file &&
           objects[end].module == objects[first].module)
      ++end;
    const ObjectRef& head = objects[first];
    if (!pages.empty()) pages += ",\n";
    pages += '[';
    append_js_string(&pages, url_path(head.file));
    pages += ',';
    append_js_string(&pages, head.module ? head.module->name : "");
    pages += ',';
    append_js_string(&pages, head.library ? head.library->name : "");
    pages += ",\"";
    // Digits and '?' need no escaping, so they go between the quotes directly.
    for (size_t i = first; i < end; ++i) pages += kind_char(objects[i].kind);
    pages += "\",[";
    std::string anchors;
    for (size_t i = first; i < end; ++i) {
      if (i > first) pages += ',';
      append_js_string(&pages, objects[i].name);
      if (objects[i].anchor == objects[i].name) continue;
      anchors += anchors.empty() ? "{" : ",";
      // The key counts from the page's first object: with first = 10, object 12 gets "2", its
      // position in the names array.
      anchors += '"' + std::to_string(i - first) + "\":";
      append_js_string(&anchors, objects[i].anchor);
    }
    pages += ']';
    // The sixth element is left out when every anchor equals its name.
    if (!anchors.empty()) pages += "," + anchors + "}";
    pages += ']';
    first = end;
  }

  // Put together last, because kinds is filled only while the pages are built.
  std::string out = "window.kivraSearchIndex={k:[";
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (i) out += ',';
    append_js_string(&out, kinds[i]);
  }
  out += "],p:[\n";
  out += pages;
  out += "]};\n";
  return out;
}
