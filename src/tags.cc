// tags: adding to and searching tag lists.
#include "tags.h"

#include <cstring>

#include "text.h"

int tags_contain(vector* list, const char* name, uint32_t length) {
  if (!name || name[0] == 0 || name[0] == ',' || length == 0) return 1;
  vector pattern;
  vector_init(&pattern);
  text_append_byte(&pattern, ',');
  text_append(&pattern, name, length);
  text_append_byte(&pattern, ',');
  text_append_byte(&pattern, 0);
  // Search the list as a string; the zero byte comes off again after.
  text_append_byte(list, 0);
  bool found = std::strstr(static_cast<const char*>(list->data),
                           static_cast<const char*>(pattern.data)) != nullptr;
  vector_remove(list, list->len - 1, 1, 1);
  vector_free(&pattern);
  return found ? 1 : 0;
}

void tags_add(vector* list, const char* text) {
  const char* p = text;
  while (*p == ',' || *p == ' ' || *p == '\t' || *p == '\n') ++p;
  for (;;) {
    const char* comma = std::strchr(p, ',');
    uint32_t length = uint32_t(comma ? comma - p : std::strlen(p));
    if (!tags_contain(list, p, length)) {
      if (list->len == 0) text_append_byte(list, ',');
      text_append(list, p, length);
      text_append_byte(list, ',');
    }
    if (!comma) return;
    p = comma + 1;
  }
}
