// driver: banner, shared state, and the phases of the run in their order.
#include "driver.h"

#include <cstdio>
#include <cstring>

#include "globals.h"
#include "pages.h"
#include "product.h"
#include "walk.h"

namespace {

void print_banner() {
  std::string banner;
  banner += "KIVRA ";
  banner += kBannerVersion;
  banner += "\nCopyright (C) 2026 the KIVRA developers\n"
            "Writes cross-linked HTML pages from the documentation comments of a C source tree.\n"
            "usage: kivra [directory]\n"
            "Pages are written into the current directory.\n";
  banner += kHomePageUrl;
  banner += "\n";
  std::puts(banner.c_str());
}

}  // namespace

bool build_root_path(int argc, char** argv, std::string* root) {
  root->assign(1, '.');
  if (argc < 2) return true;
  if (std::strlen(argv[1]) > kMaxArgument) return false;
  *root += "/";
  *root += argv[1];
  return true;
}

int kivra_main(int argc, char** argv) {
  print_banner();
  vector_init(&cur_file);
  vector_init(&modname);
  vector_init(&libname);
  vector_init(&all_tags);
  std::memset(&pending_entity, 0, sizeof pending_entity);

  std::string root;
  if (!build_root_path(argc, argv, &root)) {
    std::fprintf(stderr, "kivra: directory argument too long: at most %zu characters\n",
                 kMaxArgument);
    return 1;
  }

  findmod(root.c_str());

  // From here on the page writers read all_tags as a string.
  uint32_t at = vector_makeroom(&all_tags, 1, all_tags.len, 1);
  vector_bytes(&all_tags)[at] = 0;

  write_tag_pages();
  write_module_pages();
  write_library_pages();
  write_main_page();
  return 0;
}
