// comment_forms: the comment forms the program reads, the default first.
// Built with the generated scanners, not into the core library.
#pragma once

#include <span>

#include "comment_form.h"

#include "driver.h"

/// The forms, and the scanner of several.
FormTable comment_forms();
