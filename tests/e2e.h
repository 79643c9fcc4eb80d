// e2e: running the built kivra binary on fixture trees written by a test.
//
// Header-only so that it builds into the one test binary with no change to
// the build: include it from any *_test.cc.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

/// What one run of a program left: its exit status (128 + the signal number
/// when a signal ended it), its standard output and its standard error.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
  bool timed_out = false;
};

/// One entry of a fixture tree: a file with `contents`, or a directory when
/// `path` ends in "/". Parent directories are made as needed.
struct Entry {
  std::string path;
  std::string contents;
};

/// A fresh directory under /tmp, removed with all it holds at scope end.
class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/kivra-e2e-XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("mkdtemp failed");
    path_ = name;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  /// The path of `relative` inside this directory.
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

/// Writes `entries` below the directory `root`.
inline void write_tree(const std::string& root, const std::vector<Entry>& entries) {
  namespace fs = std::filesystem;
  for (const Entry& e : entries) {
    fs::path p = fs::path(root) / e.path;
    if (!e.path.empty() && e.path.back() == '/') {
      fs::create_directories(p);
      continue;
    }
    fs::create_directories(p.parent_path());
    std::ofstream file(p, std::ios::binary);
    file << e.contents;
    if (!file) throw std::runtime_error("cannot write " + p.string());
  }
}

/// The whole contents of the file `path`; empty when it can't be read.
inline std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream out;
  out << file.rdbuf();
  return out.str();
}

/// How a program is run, beyond its arguments.
struct RunSetting {
  /// Variables to set ("NAME=value") or, without "=", to remove.
  std::vector<std::string> env;
  /// When not negative, the largest file the program may write, in bytes;
  /// a write past it fails (SIGXFSZ is ignored) instead of ending it.
  long long file_size_limit = -1;
  /// Standard error goes where standard output goes (into `out`).
  bool merge_output = false;
  /// When not negative, the most descriptors the program may have open.
  long open_files_limit = -1;
  /// When positive, the program is killed after that many seconds.
  int timeout_seconds = 0;
};

/// A setting that only changes the environment.
inline RunSetting with_env(std::vector<std::string> env) {
  RunSetting s;
  s.env = std::move(env);
  return s;
}

/// Runs the program `program` with `args` in the directory `cwd`, with no
/// standard input, and collects what it prints.
inline Result run(const std::string& program, const std::vector<std::string>& args,
                  const std::string& cwd, const RunSetting& setting = {}) {
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int null_in = open("/dev/null", O_RDONLY);
    dup2(null_in, 0);
    dup2(out_pipe[1], 1);
    dup2(setting.merge_output ? out_pipe[1] : err_pipe[1], 2);
    for (int fd : {null_in, out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    for (const std::string& var : setting.env) {
      size_t eq = var.find('=');
      if (eq == std::string::npos) {
        unsetenv(var.c_str());
      } else {
        setenv(var.substr(0, eq).c_str(), var.substr(eq + 1).c_str(), 1);
      }
    }
    if (setting.file_size_limit >= 0) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{rlim_t(setting.file_size_limit), rlim_t(setting.file_size_limit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    if (setting.open_files_limit >= 0) {
      rlimit limit{rlim_t(setting.open_files_limit), rlim_t(setting.open_files_limit)};
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(125);
    }
    std::vector<char*> argv;
    std::vector<std::string> storage = {program};
    storage.insert(storage.end(), args.begin(), args.end());
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  Result result;
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open_count = 2;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(setting.timeout_seconds);
  while (open_count > 0) {
    int wait_ms = -1;
    if (setting.timeout_seconds > 0) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 && !result.timed_out) {
        kill(pid, SIGKILL);
        result.timed_out = true;
      }
      wait_ms = result.timed_out ? -1 : int(left.count());
    }
    int ready = poll(fds, 2, wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[65536];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, size_t(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return result;
}

#ifdef KIVRA_BIN
/// Runs the built kivra with `args` in the directory `cwd`.
inline Result run_kivra(const std::vector<std::string>& args, const std::string& cwd,
                        const RunSetting& setting = {}) {
  return run(KIVRA_BIN, args, cwd, setting);
}
#endif

#ifdef KIVRA_BIN
/// Runs the built kivra with `args` in the directory `cwd` as a user whom
/// file permissions bind: the test's own user, or nobody when the tests
/// run as root (whom permissions do not keep from reading). As nobody, the
/// directory `cwd` is made writable for all, so that pages can be written.
inline Result run_kivra_unprivileged(const std::vector<std::string>& args,
                                     const std::string& cwd) {
  if (geteuid() != 0) return run_kivra(args, cwd);
  chmod(cwd.c_str(), 0777);
  std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups", KIVRA_BIN};
  all.insert(all.end(), args.begin(), args.end());
  return run("/usr/bin/setpriv", all, cwd);
}
#endif

/// The full path of the program `name` found on PATH; empty when there is none.
inline std::string find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

/// The lines of `text`, each without its newline.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace e2e
