// walk: placeholder until the tree walk lands.
#include "walk.h"

void findmod(const char*) {}
void scan_file(const char*) {}
