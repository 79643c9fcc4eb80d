// tree_fuzzer: the libFuzzer target. Each input becomes a small source
// tree, which the whole run documents, from the walk to the pages.
//
// An input holds up to four files, separated by the byte 0x1C (the ASCII
// file separator), in this order: top.h (a module header), top.c (its
// source), top/part.c (a file of its module directory) and lib/lib.h (the
// header of library lib). A file the input does not reach is not written;
// separators after the fourth file belong to it.
//
// A run that stops with an error, and a failed check (which throws in this
// build), are ordinary outcomes: they are counted, and the counts are
// printed when the fuzzer ends. Anything a sanitizer reports is a fault.
#include <signal.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "check.h"
#include "collect.h"
#include "pages.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSeparator = '\x1c';
constexpr const char* kFiles[] = {"top.h", "top.c", "top/part.c", "lib/lib.h"};

// What the runs ended with, by kind and message, printed at exit.
struct Outcomes {
  unsigned long runs = 0;
  unsigned long written = 0;
  // "collect: MESSAGE", "pages: MESSAGE", "check: REPORT", with the
  // temporary directory's path in a message replaced by "TREE".
  std::map<std::string, unsigned long> stops;

  ~Outcomes() {
    if (runs == 0) return;
    std::fprintf(stderr, "tree_fuzzer: %lu runs, %lu wrote all their pages\n", runs, written);
    for (const auto& [what, count] : stops)
      std::fprintf(stderr, "tree_fuzzer: %8lu x %s\n", count, what.c_str());
  }

  void stop(std::string_view kind, std::string message, const std::string& tree) {
    for (size_t at; !tree.empty() && (at = message.find(tree)) != std::string::npos;)
      message.replace(at, tree.size(), "TREE");
    while (!message.empty() && message.back() == '\n') message.pop_back();
    ++stops[std::string(kind) + ": " + message];
  }
};

Outcomes outcomes;

// A fresh directory under $TMPDIR (or /tmp), removed with all it holds.
class TempDir {
 public:
  TempDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/kivra-fuzz-XXXXXX";
    if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed for " + name);
    path_ = fs::absolute(name).string();
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void write_file(const fs::path& path, std::string_view contents) {
  fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file.write(contents.data(), std::streamsize(contents.size()));
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

// Writes the files of `input` into `root`.
void write_tree(const std::string& root, std::string_view input) {
  for (size_t i = 0; i < std::size(kFiles); ++i) {
    size_t end = i + 1 < std::size(kFiles) ? input.find(kSeparator) : std::string_view::npos;
    write_file(fs::path(root) / kFiles[i], input.substr(0, end));
    if (end == std::string_view::npos) return;
    input.remove_prefix(end + 1);
  }
}

// Documents the tree at `root` into `out` as the program does, with the
// progress lines and warnings going to `log`.
void document(const std::string& root, const std::string& out, std::FILE* log) {
  CollectOptions collecting;
  collecting.jobs = 1;
  collecting.progress = log;
  RunModel model;
  if (auto failure = collect(root, collecting, &model)) {
    outcomes.stop("collect", failure->message, root);
    return;
  }
  // The page writer sets handlers for SIGINT and SIGTERM that remove its
  // temporary file; libFuzzer's own ones, which print its figures and end
  // it, are put back.
  struct sigaction interrupt, terminate;
  sigaction(SIGINT, nullptr, &interrupt);
  sigaction(SIGTERM, nullptr, &terminate);
  PageWriter pages({out, log, log, std::time_t(0)});
  sigaction(SIGINT, &interrupt, nullptr);
  sigaction(SIGTERM, &terminate, nullptr);
  for (auto write : {write_tag_pages, write_module_pages, write_library_pages, write_main_page}) {
    if (auto failure = write(model, pages)) {
      outcomes.stop("pages", failure->message, root);
      return;
    }
  }
  ++outcomes.written;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Built without KIVRA_CHECKS_THROW, the first failed check would end the
  // fuzzer as if it had crashed.
  try {
    check_failed("tree_fuzzer", __LINE__, "a failed check throws (KIVRA_CHECKS_THROW)");
  } catch (const CheckFailure&) {
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ++outcomes.runs;
  TempDir tree, out;
  write_tree(tree.path(), std::string_view(reinterpret_cast<const char*>(data), size));
  char* buffer = nullptr;
  size_t length = 0;
  std::FILE* log = open_memstream(&buffer, &length);
  if (!log) throw std::runtime_error("open_memstream failed");
  try {
    document(tree.path(), out.path(), log);
  } catch (const CheckFailure& failure) {
    outcomes.stop("check", failure.what(), tree.path());
  }
  std::fclose(log);
  std::free(buffer);
  return 0;
}
