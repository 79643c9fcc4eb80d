// page_store: temporary file, rename, and the removal of the temporary file
// when a signal ends the run.
#include "page_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "check.h"

namespace {

// The temporary file of the page being stored, for the signal handler: a
// run stopped by SIGINT or SIGTERM leaves no temporary file behind. This is
// the program's one piece of state outside its objects; a handler can't be
// given any.
char pending_temp[4096];
volatile std::sig_atomic_t pending_temp_set = 0;

extern "C" void remove_pending_temp(int sig) {
  if (pending_temp_set) unlink(pending_temp);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void set_pending_temp(const std::string& path) {
  if (path.size() >= sizeof pending_temp) return;
  std::memcpy(pending_temp, path.c_str(), path.size() + 1);
  pending_temp_set = 1;
}

void clear_pending_temp() { pending_temp_set = 0; }

constexpr int kStopSignals[] = {SIGINT, SIGTERM};

// Writes all of `text` to `fd`; 0 or the error.
int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text.remove_prefix(size_t(n));
  }
  return 0;
}

}  // namespace

unsigned new_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~unsigned(mask);
}

PendingPageCleanup::PendingPageCleanup() : before_(new struct sigaction[std::size(kStopSignals)]) {
  for (size_t i = 0; i < std::size(kStopSignals); ++i) {
    int sig = kStopSignals[i];
    sigaction(sig, nullptr, &before_[i]);
    // A signal the caller ignores stays ignored.
    if (before_[i].sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = remove_pending_temp;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(sig, &action, nullptr);
  }
}

PendingPageCleanup::~PendingPageCleanup() {
  for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &before_[i], nullptr);
  delete[] before_;
}

void PageStore::announce(const SitePlan& plan, size_t index) {
  const PlannedPage& page = plan.pages[index];
  // The plan warns before a page of the tags that get none.
  for (const std::string& line : page.warnings_before) warn("tag-file", line);
  if (settings_.progress) std::fprintf(settings_.progress, "Writing: %s\n", page.file.c_str());
  if (page.replaces != kNoPage) warn("page-clash", clash_warning(page, plan.pages[page.replaces]));
}

void PageStore::warn(const char* cls, const std::string& line) {
  if (settings_.report) {
    settings_.report->run(cls, line);
    return;
  }
  std::fputs(line.c_str(), settings_.warnings);
  std::fputc('\n', settings_.warnings);
}

// Makes the directories that the file `name` (relative, "/"-separated)
// lies in below `dir`, where missing: a theme's own files go into a
// sub-directory. False when one can't be made.
static bool make_parents(const std::string& dir, const std::string& name) {
  for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
    std::string path = dir + "/" + name.substr(0, slash);
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return true;
}

std::optional<RunError> PageStore::store(const std::string& name, std::string_view text) {
  std::string dir = settings_.dir.empty() ? "." : settings_.dir;
  std::string temp = dir + "/.kivra-XXXXXX";
  // A signal between the making of the file and its note would leave it.
  sigset_t stops, before;
  sigemptyset(&stops);
  for (int sig : kStopSignals) sigaddset(&stops, sig);
  sigprocmask(SIG_BLOCK, &stops, &before);
  int fd = mkstemp(temp.data());
  if (fd >= 0) set_pending_temp(temp);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (fd < 0) return KV_CHECK_FAILURE("kivra", "stream");
  int error = fchmod(fd, mode_t(settings_.mode)) != 0 ? errno : write_all(fd, text);
  if (::close(fd) != 0 && error == 0) error = errno;
  std::optional<RunError> failure;
  if (error != 0) {
    failure = RunError{"kivra: writing " + name + ": " + std::strerror(error) + "\n", 1};
  } else if (!make_parents(dir, name) || rename(temp.c_str(), (dir + "/" + name).c_str()) != 0) {
    failure = KV_CHECK_FAILURE("kivra", "stream");
  }
  if (failure) unlink(temp.c_str());
  clear_pending_temp();
  return failure;
}
