// site: the page sequence, written once.
#include "site.h"

std::optional<RunError> write_site(const RunModel& model, const Theme& theme,
                                   const SiteOptions& options) {
  const SitePlan plan = plan_site(model, options.plan);
  SiteInfo info = options.info;
  info.model = &model;
  info.plan = &plan;
  PageStore store(options.store);
  for (size_t i = 0; i < plan.pages.size(); ++i) {
    store.announce(plan, i);
    if (auto failure = store.store(plan.pages[i].file, theme.render(plan.pages[i], info)))
      return failure;
  }
  for (const ThemeFile& file : theme.files(info))
    if (auto failure = store.store(file.path, file.text)) return failure;
  return std::nullopt;
}
