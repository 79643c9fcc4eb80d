// read_ahead: the listings of the walk, read by a pool of threads ahead of
// the walk and in its order, so that the walk itself seldom waits for the
// file system.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "listing.h"

/// Reads the listings below a root ahead of the walk that takes them. A
/// listing is read once, by a reader or by the walk when no reader has
/// begun it; readers always take the listing that comes first in walk
/// order among those they know of, and stay a bounded number of entries
/// ahead of the walk.
class ReadAhead {
 public:
  /// A listing the walk will ask for, read or not yet.
  struct Node;

  /// Starts `readers` threads (at least 1) that read from the level `root`.
  ReadAhead(const std::string& root, unsigned readers, bool every_file = false);
  /// Stops the readers and waits for them.
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  /// The root's level; the walk starts with it.
  std::shared_ptr<Node> root();
  /// The listing that entry `index` of the level `parent` leads to, a
  /// module directory or a level of its own, read or being read; null when
  /// the readers did not plan it (the walk then reads it itself). The node
  /// passes to the caller.
  std::shared_ptr<Node> child(Node& parent, size_t index, bool module_dir);
  /// The level of `node` once it is read; it passes to the caller.
  Level take_level(Node& node);
  /// The module directory of `node` once it is read.
  ModuleDir take_module_dir(Node& node);

 private:
  void read(Node& node);
  void wait_read(Node& node);
  void work();

  // Nodes to read, first in walk order at the top.
  struct Queued {
    std::vector<uint32_t> key;
    std::weak_ptr<Node> node;
  };
  struct Later {
    bool operator()(const Queued& a, const Queued& b) const { return a.key > b.key; }
  };

  std::mutex mutex_;
  std::condition_variable work_;  // a node to read, room ahead, or the end
  std::condition_variable read_;  // a node has been read
  std::vector<Queued> queue_;     // a heap by Later
  std::shared_ptr<Node> root_;
  size_t held_ = 0;  // entries read and not yet taken by the walk
  bool stopping_ = false;
  const bool every_file_;
  std::vector<std::thread> readers_;
};
