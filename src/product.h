// product: the name, versions and home page that the program shows.
#pragma once

/// Version shown in the start-up banner.
inline constexpr const char* kBannerVersion = "2.0";
/// Version shown in every page footer.
inline constexpr const char* kFooterVersion = "2.6";
/// The product home page, in the banner and in every page footer.
inline constexpr const char* kHomePageUrl = "https://kivra-docs.org/";
