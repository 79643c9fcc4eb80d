// site: a run's pages from its model: the plan, the theme, the page store,
// in this order. The program, the fuzz target and the tests write pages
// through it.
#pragma once

#include <optional>

#include "model.h"
#include "page_store.h"
#include "run_error.h"
#include "site_plan.h"
#include "theme.h"
#include "thread_pool.h"

struct SiteOptions {
  StoreSettings store;
  PlanOptions plan;
  /// What the theme is told of the run; its model and plan are set here.
  SiteInfo info;
  /// The threads that render and write pages side by side.
  unsigned jobs = 1;
  /// Where those threads come from; where null, threads of the site's
  /// own, which end with it.
  ThreadPool* pool = nullptr;
};

/// Plans the pages of `model`, renders each with `theme` and stores it, as
/// if in the order of the plan: with more than one job, pages are rendered
/// and written side by side in `options.jobs` threads, while the calling
/// thread announces them and puts them in place in plan order; with one,
/// the calling thread does it all, a page at a time. It stops at the first
/// page that fails, with every page before it in place and none after it.
/// The theme's render must be safe to call from several threads at once.
std::optional<RunError> write_site(const RunModel& model, const Theme& theme,
                                   const SiteOptions& options);
