// read_ahead: a heap of the listings known and not yet read, keyed by
// their place in the walk; readers take the first, read it unlocked, and
// queue the listings it leads to. The walk takes each listing in turn from
// its parent, waiting for it or reading it itself.
#include "read_ahead.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// Entries read ahead and not yet taken by the walk, at most: with a few
// hundred bytes to an entry, some MB.
constexpr size_t kAheadEntries = 1 << 16;

}  // namespace

struct ReadAhead::Node {
  enum class State { kQueued, kReading, kRead };

  Node(bool module_dir, std::string path, std::vector<uint32_t> key, std::vector<DirId> walk_path)
      : module_dir(module_dir), path(std::move(path)), key(std::move(key)), walk_path(std::move(walk_path)) {}

  const bool module_dir;
  const std::string path;
  // Its place in walk order: the key of its parent, then 2 x its entry's
  // index in the parent's listing, plus 1 for a level (an entry's module
  // directory comes before the entry's own level).
  const std::vector<uint32_t> key;
  // For a level: the directories on the way down to it.
  const std::vector<DirId> walk_path;

  State state = State::kQueued;
  Level level;
  ModuleDir dir;
  size_t entries = 0;  // counted in held_ from its read to its taking
  // The listings its entries lead to, by their last key, in walk order.
  std::vector<std::pair<uint32_t, std::shared_ptr<Node>>> children;
  size_t next_child = 0;  // the walk's own: where to look next
};

ReadAhead::ReadAhead(const std::string& root, unsigned readers, bool every_file)
    : every_file_(every_file) {
  // The walk reads the root itself, at once: it is the first listing it
  // needs. Its first reader starts the others, so that the walk goes on
  // meanwhile.
  root_ = std::make_shared<Node>(false, root, std::vector<uint32_t>{}, std::vector<DirId>{});
  // Room for all of them: the first reader adds the others while the walk
  // may already be ending and joining the first; it adds them once this
  // has let go of the lock.
  std::lock_guard lock(mutex_);
  readers_.reserve(std::max(1u, readers));
  readers_.emplace_back([this, more = std::max(1u, readers) - 1] {
    std::vector<std::thread> others;
    for (unsigned i = 0; i < more; ++i) others.emplace_back([this] { work(); });
    {
      std::lock_guard lock(mutex_);
      for (std::thread& t : others) readers_.push_back(std::move(t));
    }
    work();
  });
}

ReadAhead::~ReadAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  // The first reader has started the others once it is done.
  readers_.front().join();
  for (size_t i = 1; i < readers_.size(); ++i) readers_[i].join();
}

std::shared_ptr<ReadAhead::Node> ReadAhead::root() { return std::move(root_); }

std::shared_ptr<ReadAhead::Node> ReadAhead::child(Node& parent, size_t index, bool module_dir) {
  uint32_t slot = uint32_t(2 * index + (module_dir ? 0 : 1));
  auto& children = parent.children;
  while (parent.next_child < children.size() && children[parent.next_child].first < slot)
    ++parent.next_child;
  if (parent.next_child == children.size() || children[parent.next_child].first != slot) return nullptr;
  return std::move(children[parent.next_child++].second);
}

Level ReadAhead::take_level(Node& node) {
  wait_read(node);
  return std::move(node.level);
}

ModuleDir ReadAhead::take_module_dir(Node& node) {
  wait_read(node);
  return std::move(node.dir);
}

// Reads `node`, which the caller has marked as being read, and plans and
// queues what it leads to.
void ReadAhead::read(Node& node) {
  std::vector<std::pair<uint32_t, std::shared_ptr<Node>>> children;
  size_t entries = 0;
  if (node.module_dir) {
    node.dir = read_module_dir(node.path);
    entries = node.dir.sources.size();
  } else {
    node.level = read_level(node.path, every_file_);
    const Level& level = node.level;
    entries = level.entries.size();
    std::vector<DirId> walk_path = node.walk_path;
    if (level.known) walk_path.push_back(level.self);
    for (size_t i = 0; i < level.entries.size(); ++i) {
      const Entry& e = level.entries[i];
      // The walk stops at a path too long; nothing after it is read.
      if (node.path.size() + 1 + e.name.size() >= kPathLimit) break;
      std::string path = node.path + "/" + e.name;
      auto key_of = [&](uint32_t last) {
        std::vector<uint32_t> key = node.key;
        key.push_back(last);
        return key;
      };
      if (reads_module_dir(e)) {
        uint32_t slot = uint32_t(2 * i);
        children.emplace_back(
            slot, std::make_shared<Node>(true, path.substr(0, path.size() - 2), key_of(slot), std::vector<DirId>{}));
      }
      if (descends_into(e, walk_path, every_file_)) {
        uint32_t slot = uint32_t(2 * i + 1);
        children.emplace_back(slot, std::make_shared<Node>(false, std::move(path), key_of(slot), walk_path));
      }
    }
  }
  std::lock_guard lock(mutex_);
  node.state = Node::State::kRead;
  node.entries = entries + 1;
  held_ += node.entries;
  for (auto& [slot, child] : children) {
    queue_.push_back({child->key, child});
    std::push_heap(queue_.begin(), queue_.end(), Later());
  }
  node.children = std::move(children);
  read_.notify_all();
  if (!node.children.empty()) work_.notify_all();
}

void ReadAhead::wait_read(Node& node) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (node.state == Node::State::kRead) break;
    if (node.state == Node::State::kQueued) {
      // No reader has begun it: the walk reads it now rather than wait.
      node.state = Node::State::kReading;
      lock.unlock();
      read(node);
      lock.lock();
      continue;
    }
    read_.wait(lock);
  }
  bool full = held_ >= kAheadEntries;
  held_ -= node.entries;
  node.entries = 0;
  if (full && held_ < kAheadEntries) work_.notify_all();
}

void ReadAhead::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if (queue_.empty() || held_ >= kAheadEntries) {
      work_.wait(lock);
      continue;
    }
    std::pop_heap(queue_.begin(), queue_.end(), Later());
    std::shared_ptr<Node> node = queue_.back().node.lock();
    queue_.pop_back();
    // A node the walk has passed over, or begun reading itself.
    if (!node || node->state != Node::State::kQueued) continue;
    node->state = Node::State::kReading;
    lock.unlock();
    try {
      read(*node);
      lock.lock();
    } catch (const std::bad_alloc&) {
      // The walk reads it again itself, and reports a failure there.
      lock.lock();
      node->state = Node::State::kQueued;
      read_.notify_all();
    }
  }
}
