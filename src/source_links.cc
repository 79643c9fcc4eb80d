// source_links: relative links from the output directory to the sources.
#include "source_links.h"

#include "walk.h"

namespace fs = std::filesystem;

namespace {

// `path` with links and dot entries resolved as far as it exists.
fs::path real_path(const fs::path& path) {
  std::error_code ignored;
  fs::path p = fs::weakly_canonical(fs::absolute(path), ignored);
  return p.empty() ? fs::absolute(path).lexically_normal() : p;
}

}  // namespace

SourceLinks::SourceLinks(const std::string& root, const std::string& output_dir)
    : relative_(true),
      shown_root_(root == "." ? "" : std::string(shown_path(root))),
      real_root_(real_path(root)),
      real_output_(real_path(output_dir)) {}

std::string SourceLinks::href(const std::string& path) const {
  if (!relative_) return path;
  // The path below the root, without the separators that join the two.
  std::string_view rest(path);
  rest.remove_prefix(std::min(rest.size(), shown_root_.size()));
  while (rest.starts_with('/')) rest.remove_prefix(1);
  return (real_root_ / rest).lexically_relative(real_output_).generic_string();
}
