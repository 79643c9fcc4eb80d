// page_ceiling: how fast this file system takes small pages into one
// directory, with no rendering at all: the most that writing pages side by
// side can gain here.
//
// Each page is written the way kivra's page store writes a page whose name
// is free, as in an empty output directory: with one thread, created under
// its name with O_CREAT|O_EXCL and its mode, written, closed; with N
// threads, each made as an unnamed file (O_TMPFILE) in the directory,
// written, and given its name (linkat), in no order (kivra puts them in
// plan order, which can only be slower). The directory operations of one
// directory are serialized by the kernel, so the speedup is bounded by
// their share of the work.
//
// usage: page_ceiling DIR PAGES BYTES THREADS
//   DIR      a directory to create (it must not exist) and remove after
//   PAGES    pages to write, BYTES each
//   THREADS  the threads of the second run (the first has one)
// Prints "pages/s with 1 thread", "pages/s with N threads" and their ratio.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::perror(what.c_str());
  std::exit(1);
}

// Writes `pages` pages of `page` into `out` with `threads` threads; the
// seconds it took.
double write_pages(const std::string& out, size_t pages, const std::string& page, unsigned threads) {
  if (mkdir(out.c_str(), 0777) != 0) fail(out);
  std::atomic<size_t> next{0};
  auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (size_t i; (i = next.fetch_add(1)) < pages;) {
        const std::string name = out + "/t" + std::to_string(i) + ".htm";
        int fd = threads == 1 ? open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)
                              : open(out.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
        if (fd < 0) fail(name);
        if (write(fd, page.data(), page.size()) != ssize_t(page.size())) fail(name);
        if (threads > 1) {
          const std::string proc = "/proc/self/fd/" + std::to_string(fd);
          if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
            fail(name);
        }
        if (close(fd) != 0) fail(name);
      }
    });
  for (std::thread& w : workers) w.join();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::filesystem::remove_all(out);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: page_ceiling DIR PAGES BYTES THREADS\n");
    return 2;
  }
  const std::string dir = argv[1];
  const size_t pages = std::strtoul(argv[2], nullptr, 10);
  const std::string page(std::strtoul(argv[3], nullptr, 10), 'x');
  const unsigned threads = unsigned(std::strtoul(argv[4], nullptr, 10));
  if (pages == 0 || threads == 0) {
    std::fprintf(stderr, "page_ceiling: PAGES and THREADS must be at least 1\n");
    return 2;
  }
  // Alternate the two kinds, as the other figures do, and keep the faster
  // of two runs of each.
  double one = 1e30, many = 1e30;
  for (int round = 0; round < 2; ++round) {
    one = std::min(one, write_pages(dir, pages, page, 1));
    many = std::min(many, write_pages(dir, pages, page, threads));
  }
  std::printf("%.0f pages/s with 1 thread, %.0f pages/s with %u threads: %.2f x\n", pages / one,
              pages / many, threads, one / many);
  return 0;
}
