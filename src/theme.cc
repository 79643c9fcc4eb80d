// theme: the themes by name.
#include "theme.h"

#include "classic_theme.h"
#include "modern_theme.h"

void Theme::begin_site(const SiteInfo&) const {}

void Theme::render_into(const PlannedPage& page, const SiteInfo& site, PageSink* sink) const {
  sink->write(render(page, site));
}

size_t Theme::pieces(const PlannedPage&) const { return 1; }

void Theme::render_piece(const PlannedPage& page, const SiteInfo& site, size_t, size_t,
                         PageSink* sink) const {
  // The piece number is ignored, so each call writes the whole page: a theme whose pieces returns
  // more than 1 must override this too, or the text repeats.
  render_into(page, site, sink);
}

std::string StringSink::take() { return std::move(text_); }

std::string ThemeFile::whole() const {
  // When render is set, text is ignored, even if it is not empty.
  if (!render) return text;
  StringSink sink;
  render(&sink);
  // Taking moves the text out of the sink without copying it.
  return sink.take();
}

std::vector<ThemeFile> Theme::files(const SiteInfo&) const { return {}; }

std::unique_ptr<Theme> make_theme(std::string_view name) {
  if (name == "classic") return std::make_unique<ClassicTheme>();
  if (name == "modern") return std::make_unique<ModernTheme>();
  return nullptr;
}
