// scan_file: running the scanner over one source file.
#include <sys/stat.h>

#include <cstring>

#include "check.h"
#include "globals.h"
#include "model.h"
#include "scanner.h"
#include "text.h"
#include "walk.h"

FILE* open_readable(const char* path) {
  FILE* file = std::fopen(path, "r");
  if (!file) return nullptr;
  // A directory opens like a file here and fails only on the first read;
  // it is no source file, so it counts as unreadable.
  struct stat st;
  if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

void scan_file(const char* path) {
  std::fprintf(stderr, "file: %s\n", path);
  text_clear(&cur_file);
  text_append(&cur_file, path, uint32_t(std::strlen(path)));
  yyin = open_readable(path);
  KV_CHECK("kivra", yyin);
  // The reset attaches the scanner's buffer to the stream just opened.
  scanner_reset();
  yylex();
  commit_entity();
  std::fclose(yyin);
  yyin = nullptr;
}
