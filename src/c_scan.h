// c_scan: the scanner of the forms read from C comments. It reads a whole
// file, finds its documentation comments, and hands each to the first
// chosen form that claims it.
#pragma once

#include "scanner.h"

/// The scanner of the kernel-doc and Doxygen forms, and of any list of
/// forms: the readers come with the scan context.
extern const ScanRules c_rules;
