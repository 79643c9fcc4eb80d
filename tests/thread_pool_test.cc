// Tests of the thread pool: tasks side by side, threads lent again, the
// wait for every task, and the stop signals kept from its threads.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include "thread_pool.h"

namespace {

// Tasks that each wait until all `count` of them run at once; met() is
// false when they did not within a generous time (a pool running them in
// turn).
class Meeting {
 public:
  explicit Meeting(size_t count) : count_(count) {}
  void arrive() {
    std::unique_lock lock(mutex_);
    if (++arrived_ == count_) all_.notify_all();
    if (!all_.wait_for(lock, std::chrono::seconds(20), [this] { return arrived_ >= count_; }))
      met_ = false;
  }
  bool met() {
    std::lock_guard lock(mutex_);
    return met_ && arrived_ == count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable all_;
  size_t count_;
  size_t arrived_ = 0;
  bool met_ = true;
};

TEST(ThreadPool, TasksRunSideBySideAndThreadsAreLentAgain) {
  ThreadPool pool;
  for (size_t round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Meeting meeting(6);
    for (int i = 0; i < 6; ++i) pool.start([&] { meeting.arrive(); });
    pool.wait();
    EXPECT_TRUE(meeting.met());
    // The threads of the first round take the later rounds' tasks.
    EXPECT_EQ(pool.threads(), 6u);
  }
  // Fewer tasks than threads make none.
  Meeting two(2);
  for (int i = 0; i < 2; ++i) pool.start([&] { two.arrive(); });
  pool.wait();
  EXPECT_TRUE(two.met());
  EXPECT_EQ(pool.threads(), 6u);
}

TEST(ThreadPool, WaitAndLettingGoComeOnceEveryTaskHasEnded) {
  ThreadPool pool;
  std::atomic<int> ended{0};
  // Tasks that start tasks: the wait covers those too.
  for (int i = 0; i < 8; ++i)
    pool.start([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      pool.start([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++ended;
      });
      ++ended;
    });
  pool.wait();
  EXPECT_EQ(ended.load(), 16);
  std::atomic<int> later{0};
  for (int i = 0; i < 4; ++i)
    pool.start([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ++later;
    });
  pool.let_go();
  EXPECT_EQ(later.load(), 4);
  // A pool with nothing started does not wait.
  ThreadPool idle;
  idle.wait();
  EXPECT_EQ(idle.threads(), 0u);
}

TEST(ThreadPool, ItsThreadsNeverTakeTheStopSignals) {
  // Started from a thread that takes them, as the run's first thread does.
  sigset_t none, before;
  sigemptyset(&none);
  pthread_sigmask(SIG_SETMASK, &none, &before);
  ThreadPool pool;
  std::atomic<int> blocked{0};
  for (int i = 0; i < 3; ++i)
    pool.start([&] {
      sigset_t mask;
      pthread_sigmask(SIG_BLOCK, nullptr, &mask);
      if (sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGTERM) == 1) ++blocked;
    });
  pool.wait();
  EXPECT_EQ(blocked.load(), 3);
  // The starting thread's mask is as it was.
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  EXPECT_EQ(sigismember(&mask, SIGINT), 0);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

TEST(PoolUse, LendsTheGivenPoolOrOneOfItsOwn) {
  ThreadPool shared;
  {
    PoolUse use(&shared);
    EXPECT_EQ(&*use, &shared);
    use->start([] {});
    use->wait();
  }
  EXPECT_EQ(shared.threads(), 1u);
  PoolUse own(nullptr);
  EXPECT_NE(&*own, &shared);
  std::atomic<bool> ran{false};
  own->start([&] { ran = true; });
  own->wait();
  EXPECT_TRUE(ran.load());
}

}  // namespace
