// thread_pool: a queue of tasks under one lock; a task that finds a
// thread idle wakes it, any other makes a thread, outside the lock.
#include "thread_pool.h"

#include <pthread.h>

#include <algorithm>
#include <csignal>

ThreadPool::~ThreadPool() {
  let_go();
  // No thread is made any more: the list stays as it is.
  std::lock_guard made(threads_mutex_);
  for (std::thread& t : threads_) t.join();
}

void ThreadPool::start(std::function<void()> task) {
  std::unique_lock lock(mutex_);
  const uint64_t id = next_id_++;
  queue_.push_back({id, std::move(task)});
  ++running_;
  // Each idle thread, and each being made, takes one queued task; a task
  // beyond them gets a thread of its own.
  if (idle_ + starting_ >= queue_.size()) {
    lock.unlock();
    work_.notify_one();
    return;
  }
  // The thread is made outside the lock: a thread made a moment ago takes
  // its task meanwhile, where it waited for the lock while the threads
  // after it were made.
  ++starting_;
  lock.unlock();
  // The new thread never takes the stop signals, whatever the mask of the
  // thread that starts it.
  sigset_t stop, before;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, &before);
  try {
    std::lock_guard made(threads_mutex_);
    threads_.emplace_back([this] { serve(); });
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    lock.lock();
    --starting_;
    // The task is not started where no thread took it yet; another thread
    // may have taken it, and then it runs.
    auto queued = std::find_if(queue_.begin(), queue_.end(), [id](const Task& t) { return t.id == id; });
    if (queued != queue_.end()) {
      queue_.erase(queued);
      --running_;
      throw;
    }
    return;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void ThreadPool::wait() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return running_ == 0; });
}

size_t ThreadPool::threads() const {
  std::lock_guard lock(threads_mutex_);
  return threads_.size();
}

void ThreadPool::let_go() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return running_ == 0; });
  stopping_ = true;
  lock.unlock();
  work_.notify_all();
}

void ThreadPool::serve() {
  std::unique_lock lock(mutex_);
  --starting_;
  for (;;) {
    if (queue_.empty()) {
      if (stopping_) return;
      ++idle_;
      work_.wait(lock);
      --idle_;
      continue;
    }
    std::function<void()> task = std::move(queue_.front().run);
    queue_.pop_front();
    lock.unlock();
    task();
    // What the task holds goes before the pool hears that it is done.
    task = nullptr;
    lock.lock();
    if (--running_ == 0) done_.notify_all();
  }
}
