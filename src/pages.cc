// pages: placeholder until the page writers land.
#include "pages.h"

void write_tag_pages() {}
void write_module_pages() {}
void write_library_pages() {}
void write_main_page() {}
