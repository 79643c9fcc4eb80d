// page_store: temporary files, renames, and the removal of the temporary
// files when a signal ends the run.
#include "page_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>

#include "check.h"

namespace {

// The temporary files of the pages being stored, for the signal handler: a
// run stopped by SIGINT or SIGTERM leaves none behind. A slot is owned by
// one thread at a time; the handler only reads. This table is the
// program's one piece of state outside its objects; a handler can't be
// given any.
enum SlotState : int { kFree, kCreating, kExists };
struct PendingTemp {
  std::atomic<int> state{kFree};
  char path[4096] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");
// Zero at load, with no code run for it: the tables take no page of memory
// until a slot is used.
constinit PendingTemp pending[kDraftSlots];
// The directories of temporary files, removed by the handler once the
// files in them are.
struct PendingDir {
  std::atomic<int> state{kFree};
  char path[4096] = {};
};
constinit PendingDir pending_dirs[kDraftSlots];
// Set by the handler: no thread starts to create a temporary file after it.
constinit std::atomic<int> stopping{0};
// The slot of PageStore::store, on the thread that takes the signals.
constexpr size_t kStoreSlot = kDraftSlots - 1;

extern "C" void remove_pending_temps(int sig) {
  stopping.store(1);
  for (PendingTemp& slot : pending) {
    // A file being created, on another thread, exists once its open ends.
    int state;
    while ((state = slot.state.load()) == kCreating) {
    }
    if (state == kExists) unlink(slot.path);
  }
  for (PendingDir& dir : pending_dirs) {
    // As for files: a directory being made on another thread exists once
    // its mkdir ends.
    int state;
    while ((state = dir.state.load()) == kCreating) {
    }
    if (state == kExists) rmdir(dir.path);
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM};

sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kStopSignals) sigaddset(&set, sig);
  return set;
}

// Creates the temporary file `path` with the permission bits `mode`, noted
// in `slot` while it exists (a path too long for a slot is not noted). On
// a thread that may not take the stop signals, the slot shows the file
// being created before it is: the handler then waits for the open to end.
// The descriptor, or -1 with errno set.
int create_noted(size_t slot, const std::string& path, unsigned mode, bool creating) {
  PendingTemp& p = pending[slot];
  const bool noted = path.size() < sizeof p.path;
  if (noted) {
    std::memcpy(p.path, path.c_str(), path.size() + 1);
    if (creating) {
      p.state.store(kCreating);
      if (stopping.load()) {
        p.state.store(kFree);
        errno = EINTR;
        return -1;
      }
    }
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
  if (noted) p.state.store(fd >= 0 ? kExists : kFree);
  return fd;
}

void free_slot(size_t slot) { pending[slot].state.store(kFree); }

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

// Makes the directories that the file `name` (relative, "/"-separated)
// lies in below `dir`, where missing: a theme's own files go into a
// sub-directory. False when one can't be made.
bool make_parents(const std::string& dir, const std::string& name) {
  for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
    std::string path = dir + "/" + name.substr(0, slash);
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return true;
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
    action.sa_handler = remove_pending_temps;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(sig, &action, nullptr);
  }
}

PendingPageCleanup::~PendingPageCleanup() {
  for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &before_[i], nullptr);
  delete[] before_;
}

StopSignalsBlocked::StopSignalsBlocked() {
  sigset_t stops = stop_signals();
  pthread_sigmask(SIG_BLOCK, &stops, &before_);
}

StopSignalsBlocked::~StopSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

PageStore::PageStore(StoreSettings settings)
    : settings_(std::move(settings)), dir_(settings_.dir.empty() ? "." : settings_.dir) {}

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

namespace {

// Makes a temporary file of our own in `dir` for `slot`: ".kivra-PID-SLOT",
// or with "-N" after it when that name is taken. The descriptor or -1.
int make_temp(const std::string& dir, size_t slot, unsigned mode, bool creating, std::string* temp) {
  static const std::string pid = std::to_string(getpid());
  const std::string stem = dir + "/.kivra-" + pid + "-" + std::to_string(slot);
  *temp = stem;
  for (unsigned n = 2; n < 100; ++n) {
    int fd = create_noted(slot, *temp, mode, creating);
    if (fd >= 0 || errno != EEXIST) return fd;
    *temp = stem + "-" + std::to_string(n);
  }
  return -1;
}

}  // namespace

std::string PageStore::open_workspace(size_t index) const {
  KV_CHECK("kivra", index < kDraftSlots);
  std::string path = dir_ + "/.kivra-" + std::to_string(getpid()) + "-w" + std::to_string(index);
  PendingDir& noted = pending_dirs[index];
  if (path.size() >= sizeof noted.path) return "";
  // Noted as being made before it is, for a handler on another thread.
  std::memcpy(noted.path, path.c_str(), path.size() + 1);
  noted.state.store(kCreating);
  if (stopping.load() || mkdir(path.c_str(), 0700) != 0) {
    noted.state.store(kFree);
    return "";
  }
  noted.state.store(kExists);
  return path;
}

void PageStore::close_workspace(size_t index, const std::string& path) const {
  if (path.empty()) return;
  rmdir(path.c_str());
  pending_dirs[index].state.store(kFree);
}

namespace {

// Writes what it is given to a file, up to the first error; past that, and
// without a file, it takes the text and drops it.
class FileSink final : public PageSink {
 public:
  explicit FileSink(int fd) : fd_(fd) {}
  void write(std::string_view text) override {
    if (fd_ >= 0 && error_ == 0) error_ = write_all(fd_, text);
  }
  int error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

}  // namespace

namespace {

// Whether a page may be written as an unnamed file and named once whole:
// false from the first time the file system can't make one or /proc
// can't name it.
std::atomic<bool> unnamed_pages{true};

// Whether nothing has the name `path`, not even a dangling link.
bool name_is_free(const std::string& path) {
  struct stat st;
  return fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// Gives the unnamed file `fd` the name `path`; false, with errno set, where
// the name is taken or the file can't be named.
bool name_unnamed(int fd, const std::string& path) {
  char proc[32];
  std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
  return linkat(AT_FDCWD, proc, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Copies all of `from` into `to`; 0 or the error.
int copy_whole(int from, int to) {
  std::string block(size_t(64) << 10, '\0');
  for (off_t at = 0;;) {
    ssize_t n = pread(from, block.data(), block.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    if (int error = write_all(to, {block.data(), size_t(n)})) return error;
    at += n;
  }
}

}  // namespace

void PageStore::note_names() {
  names_noted_ = false;
  names_.clear();
  if (!settings_.unnamed_pages) return;
  DIR* dir = opendir(dir_.c_str());
  if (!dir) return;
  errno = 0;
  while (const dirent* entry = readdir(dir)) names_.emplace(entry->d_name);
  names_noted_ = errno == 0;
  closedir(dir);
  if (!names_noted_) names_.clear();
}

bool PageStore::name_looks_free(const std::string& name, const std::string& path) const {
  return names_noted_ ? !names_.contains(name) : name_is_free(path);
}

int PageStore::temp_file(size_t slot, Workspace* workspace, Draft* draft) const {
  if (!workspace->tried) {
    workspace->tried = true;
    workspace->path = open_workspace(workspace->index);
  }
  return make_temp(workspace->path.empty() ? dir_ : workspace->path, slot, settings_.mode, true,
                   &draft->temp);
}

std::optional<RunError> PageStore::draft(const std::string& name,
                                         const std::function<void(PageSink*)>& render,
                                         size_t slot, bool may_take_name, Workspace* workspace,
                                         Draft* draft) const {
  KV_CHECK("kivra", slot < kStoreSlot);
  const std::string path = dir_ + "/" + name;
  // A page whose name is free is written as an unnamed file in the output
  // directory and named when whole: making it takes no lock of the
  // directory, which the other workers then wait for less, and a run that
  // ends meanwhile leaves nothing of it.
  int fd = -1;
  bool unnamed = false;
  if (may_take_name && name.find('/') == std::string::npos && settings_.unnamed_pages &&
      unnamed_pages.load(std::memory_order_relaxed) && name_looks_free(name, path)) {
    // Readable too: where the name is taken meanwhile, the text is copied
    // from it into a temporary file.
    fd = ::open(dir_.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, mode_t(settings_.mode));
    unnamed = fd >= 0;
    if (!unnamed) unnamed_pages.store(false, std::memory_order_relaxed);
  }
  if (fd < 0) fd = temp_file(slot, workspace, draft);
  if (fd >= 0) draft->slot = slot;
  FileSink sink(fd);
  // What is made of the page so far goes.
  auto remove = [&] {
    if (!draft->temp.empty()) discard(*draft);
  };
  try {
    render(&sink);
  } catch (...) {
    if (fd >= 0) {
      ::close(fd);
      remove();
    }
    throw;
  }
  if (fd < 0) return KV_CHECK_FAILURE("kivra", "stream");
  int error = sink.error();
  if (unnamed && error == 0) {
    if (name_unnamed(fd, path)) {
      draft->direct = true;
      draft->temp = path;
    } else {
      // The name was taken meanwhile, or the file can't be named here: the
      // page goes on as one in a temporary file.
      if (errno != EEXIST) unnamed_pages.store(false, std::memory_order_relaxed);
      int to = temp_file(slot, workspace, draft);
      error = to < 0 ? errno : copy_whole(fd, to);
      if (to >= 0 && ::close(to) != 0 && error == 0) error = errno;
    }
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) return std::nullopt;
  remove();
  return RunError{"kivra: writing " + name + ": " + std::strerror(error) + "\n", 1};
}

std::optional<RunError> PageStore::place(const std::string& name, const Draft& draft) const {
  if (!make_parents(dir_, name) || rename(draft.temp.c_str(), (dir_ + "/" + name).c_str()) != 0) {
    discard(draft);
    return KV_CHECK_FAILURE("kivra", "stream");
  }
  free_slot(draft.slot);
  return std::nullopt;
}

bool PageStore::exchange(const std::string& name, const Draft& draft) const {
  const std::string path = dir_ + "/" + name;
  struct stat st;
  // A free name, or a directory's, is left to place; a directory that took
  // the name meanwhile goes back.
  if (fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode) ||
      renameat2(AT_FDCWD, draft.temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0)
    return false;
  if (fstatat(AT_FDCWD, draft.temp.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
    return true;
  renameat2(AT_FDCWD, draft.temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE);
  return false;
}

void PageStore::exchange_back(const std::string& name, const Draft& draft) const {
  renameat2(AT_FDCWD, draft.temp.c_str(), AT_FDCWD, (dir_ + "/" + name).c_str(), RENAME_EXCHANGE);
  discard(draft);
}

std::optional<RunError> PageStore::place_over(const std::string& name, const Draft& draft,
                                              bool* earlier_kept) const {
  *earlier_kept = exchange(name, draft);
  if (*earlier_kept) return std::nullopt;
  return place(name, draft);
}

void PageStore::withdraw(const std::string& name) const { unlink((dir_ + "/" + name).c_str()); }

void PageStore::discard(const Draft& draft) const {
  unlink(draft.temp.c_str());
  free_slot(draft.slot);
}

std::optional<RunError> PageStore::store(const std::string& name, std::string_view text) {
  return store_rendered(name, [text](PageSink* sink) { sink->write(text); });
}

std::optional<RunError> PageStore::store_rendered(const std::string& name,
                                                  const std::function<void(PageSink*)>& render) {
  Draft d;
  d.slot = kStoreSlot;
  int fd;
  // A page whose name is free is written under that name at once: if it
  // fails, it goes again, and the directory is as it was. Only a page over
  // an earlier file needs a temporary file, to keep the earlier one until
  // the new one is whole.
  bool direct = false;
  {
    // A signal between the making of the file and its note would leave it.
    StopSignalsBlocked blocked;
    d.temp = dir_ + "/" + name;
    fd = create_noted(kStoreSlot, d.temp, settings_.mode, false);
    direct = fd >= 0;
    if (!direct) fd = make_temp(dir_, kStoreSlot, settings_.mode, false, &d.temp);
  }
  FileSink sink(fd);
  auto remove_temp = [&] {
    if (fd < 0) return;
    ::close(fd);
    discard(d);
  };
  try {
    // A failed check while the temporary file exists ends the run only
    // once the file is gone.
    CheckCapture capture;
    render(&sink);
  } catch (const CheckFailure& failure) {
    remove_temp();
    check_failed_again(failure);
  } catch (...) {
    remove_temp();
    throw;
  }
  if (fd < 0) return KV_CHECK_FAILURE("kivra", "stream");
  int error = sink.error();
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    discard(d);
    return RunError{"kivra: writing " + name + ": " + std::strerror(error) + "\n", 1};
  }
  if (direct) {
    free_slot(d.slot);
    return std::nullopt;
  }
  return place(name, d);
}
