// scanner: the generated rules, run over one file with a scan context.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "scan_context.h"

/// What scan_input returns at the end of the input.
inline constexpr int kScanEof = -1;

/// A generated scanner: the rules and the direct reads past a match that
/// the comment reader uses. The program has one; the tests build others
/// from the same rule file (without the rules that only make it faster).
struct ScanRules {
  /// A new scanner state, kept from one file to the next.
  void* (*create)();
  /// Releases a scanner state.
  void (*destroy)(void* state);
  /// Runs the rules with `state` over `ctx.file` from its first byte to its
  /// end, starting afresh.
  void (*scan)(void* state, ScanContext& ctx);
  /// The next byte past the current match (0 to 255), or kScanEof at the
  /// end of the input and on every call after it.
  int (*read_byte)(ScanContext& ctx);
  /// Puts `c` back in front of the input.
  void (*put_back)(ScanContext& ctx, int c);
  /// The bytes already read from the file past the current match; empty
  /// when none are buffered (scan_input then reads on).
  std::string_view (*buffered)(ScanContext& ctx);
  /// Moves past `n` bytes of what `buffered` showed.
  void (*skip)(ScanContext& ctx, size_t n);
};

/// The program's scanner.
extern const ScanRules kivra_rules;

/// A failure that ends the scan of a file: the message, as the run prints
/// it, and the exit status.
struct ScanFailure : std::runtime_error {
  ScanFailure(const std::string& message, int status)
      : std::runtime_error(message), status(status) {}
  int status;
};

inline int scan_input(ScanContext& ctx) { return ctx.rules->read_byte(ctx); }
inline void scan_unput(ScanContext& ctx, int c) { ctx.rules->put_back(ctx, c); }
inline std::string_view scan_buffered(ScanContext& ctx) { return ctx.rules->buffered(ctx); }
inline void scan_skip(ScanContext& ctx, size_t n) { ctx.rules->skip(ctx, n); }
