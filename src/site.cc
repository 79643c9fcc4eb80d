// site: the page sequence. Workers render pages and write each to a
// temporary file, up to a window ahead of the calling thread, which
// announces each page and renames it into place in the order of the plan:
// the progress lines, the warnings and the pages are those of one thread
// doing it all in order.
#include "site.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "check.h"

namespace {

// What a worker made of one page.
struct Drafted {
  bool done = false;
  Draft draft;
  bool written = false;
  std::optional<RunError> failure;
  std::exception_ptr thrown;
};

class PageWriters {
 public:
  PageWriters(const SitePlan& plan, const Theme& theme, const SiteInfo& info, PageStore* store,
              unsigned jobs)
      : plan_(plan), theme_(theme), info_(info), store_(store), drafted_(plan.pages.size()) {
    // Each page ahead of the caller holds a slot of the table of temporary
    // files until it is in place.
    window_ = std::min<size_t>(kDraftSlots - 1, std::max<size_t>(64, size_t(jobs) * 16));
    size_t threads = std::min<size_t>(std::max(jobs, 1u), plan.pages.size());
    // The workers never take the stop signals: the handler runs on this
    // thread, and waits for a file that a worker is creating.
    StopSignalsBlocked blocked;
    for (size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
  }

  ~PageWriters() { stop(); }

  // Announces the pages and puts them in place in order; the first
  // failure stops the run there.
  std::optional<RunError> run() {
    for (size_t i = 0; i < plan_.pages.size(); ++i) {
      store_->announce(plan_, i);
      Drafted page;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return drafted_[i].done; });
        page = std::move(drafted_[i]);
      }
      std::optional<RunError> failure = page.failure;
      if (!page.thrown && !failure) failure = store_->place(plan_.pages[i].file, page.draft);
      if (page.thrown || failure) {
        // Nothing after the failing page stays: the workers stop, and the
        // pages they wrote ahead are removed.
        stop();
        for (size_t j = i + 1; j < drafted_.size(); ++j)
          if (drafted_[j].written) store_->discard(drafted_[j].draft);
        if (page.thrown) rethrow(page.thrown);
        return failure;
      }
      {
        std::lock_guard lock(mutex_);
        placed_ = i + 1;
      }
      room_.notify_all();
    }
    return std::nullopt;
  }

 private:
  void work() {
    // A failed check is reported by the caller, when it reaches the page.
    CheckCapture capture;
    for (;;) {
      size_t i;
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return stopped_ || next_ >= drafted_.size() || next_ < placed_ + window_; });
        if (stopped_ || next_ >= drafted_.size()) return;
        i = next_++;
      }
      Drafted page;
      try {
        const PlannedPage& planned = plan_.pages[i];
        page.failure = store_->draft(planned.file, theme_.render(planned, info_), i % window_, &page.draft);
        page.written = !page.failure;
      } catch (...) {
        page.thrown = std::current_exception();
      }
      page.done = true;
      {
        std::lock_guard lock(mutex_);
        drafted_[i] = std::move(page);
      }
      ready_.notify_one();
    }
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    room_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
  }

  [[noreturn]] static void rethrow(const std::exception_ptr& thrown) {
    try {
      std::rethrow_exception(thrown);
    } catch (const CheckFailure& failure) {
      check_failed_again(failure);
    }
  }

  const SitePlan& plan_;
  const Theme& theme_;
  const SiteInfo& info_;
  PageStore* store_;
  size_t window_;

  std::mutex mutex_;
  // Signalled when a page is drafted; the caller waits on it.
  std::condition_variable ready_;
  // Signalled when a page is in place or the workers are to stop.
  std::condition_variable room_;
  std::vector<Drafted> drafted_;
  size_t next_ = 0;
  size_t placed_ = 0;
  bool stopped_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace

std::optional<RunError> write_site(const RunModel& model, const Theme& theme,
                                   const SiteOptions& options) {
  const SitePlan plan = plan_site(model, options.plan);
  SiteInfo info = options.info;
  info.model = &model;
  info.plan = &plan;
  PageStore store(options.store);
  if (auto failure = PageWriters(plan, theme, info, &store, options.jobs).run()) return failure;
  for (const ThemeFile& file : theme.files(info))
    if (auto failure = store.store(file.path, file.text)) return failure;
  return std::nullopt;
}
