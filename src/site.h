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

struct SiteOptions {
  StoreSettings store;
  PlanOptions plan;
  /// What the theme is told of the run; its model and plan are set here.
  SiteInfo info;
};

/// Plans the pages of `model`, renders each with `theme` and stores it, in
/// the order of the plan; stops at the first page that fails.
std::optional<RunError> write_site(const RunModel& model, const Theme& theme,
                                   const SiteOptions& options);
