// collect: a walker thread, a pool of scanning workers, and the merge in
// the calling thread, which takes the steps in walk order.
//
// The walk hands its steps over in batches; workers claim files in walk
// order, never more than a window ahead of the merge; the merge takes
// every step at the front that is ready at once. So the threads meet at
// the lock about once per file, not once per step and thread.
#include "collect.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "scan_file.h"
#include "walk.h"

namespace {

// Files a worker may scan ahead of the merge: their records wait in memory
// until their turn. Enough for the other workers to go on for as long as
// one of them takes over the largest file of a tree (tens of MB), unless
// the records waiting grow large.
constexpr size_t kWindowFiles = 4096;
constexpr size_t kWindowFilesPerWorker = 64;
constexpr size_t kWindowBytes = size_t(32) << 20;
// Steps the walk may go ahead of the merge at most.
constexpr size_t kMaxQueuedSteps = 1 << 16;
// Steps the walk hands over at once; while the lock is taken, it walks on
// up to the larger number rather than wait: it decides when the files
// come.
constexpr size_t kBatch = 64;
constexpr size_t kLongBatch = 1024;
// Results that wake the merge at once, while the workers are busy.
constexpr size_t kMergeBatch = 32;
// Files a worker claims at once and scans in turn, handing their results
// in together: most files take a few microseconds, and the workers would
// otherwise queue at the lock. Once a batch's scans have read this many
// bytes, the worker hands in what it has and gives the rest back for any
// worker to claim, so that large files side by side in the walk are
// scanned side by side too.
constexpr size_t kClaimBatch = 8;
constexpr size_t kClaimBatchBytes = 256 << 10;

// Prints the progress line PREFIX TEXT, when progress lines are asked for.
void print_progress(const CollectOptions& options, const char* prefix, const std::string& text) {
  if (!options.progress) return;
  std::fputs(prefix, options.progress);
  std::fwrite(text.data(), 1, text.size(), options.progress);
  std::fputc('\n', options.progress);
}

// Grafts `part`, made of the record of the scanned file of `step`, onto
// the model (none: the record files nothing), and reports the record's
// warnings in their order.
void merge_record(const CollectOptions& options, RunModel* model, const WalkStep& step,
                  const FileRecord& record, FilePart* part) {
  if (part) graft_part(model, step.libname, step.modname, part);
  if (!options.warnings) return;
  for (const ScanEvent& e : record)
    if (e.kind == ScanEvent::Kind::kWarning) options.warnings->source(e.warning);
}

class Pipeline : public WalkSink {
 public:
  Pipeline(const CollectOptions& options, RunModel* model)
      : options_(options),
        model_(model),
        window_(kWindowFiles + kWindowFilesPerWorker * options.jobs) {}

  std::optional<RunError> run(const std::string& root) {
    PoolUse pool(options_.pool);
    pool->start([this, &root] {
      try {
        walk_tree(root, *this, options_.readers, options_.every_file);
      } catch (const std::bad_alloc&) {
        batch_.push_back({WalkStep::Kind::kStop, {}, {}, {}, {"kivra: out of memory\n", 1}});
      }
      std::lock_guard lock(mutex_);
      hand_over();
      walk_done_ = true;
      work_.notify_all();
      merge_.notify_one();
    });
    for (unsigned i = 0; i < options_.jobs; ++i) pool->start([this] { work(); });
    // Whatever ends the merge, out of memory included, the threads stop
    // and their tasks end first.
    std::optional<RunError> failure;
    std::exception_ptr thrown;
    try {
      failure = merge();
    } catch (...) {
      thrown = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      work_.notify_all();
      room_.notify_all();
    }
    pool->wait();
    if (thrown) std::rethrow_exception(thrown);
    return failure;
  }

  bool take(WalkStep step) override {
    batch_.push_back(std::move(step));
    bool stop = batch_.back().kind == WalkStep::Kind::kStop;
    // While a worker waits for a file, a file goes to it at once: the
    // scans start as the walk finds files, not a batch later.
    bool wanted = batch_.back().kind == WalkStep::Kind::kFile &&
                  idle_.load(std::memory_order_relaxed) > 0;
    if (batch_.size() < kBatch && !stop && !wanted) return true;
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
      if (batch_.size() < kLongBatch && !stop) return true;
      lock.lock();
    }
    room_.wait(lock, [this] { return stopping_ || slots_.size() < kMaxQueuedSteps; });
    if (stopping_) return false;
    hand_over();
    return true;
  }

 private:
  struct Slot {
    WalkStep step;
    size_t index;  // in the walk
    bool done = false;
    ScanResult result;
    // What the record adds to the model; none where it is empty, as most
    // files' are.
    std::unique_ptr<FilePart> part;
    size_t bytes = 0;  // the record's, about
  };

  // About how much memory `record` holds.
  static size_t record_bytes(const FileRecord& record) {
    size_t bytes = record.capacity() * sizeof(ScanEvent);
    for (const ScanEvent& e : record) {
      bytes += e.tag.capacity() + e.warning.text.capacity() + e.warning.pos.file.capacity();
      if (!e.entry) continue;
      const DocEntry& d = *e.entry;
      bytes += sizeof(DocEntry) + d.name.capacity() + d.decl.capacity() + d.pos.file.capacity();
      for (const DocPart& p : d.parts) bytes += sizeof(DocPart) + p.text.capacity() + p.member.capacity();
      for (const std::string& tag : d.tags) bytes += sizeof(std::string) + tag.capacity();
      bytes += d.title.capacity() + spans_bytes(d.summary) + text_bytes(d.description);
      for (const auto* fields : {&d.params, &d.members})
        for (const DocField& f : *fields)
          bytes += sizeof(DocField) + f.name.capacity() + f.direction.capacity() + text_bytes(f.text);
      for (const DocSection& section : d.sections)
        bytes += sizeof(DocSection) + section.title.capacity() + text_bytes(section.text);
    }
    return bytes;
  }
  // The same for the rendered forms' values, whose texts are most of a
  // kernel-doc or Doxygen record.
  static size_t spans_bytes(const DocSpans& spans) {
    size_t bytes = spans.capacity() * sizeof(DocSpan);
    for (const DocSpan& span : spans) bytes += span.text.capacity() + span.target.capacity();
    return bytes;
  }
  static size_t text_bytes(const DocText& text) {
    size_t bytes = text.capacity() * sizeof(DocBlock);
    for (const DocBlock& b : text) {
      bytes += spans_bytes(b.spans) + b.code.capacity() + b.items.capacity() * sizeof(DocSpans);
      for (const DocSpans& item : b.items) bytes += spans_bytes(item);
    }
    return bytes;
  }

  // Moves the walk's batch into the queue (the lock is held).
  void hand_over() {
    if (batch_.empty()) return;
    bool was_empty = slots_.empty();
    size_t files = 0;
    for (WalkStep& step : batch_) {
      if (step.kind == WalkStep::Kind::kFile) ++files;
      slots_.push_back({std::move(step), base_ + slots_.size(), false, {}, {}});
    }
    queued_files_ += files;
    batch_.clear();
    // As many waiting workers wake as there are files, up to all of them;
    // each that finds more files than it claims wakes one more.
    for (size_t woken = 0; woken < std::min(files, idle_.load()); ++woken) work_.notify_one();
    if (was_empty) merge_.notify_one();
  }

  // The next files a worker may scan, up to `most` of them, appended to
  // `batch` (the lock is held).
  void claim(std::vector<Slot*>* batch, size_t most) {
    // Files given back come first: they are the earliest.
    while (batch->size() < most && !returned_.empty()) {
      batch->push_back(returned_.back());
      returned_.pop_back();
      ++claimed_files_;
    }
    if (next_claim_ < base_) next_claim_ = base_;
    while (batch->size() < most && next_claim_ < base_ + slots_.size()) {
      Slot& s = slots_[next_claim_ - base_];
      if (s.step.kind != WalkStep::Kind::kFile) {
        ++next_claim_;
        continue;
      }
      if (claimed_files_ >= merged_files_ + window_ || held_bytes_ >= kWindowBytes) return;
      ++next_claim_;
      ++claimed_files_;
      batch->push_back(&s);
    }
  }

  // A scanned file's result, before the worker hands it in.
  struct Scanned {
    Slot* slot;
    ScanResult result;
    std::unique_ptr<FilePart> part;
    size_t bytes;
  };

  // Hands in the results of `scanned` (the lock is held).
  void hand_in(std::vector<Scanned>* scanned) {
    for (Scanned& s : *scanned) {
      s.slot->result = std::move(s.result);
      s.slot->part = std::move(s.part);
      s.slot->bytes = s.bytes;
      held_bytes_ += s.bytes;
      s.slot->done = true;
    }
    done_files_ += scanned->size();
    scanned->clear();
    // The merge wakes for a batch of results, not for each one.
    if (done_files_ - merged_files_ >= kMergeBatch && slots_.front().done) merge_.notify_one();
  }

  // Gives back the files of `batch` from `from` on, unscanned (the lock is
  // held).
  void give_back(const std::vector<Slot*>& batch, size_t from) {
    returned_.insert(returned_.end(), batch.begin() + long(from), batch.end());
    std::sort(returned_.begin(), returned_.end(),
              [](const Slot* a, const Slot* b) { return a->index > b->index; });
    claimed_files_ -= batch.size() - from;
    work_.notify_all();
  }

  void work() {
    FileScanner scanner(*options_.rules, {}, options_.form_readers);
    std::vector<Slot*> batch;
    std::vector<Scanned> scanned;
    std::unique_lock lock(mutex_);
    for (;;) {
      if (stopping_) return;
      // Near the end of the walk, a batch is no larger than the workers'
      // share of what is left.
      size_t left = walk_done_ ? queued_files_ - claimed_files_ : kClaimBatch * options_.jobs;
      claim(&batch, std::clamp<size_t>(left / options_.jobs, 1, kClaimBatch));
      if (!batch.empty()) {
        if (idle_ > 0 && claimed_files_ < queued_files_) work_.notify_one();
        // The slots stay in place until the merge has taken their results.
        lock.unlock();
        size_t read = 0, i = 0;
        for (; i < batch.size() && read < kClaimBatchBytes; ++i) {
          ScanResult result = scanner.scan(batch[i]->step.text);
          read += result.bytes_read;
          size_t bytes = record_bytes(result.record);
          // The file's part of the model is made here, side by side, so
          // that the merge only grafts it on.
          std::unique_ptr<FilePart> part;
          if (!result.failure && !result.record.empty())
            part = std::make_unique<FilePart>(file_part(result.record));
          scanned.push_back({batch[i], std::move(result), std::move(part), bytes});
        }
        lock.lock();
        hand_in(&scanned);
        if (i < batch.size()) give_back(batch, i);
        batch.clear();
        continue;
      }
      // Before this worker waits or ends, the merge takes what is ready.
      if (!slots_.empty() &&
          (slots_.front().step.kind != WalkStep::Kind::kFile || slots_.front().done))
        merge_.notify_one();
      if (walk_done_ && claimed_files_ == queued_files_) return;
      ++idle_;
      work_.wait(lock);
      --idle_;
    }
  }

  void show_file_line(const Slot& s) {
    if (file_line_shown_) return;
    print_progress(options_, "file: ", s.step.text);
    file_line_shown_ = true;
  }

  // Takes one step at the front that is ready.
  void merge_step(Slot& s, std::optional<RunError>* failure) {
    switch (s.step.kind) {
      case WalkStep::Kind::kModule:
        print_progress(options_, "module: ", s.step.text);
        break;
      case WalkStep::Kind::kStop:
        *failure = std::move(s.step.stop);
        break;
      case WalkStep::Kind::kFile:
        show_file_line(s);
        file_line_shown_ = false;
        if (s.result.failure) {
          *failure = std::move(s.result.failure);
        } else {
          merge_record(options_, model_, s.step, s.result.record, s.part.get());
          s.part.reset();
          s.result.record.clear();
        }
        break;
    }
  }

  std::optional<RunError> merge() {
    std::unique_lock lock(mutex_);
    std::vector<Slot*> run;
    for (;;) {
      if (slots_.empty()) {
        if (walk_done_) return std::nullopt;
        wait(lock);
        continue;
      }
      // The steps at the front that are ready; they are taken without the
      // lock, since no other thread touches them any more.
      run.clear();
      for (Slot& s : slots_) {
        if (s.step.kind == WalkStep::Kind::kFile && !s.done) break;
        run.push_back(&s);
      }
      if (run.empty()) {
        // The front file is still being scanned: its line shows meanwhile.
        show_file_line(slots_.front());
        wait(lock);
        continue;
      }
      lock.unlock();
      std::optional<RunError> failure;
      size_t files = 0, bytes = 0;
      for (Slot* s : run) {
        merge_step(*s, &failure);
        if (failure) return failure;
        if (s->step.kind == WalkStep::Kind::kFile) ++files;
        bytes += s->bytes;
      }
      lock.lock();
      for (size_t i = 0; i < run.size(); ++i) slots_.pop_front();
      base_ += run.size();
      merged_files_ += files;
      held_bytes_ -= bytes;
      // The window has moved on, and the queue has room.
      work_.notify_all();
      room_.notify_one();
    }
  }

  // Waits for a change; what is printed so far shows meanwhile.
  void wait(std::unique_lock<std::mutex>& lock) {
    if (options_.progress) std::fflush(options_.progress);
    merge_.wait(lock);
  }

  const CollectOptions& options_;
  RunModel* model_;
  const size_t window_;

  // The walker's own: steps not handed over yet.
  std::vector<WalkStep> batch_;
  // The merge's own: the "file: " line of the front step is out.
  bool file_line_shown_ = false;

  std::mutex mutex_;
  std::condition_variable work_;   // a file to claim, or the end
  std::condition_variable merge_;  // the front step is ready
  std::condition_variable room_;   // the queue has room for the walk
  std::deque<Slot> slots_;
  std::vector<Slot*> returned_;  // given back unscanned, the earliest last
  size_t base_ = 0;           // walk index of slots_.front()
  size_t next_claim_ = 0;     // walk index where workers look for a file next
  size_t queued_files_ = 0;   // files handed over by the walk
  size_t claimed_files_ = 0;  // files claimed by workers
  size_t done_files_ = 0;     // files scanned
  size_t merged_files_ = 0;   // files the merge has taken
  size_t held_bytes_ = 0;     // in the records scanned and not yet merged
  // Workers waiting for a file: changed under the lock, read without it
  // by the walk, which only needs to know about when to hand files over.
  std::atomic<size_t> idle_{0};
  bool walk_done_ = false;
  bool stopping_ = false;
};

// With one worker, the walk's own thread does it all: each file is scanned
// and merged as the walk takes it, and the listings are read in the walk.
// The steps, their order, the lines printed and where a failure stops the
// run are those of the pipeline; only the threads handing work to each
// other are gone.
class InOrder : public WalkSink {
 public:
  InOrder(const CollectOptions& options, RunModel* model)
      : options_(options), model_(model), scanner_(*options.rules, {}, options.form_readers) {}

  std::optional<RunError> run(const std::string& root) {
    try {
      walk_tree(root, *this, 0, options_.every_file);
    } catch (const std::bad_alloc&) {
      // As the walker thread's: the walk running out of memory is a stop.
      if (!failure_) failure_ = RunError{"kivra: out of memory\n", 1};
    }
    if (thrown_) std::rethrow_exception(thrown_);
    return std::move(failure_);
  }

  bool take(WalkStep step) override {
    // What the merge throws passes the walk by and ends the run, as the
    // pipeline's merge does.
    try {
      switch (step.kind) {
        case WalkStep::Kind::kModule:
          print_progress(options_, "module: ", step.text);
          return true;
        case WalkStep::Kind::kStop:
          failure_ = std::move(step.stop);
          return false;
        case WalkStep::Kind::kFile:
          break;
      }
      print_progress(options_, "file: ", step.text);
      ScanResult result = scanner_.scan(step.text);
      if (result.failure) {
        failure_ = std::move(result.failure);
        return false;
      }
      FilePart part = file_part(result.record);
      merge_record(options_, model_, step, result.record, result.record.empty() ? nullptr : &part);
      return true;
    } catch (...) {
      thrown_ = std::current_exception();
      return false;
    }
  }

 private:
  const CollectOptions& options_;
  RunModel* model_;
  FileScanner scanner_;
  std::optional<RunError> failure_;
  std::exception_ptr thrown_;
};

}  // namespace

std::optional<RunError> collect(const std::string& root, const CollectOptions& options,
                                RunModel* model) {
  if (options.jobs <= 1) return InOrder(options, model).run(root);
  return Pipeline(options, model).run(root);
}
