// theme: how planned pages become HTML. A theme is the only place where
// markup is written; the classic theme writes the HTML 4.01 pages.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model.h"
#include "site_plan.h"

/// What a theme knows of the run besides the model and the plan.
struct SiteInfo {
  const RunModel* model = nullptr;
  const SitePlan* plan = nullptr;
  /// The target of the link from a page to a source file, from the file's
  /// path as the progress lines show it.
  std::function<std::string(const std::string& path)> source_href;
  /// The time every footer shows, in UTC; when unset, each footer shows
  /// the local time at which its page is rendered.
  std::optional<std::time_t> fixed_time;
  /// The project's name, for themes that show one.
  std::string title;
};

/// A file a theme writes besides the pages (a stylesheet, a script), by
/// its path relative to the output directory.
struct ThemeFile {
  std::string path;
  std::string text;
};

class Theme {
 public:
  virtual ~Theme() = default;
  /// Called once for a site, before its pages are rendered side by side:
  /// a theme that keeps state of the run makes it here, afresh for each
  /// site. Nothing by default.
  virtual void begin_site(const SiteInfo& site) const;
  /// The whole text of `page`.
  virtual std::string render(const PlannedPage& page, const SiteInfo& site) const = 0;
  /// Files written after the pages; none by default.
  virtual std::vector<ThemeFile> files(const SiteInfo& site) const;
};

/// The theme named `name` ("classic"), or null when there is none.
std::unique_ptr<Theme> make_theme(std::string_view name);
