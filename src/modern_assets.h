// modern_assets: the stylesheet and the script of the modern theme, the
// files src/theme_modern/kivra.css and kivra.js built into the program
// (cmake/embed_assets.cmake writes their definitions at build time).
#pragma once

#include <string_view>

extern const std::string_view kModernCss;
extern const std::string_view kModernJs;
