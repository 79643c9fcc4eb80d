// scan_tree: runs the scanner over many source files in one process and
// prints its throughput and the slowest files. Each file is scanned as the
// run does it, records filed; the model is dropped after each file.
// usage: scan_tree [FILE...]   (reads the paths from standard input when
// none are given, one a line)
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "model.h"
#include "scan_file.h"
#include "scanner.h"

namespace {

using Clock = std::chrono::steady_clock;

struct FileTime {
  double seconds;
  long bytes;
  std::string path;
};

// Scans one file the way a worker of the run does, and files its record
// into a model of its own; false when the file can't be scanned. The model
// goes with each file, so that the figures are the scanner's and not those
// of a growing tree.
bool scan_one(FileScanner& scanner, const std::string& path) {
  ScanResult result = scanner.scan(path);
  if (result.failure) return false;
  RunModel model;
  file_record(&model, "", "bench", result.record);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> paths(argv + 1, argv + argc);
  FileScanner scanner(kivra_rules);
  if (paths.empty())
    for (std::string line; std::getline(std::cin, line);) paths.push_back(line);

  std::vector<FileTime> times;
  long total_bytes = 0;
  double total_seconds = 0;
  for (const std::string& path : paths) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    auto start = Clock::now();
    if (!scan_one(scanner, path)) continue;
    double s = std::chrono::duration<double>(Clock::now() - start).count();
    times.push_back({s, long(st.st_size), path});
    total_bytes += long(st.st_size);
    total_seconds += s;
  }
  std::printf("files %zu, %.1f MB, scan time %.3f s, %.1f MB/s\n", times.size(),
              double(total_bytes) / 1e6, total_seconds,
              total_seconds > 0 ? double(total_bytes) / 1e6 / total_seconds : 0.0);
  std::sort(times.begin(), times.end(),
            [](const FileTime& a, const FileTime& b) { return a.seconds > b.seconds; });
  auto show = [](const char* what, const FileTime& t) {
    std::printf("  %s: %.4f s  %9ld bytes  %6.1f MB/s  %s\n", what, t.seconds, t.bytes,
                t.seconds > 0 ? double(t.bytes) / 1e6 / t.seconds : 0.0, t.path.c_str());
  };
  for (size_t i = 0; i < times.size() && i < 5; ++i) show("slowest", times[i]);
  // Files scanned far below the average rate point at input that makes the
  // scan superlinear; tiny files are left out, their time is mostly opening.
  std::vector<FileTime> rated;
  for (const FileTime& t : times)
    if (t.bytes >= 64 * 1024) rated.push_back(t);
  std::sort(rated.begin(), rated.end(), [](const FileTime& a, const FileTime& b) {
    return double(a.bytes) / a.seconds < double(b.bytes) / b.seconds;
  });
  for (size_t i = 0; i < rated.size() && i < 5; ++i) show("lowest rate", rated[i]);
  return 0;
}
