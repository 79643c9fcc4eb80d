// tree_fuzzer: the libFuzzer target. Each input becomes a small source
// tree, which the whole run documents, from the walk to the pages.
//
// An input holds up to four files, separated by the byte 0x1C (the ASCII
// file separator), in this order: top.h (a module header), top.c (its
// source), top/part.c (a file of its module directory) and lib/lib.h (the
// header of library lib). A file the input does not reach is not written;
// separators after the fourth file belong to it.
//
// A run that stops with an error is an ordinary outcome: it is counted,
// and the counts are printed when the fuzzer ends. A failed check (which
// throws in this build) is a fault, as is anything a sanitizer reports.
// An input's bytes choose how it is read and written, so that a finding
// runs again the same way: a quarter of the inputs are also documented by
// three workers side by side, which must write the same pages and lines as
// one. The inputs are read in the kivra form, as --comments kernel-doc reads them and as
// --comments doxygen does (the scanner of the C forms with that form's
// reader, every warning class on, the warnings in the log), and written in
// the classic or the modern theme.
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

#include "c_form.h"
#include "c_scan.h"
#include "check.h"
#include "classic_theme.h"
#include "modern_theme.h"
#include "collect.h"
#include "doxygen_form.h"
#include "kerneldoc_form.h"
#include "warning_classes.h"
#include "warnings.h"
#include "scanner.h"
#include "site.h"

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

// What a run left: its progress lines and warnings, and its pages.
struct RunOutput {
  std::string log;
  std::map<std::string, std::string> pages;
  bool operator==(const RunOutput&) const = default;
};

std::string read_whole(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The forms an input is read in, in turn.
const CReaders kerneldoc_readers{{&kerneldoc_reader}};
const CReaders doxygen_readers{{&doxygen_reader}};
const CReaders* const kForms[] = {nullptr, &kerneldoc_readers, &doxygen_readers};
// The themes the pages are written in, in turn.
const ClassicTheme classic;
const ModernTheme modern;

// Documents the tree at `root` into `out` as the program does, with
// `jobs` workers, in the kivra form (`form` null) or a form of C comments.
RunOutput document(const std::string& root, const std::string& out, unsigned jobs,
                   const CReaders* form, const Theme& theme) {
  char* buffer = nullptr;
  size_t length = 0;
  std::FILE* log = open_memstream(&buffer, &length);
  if (!log) throw std::runtime_error("open_memstream failed");
  CollectOptions collecting;
  collecting.jobs = jobs;
  collecting.progress = log;
  collecting.rules = &kivra_rules;
  WarningSettings every_class;
  for (const WarningClass& c : warning_classes()) every_class.enabled.insert(std::string(c.name));
  every_class.classed = true;
  WarningReport report(every_class, log);
  if (form) {
    collecting.rules = &c_rules;
    collecting.form_readers = form;
    collecting.every_file = true;
    collecting.warnings = &report;
  }
  RunModel model;
  std::optional<RunError> failure = collect(root, collecting, &model);
  // The runs of one worker are the ones counted.
  const bool counted = jobs == 1;
  if (failure) {
    if (counted) outcomes.stop("collect", failure->message, root);
  } else {
    SiteOptions site;
    site.store = {out, log, log};
    site.plan.unique_pages = form != nullptr;
    site.info.fixed_time = 0;
    failure = write_site(model, theme, site);
    if (failure && counted) outcomes.stop("pages", failure->message, root);
  }
  if (failure) std::fputs(failure->message.c_str(), log);
  std::fclose(log);
  RunOutput output{std::string(buffer, length), {}};
  std::free(buffer);
  for (const auto& e : fs::recursive_directory_iterator(out))
    if (e.is_regular_file()) output.pages[fs::relative(e.path(), out).string()] = read_whole(e.path());
  if (!failure && counted) ++outcomes.written;
  return output;
}

// Says where two runs' outputs first differ.
void report_difference(const RunOutput& a, const RunOutput& b) {
  auto first_difference = [](const std::string& x, const std::string& y) {
    size_t at = 0;
    while (at < x.size() && at < y.size() && x[at] == y[at]) ++at;
    return at;
  };
  if (a.log != b.log) {
    size_t at = first_difference(a.log, b.log);
    std::fprintf(stderr, "tree_fuzzer: the logs differ at byte %zu:\n%s\n---\n%s\n", at,
                 a.log.substr(at, 200).c_str(), b.log.substr(at, 200).c_str());
  }
  for (const auto& [name, text] : a.pages) {
    auto other = b.pages.find(name);
    if (other == b.pages.end()) {
      std::fprintf(stderr, "tree_fuzzer: only one worker wrote %s\n", name.c_str());
    } else if (other->second != text) {
      size_t at = first_difference(text, other->second);
      std::fprintf(stderr, "tree_fuzzer: %s differs at byte %zu:\n%s\n---\n%s\n", name.c_str(), at,
                   text.substr(at, 200).c_str(), other->second.substr(at, 200).c_str());
    }
  }
  for (const auto& [name, text] : b.pages)
    if (!a.pages.count(name)) std::fprintf(stderr, "tree_fuzzer: only three workers wrote %s\n", name.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Built without KIVRA_CHECKS_THROW, a failed check would end the process
  // with status 1, which libFuzzer does not count as a finding.
  try {
    check_failed("tree_fuzzer", __LINE__, "a failed check throws (KIVRA_CHECKS_THROW)");
  } catch (const CheckFailure&) {
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ++outcomes.runs;
  TempDir tree, out;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  write_tree(tree.path(), input);
  try {
    // What an input is read and written as follows from its bytes, so that
    // a finding runs again the same way.
    const size_t choice = std::hash<std::string_view>{}(input);
    const CReaders* form = kForms[choice % std::size(kForms)];
    const Theme& theme =
        (choice / std::size(kForms)) % 2 ? static_cast<const Theme&>(modern) : classic;
    RunOutput one = document(tree.path(), out.path(), 1, form, theme);
    if ((choice / (2 * std::size(kForms))) % 4 == 0) {
      TempDir out3;
      RunOutput three = document(tree.path(), out3.path(), 3, form, theme);
      // The output directory's name shows in no page and no line.
      if (three != one) {
        std::fprintf(stderr, "tree_fuzzer: three workers wrote other pages or lines than one\n");
        report_difference(one, three);
        std::abort();
      }
    }
  } catch (const CheckFailure& failure) {
    // A check that no input may fail: a finding.
    std::fprintf(stderr, "tree_fuzzer: %s", failure.what());
    std::abort();
  }
  return 0;
}
