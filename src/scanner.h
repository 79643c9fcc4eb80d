// scanner: the generated source scanner and its working state.
#pragma once

#include <cstdio>

/// The stream of the file being scanned.
extern FILE* yyin;
/// Scans yyin to its end; returns 0.
int yylex();

/// Opening minus closing braces counted in the current file.
extern int brace_depth;
/// brace_depth just before the opening brace of the body being scanned.
extern int decl_depth;

/// Prepares the scan of the file now in yyin from its first byte: start
/// condition INITIAL, both depths 0, nothing of an earlier file buffered,
/// the end of the earlier input forgotten.
void scanner_reset();

/// What scan_input returns at the end of the input.
inline constexpr int kScanEof = -1;
/// The next byte past the current match (0 to 255; a zero byte of the file
/// is 0), or kScanEof at the end of the input (and on every call after it).
/// Drops nothing.
int scan_input();
/// Puts `c` back in front of the input.
void scan_unput(int c);
