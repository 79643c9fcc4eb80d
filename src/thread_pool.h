// thread_pool: threads made once and lent to the stages of a run in turn,
// the scan's and then the page writers', so that a run makes its threads
// once and no stage waits for threads to end.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// Runs tasks on threads of its own, made when a task finds none idle.
/// The threads never take SIGINT or SIGTERM, which go to the thread that
/// started the run. Safe to use from any thread.
class ThreadPool {
 public:
  ThreadPool() = default;
  /// Lets the threads go, and waits for them to end.
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  /// Runs `task` on an idle thread, or on a new one when none is idle. A
  /// task must not throw.
  void start(std::function<void()> task);
  /// Waits until every task started so far has returned.
  void wait();
  /// The threads made so far.
  size_t threads() const;
  /// Once every task has ended, tells the threads to end, and does not
  /// wait for them: they end beside what the caller does next, and the
  /// pool's end finds them gone. The pool takes no task after.
  void let_go();

 private:
  void serve();

  struct Task {
    uint64_t id;  // in the order started
    std::function<void()> run;
  };

  mutable std::mutex mutex_;
  std::condition_variable work_;  // a task to take, or the end
  std::condition_variable done_;  // no task is running
  std::deque<Task> queue_;
  uint64_t next_id_ = 0;
  // The threads, which are made outside mutex_.
  mutable std::mutex threads_mutex_;
  std::vector<std::thread> threads_;
  size_t starting_ = 0;  // threads being made, which take a task each
  size_t idle_ = 0;     // threads waiting for a task
  size_t running_ = 0;  // tasks started and not returned
  bool stopping_ = false;
};

/// Runs tasks on `pool`, or where that is null on a pool of its own,
/// whose threads end with it.
class PoolUse {
 public:
  explicit PoolUse(ThreadPool* pool) : pool_(pool ? pool : &own_) {}
  ThreadPool& operator*() { return *pool_; }
  ThreadPool* operator->() { return pool_; }

 private:
  ThreadPool own_;
  ThreadPool* pool_;
};
