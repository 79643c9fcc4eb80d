// globals: storage of the shared state.
#include "globals.h"

vector cur_file;
vector modname;
vector libname;
vector all_tags;
docnode pending_entity;
