// read_floor: the CPU time that reading a list of files costs by itself,
// in one thread: each file opened, read whole into one buffer kept from
// file to file, and closed, nothing else done with its bytes. No program
// that reads those files can spend less, so it bounds the CPU ratio of
// any reader of them against another tool.
//
// usage: read_floor LIST
//   LIST  a file of paths, one a line (relative to the working directory)
// Prints "FILES files, BYTES bytes, CPU s (user U s, system S s)".
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_floor LIST\n");
    return 2;
  }
  std::ifstream list(argv[1]);
  if (!list) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<std::string> paths;
  for (std::string line; std::getline(list, line);) paths.push_back(line);
  std::vector<char> buffer(size_t(1) << 20);
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  size_t files = 0, bytes = 0;
  for (const std::string& path : paths) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ++files;
    for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;) bytes += size_t(n);
    close(fd);
  }
  getrusage(RUSAGE_SELF, &after);
  const double user = seconds(after.ru_utime) - seconds(before.ru_utime);
  const double system = seconds(after.ru_stime) - seconds(before.ru_stime);
  std::printf("%zu files, %zu bytes, %.2f s CPU (user %.2f s, system %.2f s)\n", files, bytes,
              user + system, user, system);
  return 0;
}
