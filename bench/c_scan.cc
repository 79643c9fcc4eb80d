// c_scan: runs find_doc_comments and read_declaration over many C files in
// one process, one thread, and prints the throughput and counts. With
// --list it prints instead, for every documentation comment, the line and
// the declaration read after it, or before a trailing comment
// ("FILE:LINE KIND NAME"), for comparing with a peer tool.
// usage: c_scan [--list] [FILE...]   (reads the paths from standard input
// when none are given, one a line)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "c_comments.h"
#include "c_declaration.h"

namespace {

const char* kind_name(CDecl::Kind k) {
  return k == CDecl::Kind::kNone ? "none" : cdecl_kind_name(k);
}

bool read_all(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *out = std::move(s).str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool list = false;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--list") list = true;
    else paths.push_back(a);
  }
  if (paths.empty())
    for (std::string line; std::getline(std::cin, line);) paths.push_back(line);

  using Clock = std::chrono::steady_clock;
  double seconds = 0;
  size_t bytes = 0, files = 0, found = 0, read = 0, members = 0, params = 0;
  std::string text;
  for (const std::string& path : paths) {
    if (!read_all(path, &text)) continue;
    auto start = Clock::now();
    std::vector<FoundComment> comments = find_doc_comments(text);
    size_t covered = 0;  // the end of the last declaration read
    for (size_t i = 0; i < comments.size(); ++i) {
      const FoundComment& c = comments[i];
      // A trailing comment inside a declaration belongs to its fields.
      if (c.trailing && c.begin < covered) continue;
      CDecl d = c.trailing ? read_declaration_before(text, i, comments)
                           : read_declaration(text, c.end, comments);
      covered = std::max(covered, d.end);
      if (d.kind != CDecl::Kind::kNone) ++read;
      members += d.members.size();
      params += d.params.size();
      if (list)
        std::printf("%s:%u %s %s\n", path.c_str(), c.line, kind_name(d.kind), d.name.c_str());
    }
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    bytes += text.size();
    found += comments.size();
    ++files;
  }
  if (list) return 0;
  std::printf("threads 1: files %zu, %.1f MB, %.3f s, %.1f MB/s; comments %zu, declarations %zu, "
              "members %zu, params %zu\n",
              files, double(bytes) / 1e6, seconds, seconds > 0 ? double(bytes) / 1e6 / seconds : 0.0,
              found, read, members, params);
  return 0;
}
