// site: the page sequence. Workers render pages up to a window ahead of
// the calling thread, the heaviest of each window first; the calling
// thread announces each page and puts it in place in the order of the
// plan: the progress lines, the warnings and the pages
// are those of one thread doing it all in order. A page whose name is no
// other page's is put in place by its worker as soon as it is written
// (named when whole where the name is free, or changing places with the
// earlier file), and taken back if the run stops before its turn; one of
// a shared name goes to a temporary file that the calling thread puts in
// place.
#include "site.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "check.h"

namespace {

// Renders pages `from` onwards on this thread, each straight into its
// temporary file and in place before the next; page `from` is announced
// already when `announced`.
std::optional<RunError> write_in_order(const SitePlan& plan, const Theme& theme,
                                       const SiteInfo& info, PageStore* store, size_t from,
                                       bool announced) {
  for (size_t i = from; i < plan.pages.size(); ++i) {
    const PlannedPage& planned = plan.pages[i];
    if (i != from || !announced) store->announce(plan, i);
    if (auto failure = store->store_rendered(
            planned.file, [&](PageSink* sink) { theme.render_into(planned, info, sink); }))
      return failure;
  }
  return std::nullopt;
}

// About how much work rendering `page` of `plan` is: the objects it shows,
// or for the main page and the tag index, which sum up the site, its
// pages. Only the order in which workers take pages depends on it.
size_t page_weight(const SitePlan& plan, const PlannedPage& page) {
  switch (page.kind) {
    case PageKind::kTag:
      return page.objects.size();
    case PageKind::kModule:
      return page.module->children.size() + page.module->entries.size();
    case PageKind::kLibrary:
      return page.library->children.size() + page.library->entries.size();
    case PageKind::kTagIndex:
    case PageKind::kMain:
      break;
  }
  return plan.pages.size();
}

// The order in which workers take pages: window by window in the plan's
// order, and in each window the heaviest page first, so that a large page
// (the main page, or a tag that most objects carry) starts at once and
// the others fill the workers beside it, where in plan order it could
// start last. A page only waits for the pages a window before it, all of
// an earlier window, so every page taken can be written.
std::vector<size_t> draft_order(const SitePlan& plan, size_t window) {
  std::vector<size_t> order(plan.pages.size());
  std::vector<size_t> weight(plan.pages.size());
  for (size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
    weight[i] = page_weight(plan, plan.pages[i]);
  }
  for (size_t from = 0; from < order.size(); from += window) {
    auto end = order.begin() + long(std::min(order.size(), from + window));
    std::stable_sort(order.begin() + long(from), end,
                     [&](size_t a, size_t b) { return weight[a] > weight[b]; });
  }
  return order;
}

// What a worker made of one page.
struct Drafted {
  Draft draft;
  bool written = false;
  // In place already, by its worker: named when whole, where the name
  // was free, or changed places with the earlier file (earlier_kept); the
  // name is no other page's.
  bool placed = false;
  // In place, and the earlier file of its name is at the draft's
  // temporary name, to be removed (see PageStore::place_over).
  bool earlier_kept = false;
  std::optional<RunError> failure;
  std::exception_ptr thrown;
};

class PageWriters {
 public:
  PageWriters(const SitePlan& plan, const Theme& theme, const SiteInfo& info, PageStore* store,
              unsigned jobs, ThreadPool* pool)
      : pool_(pool),
        plan_(plan),
        theme_(theme),
        info_(info),
        store_(store),
        drafted_(plan.pages.size()),
        done_(plan.pages.size()),
        shared_name_(plan.pages.size()) {
    // A page whose name another page has waits for its turn; the others
    // go in place as soon as they are written: if the run stops before
    // them, they are removed again, and the earlier files they replaced
    // are put back, so the output directory is as it was.
    for (size_t i = 0; i < plan.pages.size(); ++i)
      if (size_t earlier = plan.pages[i].replaces; earlier != kNoPage)
        shared_name_[i] = shared_name_[earlier] = true;
    // The workers take a name the directory lacks for free without
    // looking it up each.
    store_->note_names();
    // Each page ahead of the caller holds a slot of the table of temporary
    // files until it is in place.
    // The slot past the window is the page's that goes ahead (below).
    window_ = std::min<size_t>(kDraftSlots - 2, std::max<size_t>(64, size_t(jobs) * 32));
    size_t threads = std::min<size_t>(std::max(jobs, 1u), plan.pages.size());
    // A page the theme renders in pieces is taken piece by piece, the
    // pieces one after another: the worker of its first piece writes the
    // file, and the other pieces, rendered apart meanwhile, into it in turn.
    piece_from_.resize(plan.pages.size() + 1);
    for (size_t i = 0; i < plan.pages.size(); ++i) {
      const size_t pieces = threads > 1 ? std::clamp<size_t>(theme.pieces(plan.pages[i]), 1, threads) : 1;
      piece_from_[i + 1] = piece_from_[i] + pieces;
    }
    pieces_ = std::make_unique<Piece[]>(piece_from_.back());
    // The heaviest page of the last window past the first, most often the
    // main page, goes ahead of its window, in the slot past it: in its
    // turn it would start once nearly every page is in place, and end the
    // run alone.
    std::vector<size_t> order = draft_order(plan, window_);
    if (plan.pages.size() > window_) {
      ahead_ = std::max(window_, plan.pages.size() - window_);
      size_t heaviest = page_weight(plan, plan.pages[ahead_]);
      for (size_t i = ahead_ + 1; i < plan.pages.size(); ++i)
        if (size_t weight = page_weight(plan, plan.pages[i]); weight > heaviest) {
          ahead_ = i;
          heaviest = weight;
        }
      order.erase(std::find(order.begin(), order.end(), ahead_));
      order.insert(order.begin(), ahead_);
    }
    for (size_t i : order)
      for (size_t k = 0; k < pieces_of(i); ++k) order_.push_back({i, k});
    // The workers never take the stop signals (no thread of a pool does):
    // the handler runs on this thread, and waits for a file that a worker
    // is creating.
    workspaces_.resize(threads);
    for (size_t i = 0; i < threads; ++i) {
      workspaces_[i].index = i;
      pool_->start([this, i] { work(&workspaces_[i]); });
    }
  }

  ~PageWriters() { finish(); }

  // Announces the pages and puts them in place in order; the first
  // failure stops the run there. A page that could not be written is
  // written again once the pages drafted ahead of it are gone, and the
  // rest after it one at a time: the pages ahead may be what filled the
  // disk, and the page that fails must be the one that fails with one
  // thread.
  std::optional<RunError> run() {
    for (size_t i = 0; i < plan_.pages.size(); ++i) {
      store_->announce(plan_, i);
      done_[i].wait(0, std::memory_order_acquire);
      Drafted& page = drafted_[i];
      std::optional<RunError> failure = page.failure;
      if (!page.thrown && !failure && !page.placed)
        failure = store_->place_over(plan_.pages[i].file, page.draft, &page.earlier_kept);
      if (page.thrown || failure) {
        // Nothing after the failing page stays: the workers stop, and the
        // pages they wrote ahead are removed, as are the earlier files
        // that the pages before it replaced.
        stop();
        for (size_t j = 0; j < i; ++j) remove_earlier(&drafted_[j]);
        for (size_t j = i + 1; j < drafted_.size(); ++j) {
          Drafted& ahead = drafted_[j];
          if (!done_[j].load() || !ahead.written) continue;
          if (ahead.earlier_kept)
            store_->exchange_back(plan_.pages[j].file, ahead.draft);
          else if (ahead.placed)
            store_->withdraw(plan_.pages[j].file);
          else
            store_->discard(ahead.draft);
        }
        // A failed check ends the program at once.
        finish();
        if (page.thrown) rethrow(page.thrown);
        if (page.failure) return write_in_order(plan_, theme_, info_, store_, i, true);
        return failure;
      }
      placed_.store(i + 1, std::memory_order_release);
      // Workers waiting for room in the window are woken a few slots at a
      // time, not for each.
      if ((i + 1) % kWakeEvery == 0) placed_.notify_all();
    }
    all_placed();
    remove_earlier_files();
    return std::nullopt;
  }

 private:
  static constexpr size_t kWakeEvery = 16;

  void work(Workspace* workspace) {
    // A failed check is reported by the caller, when it reaches the page.
    CheckCapture capture;
    for (;;) {
      const size_t taken = next_.fetch_add(1);
      if (taken >= order_.size()) {
        // With every page drafted, this worker helps remove the earlier
        // files of the last pages once all are in place, when pages have
        // taken the places of earlier files; into an empty directory it
        // is done. It waits apart from the workers waiting for room, so
        // that the wake-ups as the pages go in place, which only those
        // need, find no one to wake.
        if (!earlier_kept_.load(std::memory_order_relaxed)) return;
        finished_.wait(0, std::memory_order_acquire);
        if (!stopped_.load()) remove_earlier_files();
        return;
      }
      const size_t i = order_[taken].page, piece = order_[taken].piece;
      // A piece that the worker of its page's file took on itself is done.
      if (piece > 0 && piece_at(i, piece).taken.load(std::memory_order_relaxed)) continue;
      // Page i takes the slot of page i - window, once that is in place,
      // and the earlier file that page replaced, still at the slot's
      // temporary name, goes first. The page that goes ahead has a slot of
      // its own; the earlier file of the page a window before it goes with
      // those of the last pages.
      const bool ahead = i == ahead_;
      for (size_t placed = placed_.load(std::memory_order_acquire); !ahead && i >= placed + window_;
           placed = placed_.load(std::memory_order_acquire))
        placed_.wait(placed, std::memory_order_acquire);
      if (stopped_.load()) return;
      if (piece > 0) {
        render_apart(i, piece);
        continue;
      }
      if (!ahead && i >= window_) remove_earlier(&drafted_[i - window_]);
      Drafted& page = drafted_[i];
      try {
        const PlannedPage& planned = plan_.pages[i];
        page.failure = store_->draft(
            planned.file, [&](PageSink* sink) { render(i, sink); }, ahead ? window_ : i % window_,
            !shared_name_[i], workspace, &page.draft);
        page.written = !page.failure;
        if (page.written && !shared_name_[i]) {
          page.earlier_kept = !page.draft.direct && store_->exchange(planned.file, page.draft);
          page.placed = page.draft.direct || page.earlier_kept;
          if (page.earlier_kept) earlier_kept_.store(true, std::memory_order_relaxed);
        }
      } catch (...) {
        page.thrown = std::current_exception();
      }
      done_[i].store(1, std::memory_order_release);
      done_[i].notify_one();
    }
  }

  // Page i into `sink`: whole, or piece by piece, each piece that no other
  // worker took rendered here, the others as they were rendered apart.
  // Whatever a piece threw is thrown here, at its place in the page.
  void render(size_t i, PageSink* sink) {
    const PlannedPage& planned = plan_.pages[i];
    const size_t pieces = pieces_of(i);
    if (pieces == 1) {
      theme_.render_into(planned, info_, sink);
      return;
    }
    theme_.render_piece(planned, info_, 0, pieces, sink);
    for (size_t k = 1; k < pieces; ++k) {
      Piece& piece = piece_at(i, k);
      if (!piece.taken.exchange(true)) {
        theme_.render_piece(planned, info_, k, pieces, sink);
        continue;
      }
      piece.done.wait(0, std::memory_order_acquire);
      if (piece.thrown) std::rethrow_exception(piece.thrown);
      sink->write(piece.text);
      std::string().swap(piece.text);
    }
  }

  // Piece `k` of page i, unless its page's worker took it, into memory.
  void render_apart(size_t i, size_t k) {
    Piece& piece = piece_at(i, k);
    if (piece.taken.exchange(true)) return;
    try {
      StringSink text;
      theme_.render_piece(plan_.pages[i], info_, k, pieces_of(i), &text);
      piece.text = text.take();
    } catch (...) {
      piece.thrown = std::current_exception();
    }
    piece.done.store(1, std::memory_order_release);
    piece.done.notify_one();
  }

  size_t pieces_of(size_t i) const { return piece_from_[i + 1] - piece_from_[i]; }
  struct Piece;
  Piece& piece_at(size_t i, size_t k) { return pieces_[piece_from_[i] + k]; }

  // Removes the earlier file that `page` replaced, if it is kept still.
  void remove_earlier(Drafted* page) {
    if (!page->earlier_kept) return;
    store_->discard(page->draft);
    page->earlier_kept = false;
  }

  // With every page in place: the earlier files of the last pages, whose
  // slots no page took again, go; the workers and the caller take them
  // one by one.
  void remove_earlier_files() {
    const size_t from = drafted_.size() > window_ ? drafted_.size() - window_ : 0;
    // First that of the page a window before the one that went ahead.
    const size_t extra = ahead_ != kNoPage ? 1 : 0;
    for (size_t j; (j = removing_.fetch_add(1)) < extra + drafted_.size() - from;)
      remove_earlier(&drafted_[j < extra ? ahead_ - window_ : from + j - extra]);
  }

  // Every page is in place (or the run stops): the workers that wait for
  // that go on.
  void all_placed() {
    placed_.notify_all();
    finished_.store(1, std::memory_order_release);
    finished_.notify_all();
  }

  void stop() {
    stopped_.store(true);
    // Every waiting worker gets past its wait and sees the stop.
    placed_.store(size_t(-1) / 2);
    all_placed();
    pool_->wait();
  }

  // Stops the workers and removes their directories, empty by then.
  void finish() {
    stop();
    for (const Workspace& w : workspaces_) store_->close_workspace(w.index, w.path);
    workspaces_.clear();
  }

  [[noreturn]] static void rethrow(const std::exception_ptr& thrown) {
    try {
      std::rethrow_exception(thrown);
    } catch (const CheckFailure& failure) {
      check_failed_again(failure);
    }
  }

  PoolUse pool_;
  const SitePlan& plan_;
  const Theme& theme_;
  const SiteInfo& info_;
  PageStore* store_;
  size_t window_;
  // The page that goes ahead of its window, if any.
  size_t ahead_ = kNoPage;

  // Page i is written by the worker that takes i from next_, and read by
  // the caller once done_[i] is set.
  std::vector<Drafted> drafted_;
  std::vector<std::atomic<int>> done_;
  // Whether another page of the plan has page i's name.
  std::vector<bool> shared_name_;
  // A piece of a page rendered apart: taken by one worker, which sets
  // `done` once `text` (or `thrown`) is made.
  struct Piece {
    std::atomic<bool> taken{false};
    std::atomic<int> done{0};
    std::string text;
    std::exception_ptr thrown;
  };
  // The pieces of page i are pieces_[piece_from_[i]] up to those of page
  // i + 1; a page rendered whole has one.
  std::vector<size_t> piece_from_;
  std::unique_ptr<Piece[]> pieces_;
  // The pages' pieces in the order workers take them, and the next one to
  // take.
  struct Take {
    size_t page;
    size_t piece;
  };
  std::vector<Take> order_;
  std::atomic<size_t> next_{0};
  // The next of the last pages whose earlier file is to go.
  std::atomic<size_t> removing_{0};
  // The pages in place; past every page once the workers are to stop.
  std::atomic<size_t> placed_{0};
  // Every page is in place, or the run stops (an int: a futex of its own).
  std::atomic<int> finished_{0};
  // A worker has put a page in the place of an earlier file.
  std::atomic<bool> earlier_kept_{false};
  std::atomic<bool> stopped_{false};
  // The directory of each worker's temporary files, which the worker makes
  // and the caller removes once the workers are gone.
  std::vector<Workspace> workspaces_;
};

}  // namespace

std::optional<RunError> write_site(const RunModel& model, const Theme& theme,
                                   const SiteOptions& options) {
  const SitePlan plan = plan_site(model, options.plan);
  SiteInfo info = options.info;
  info.model = &model;
  info.plan = &plan;
  PageStore store(options.store);
  theme.begin_site(info);
  if (options.jobs <= 1) {
    // One thread: no worker, no workspace.
    if (auto failure = write_in_order(plan, theme, info, &store, 0, false)) return failure;
  } else if (auto failure = PageWriters(plan, theme, info, &store, options.jobs, options.pool).run()) {
    return failure;
  }
  for (const ThemeFile& file : theme.files(info))
    if (auto failure = file.render ? store.store_rendered(file.path, file.render)
                                   : store.store(file.path, file.text))
      return failure;
  return std::nullopt;
}
