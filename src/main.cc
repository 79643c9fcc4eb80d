// kivra: documentation pages for a C source tree.
#include "driver.h"

int main(int argc, char** argv) { return kivra_main(argc, argv); }
