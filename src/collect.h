// collect: the walk, the scan of every module file side by side, and the
// merge of their records into the model, strictly in walk order.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "model.h"
#include "run_error.h"
#include "scanner.h"
#include "thread_pool.h"
#include "warnings.h"

struct CollectOptions {
  /// Worker threads that scan files; with 1, the walk's thread scans
  /// each file as it comes to it, and merges it.
  unsigned jobs = 1;
  /// Threads that read the directory listings ahead of the walk; with 0,
  /// or with one job, the walk reads them itself.
  unsigned readers = 0;
  /// Where the progress lines go ("module: ", "file: "); none when null.
  std::FILE* progress = stderr;
  /// The scanner to run, and the forms' readers it takes.
  const ScanRules* rules = nullptr;
  const CReaders* form_readers = nullptr;
  /// Every .c and .h file is read, not only those of modules.
  bool every_file = false;
  /// What takes the warnings about the sources, as the merge takes them;
  /// none when null.
  WarningReport* warnings = nullptr;
  /// The threads of the walk and the workers; where null, threads of the
  /// collect's own, which end with it.
  ThreadPool* pool = nullptr;
};

/// Walks the tree from `root`, scans its module files and files what they
/// document into `model`, in the order of the walk whatever the number of
/// workers. Progress lines come in that order too. On a stop (a path too
/// long, a file that can't be read, a listing that fails) the lines up to
/// the failing step have been printed and the failure is returned.
std::optional<RunError> collect(const std::string& root, const CollectOptions& options,
                                RunModel* model);
