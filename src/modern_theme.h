// modern_theme: HTML5 pages with one shared stylesheet, light and dark
// colours, an A-Z index and a search page that works from file://. The
// pages keep the classic pages' file names; what only this theme writes
// goes into the directory kModernDir, a name no page file can take.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "modern_index.h"
#include "theme.h"

/// The sub-directory of the output directory with the theme's own files.
inline constexpr const char* kModernDir = "_kivra";

class ModernTheme : public Theme {
 public:
  /// Makes the object index of the site.
  void begin_site(const SiteInfo& site) const override;
  void render_into(const PlannedPage& page, const SiteInfo& site, PageSink* sink) const override;
  std::string render(const PlannedPage& page, const SiteInfo& site) const override;
  /// The stylesheet, the script, the search data, the A-Z index page and
  /// the search page, all under kModernDir. The A-Z page is rendered as it
  /// is stored, while `site` and this theme's index of it live.
  std::vector<ThemeFile> files(const SiteInfo& site) const override;

 private:
  // The object index of the site begun last, made by begin_site (or on
  // first use, for a page rendered on its own).
  const ModernIndex& index(const SiteInfo& site) const;
  mutable std::unique_ptr<ModernIndex> index_;
};
