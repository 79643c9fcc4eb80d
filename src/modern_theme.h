// modern_theme: HTML5 pages with one shared stylesheet, light and dark
// colours, an A-Z index and a search page that works from file://. The
// pages keep the classic pages' file names; what only this theme writes
// goes into the directory kModernDir, a name no page file can take.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "modern_index.h"
#include "theme.h"

/// The sub-directory of the output directory with the theme's own files.
inline constexpr const char* kModernDir = "_kivra";

class ModernTheme : public Theme {
 public:
  std::string render(const PlannedPage& page, const SiteInfo& site) const override;
  /// The stylesheet, the script, the search data, the A-Z index page and
  /// the search page, all under kModernDir.
  std::vector<ThemeFile> files(const SiteInfo& site) const override;

 private:
  // The object index of the run, made on first use. Every call of one
  // theme object is for the same model and plan.
  const ModernIndex& index(const SiteInfo& site) const;
  mutable std::once_flag index_once_;
  mutable std::unique_ptr<ModernIndex> index_;
};
