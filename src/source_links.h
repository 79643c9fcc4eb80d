// source_links: where the link after each comment leads from the pages to
// the source file it came from.
#pragma once

#include <filesystem>
#include <string>

/// Turns the path of a scanned file, as the progress lines show it, into
/// the target of its source link.
class SourceLinks {
 public:
  /// Links that are the paths themselves: right for pages written in the
  /// current directory, and for an absolute tree.
  SourceLinks() = default;
  /// Links from the pages in `output_dir` to the files below the relative
  /// root path `root` ("." or "./" and a path).
  SourceLinks(const std::string& root, const std::string& output_dir);

  std::string href(const std::string& path) const;

 private:
  bool relative_ = false;
  // The prefix that every path of the tree begins with, as shown.
  std::string shown_root_;
  std::filesystem::path real_root_;
  std::filesystem::path real_output_;
};
