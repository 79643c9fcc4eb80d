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

/// Where a theme puts the text of a page as it renders it: in pieces, in
/// order, so that no page need be held whole.
class PageSink {
 public:
  virtual void write(std::string_view text) = 0;

 protected:
  ~PageSink() = default;
};

/// A sink that keeps the whole text.
class StringSink final : public PageSink {
 public:
  void write(std::string_view text) override { text_.append(text); }
  std::string take();

 private:
  std::string text_;
};

/// A page's text on its way to a sink: the theme appends to `text`, and
/// each spill, at a point between two parts of the page, hands it on once
/// it has grown to a buffer's worth.
class PageOut {
 public:
  explicit PageOut(PageSink* sink) : sink_(sink) {}
  PageOut(const PageOut&) = delete;
  PageOut& operator=(const PageOut&) = delete;

  std::string* text() { return &text_; }
  void spill() {
    if (text_.size() >= kSpillBytes) hand_on();
  }
  /// Hands on the rest: the page is complete.
  void finish() { hand_on(); }

 private:
  static constexpr size_t kSpillBytes = size_t(64) << 10;
  void hand_on() {
    if (!text_.empty()) sink_->write(text_);
    text_.clear();
  }
  PageSink* sink_;
  std::string text_;
};

/// A file a theme writes besides the pages (a stylesheet, a script), by
/// its path relative to the output directory: its text, or, when `render`
/// is set, what that writes into a sink, for a file too large to hold whole.
struct ThemeFile {
  std::string path;
  std::string text;
  std::function<void(PageSink*)> render = {};
  /// The whole text, either way.
  std::string whole() const;
};

class Theme {
 public:
  virtual ~Theme() = default;
  /// Called once for a site, before its pages are rendered side by side:
  /// a theme that keeps state of the run makes it here, afresh for each
  /// site. Nothing by default.
  virtual void begin_site(const SiteInfo& site) const;
  /// Renders `page` into `sink`, which has its whole text once this returns.
  /// By default the text of render, in one piece.
  virtual void render_into(const PlannedPage& page, const SiteInfo& site, PageSink* sink) const;
  /// The whole text of `page`.
  virtual std::string render(const PlannedPage& page, const SiteInfo& site) const = 0;
  /// How many pieces `page` is best rendered in side by side, when threads
  /// are to spare: 1, the default, renders it whole.
  virtual size_t pieces(const PlannedPage& page) const;
  /// Renders piece `piece` of `pieces` of `page` (`pieces` at most what
  /// pieces says) into `sink`: the pieces in order are the text that
  /// render_into writes. By default the whole page, as its one piece.
  virtual void render_piece(const PlannedPage& page, const SiteInfo& site, size_t piece,
                            size_t pieces, PageSink* sink) const;
  /// Files written after the pages; none by default.
  virtual std::vector<ThemeFile> files(const SiteInfo& site) const;
};

/// The theme named `name` ("classic"), or null when there is none.
std::unique_ptr<Theme> make_theme(std::string_view name);
