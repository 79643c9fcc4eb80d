// json_out: the model as JSON, for the editors, search engines and checkers
// built on kivra. doc/kivra.schema.json describes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model.h"
#include "run_error.h"
#include "warnings.h"

/// The model as one JSON document, with a newline at its end; with
/// `warnings`, the run's warnings too.
std::string model_json(const RunModel& model,
                       const std::vector<ReportedWarning>* warnings = nullptr);

/// model_json in two steps: the objects, pages and tags, which read the
/// model alone (so this may run while the pages are written), then the
/// warnings and the end of the document, appended to `json`.
std::string model_json_start(const RunModel& model);
void model_json_end(std::string* json, const std::vector<ReportedWarning>* warnings);

/// Writes the JSON document `text` into `path`, or onto standard output
/// for "-".
std::optional<RunError> write_json_text(std::string_view text, const std::string& path);

/// Writes model_json into `path`, or onto standard output for "-".
std::optional<RunError> write_json(const RunModel& model, const std::string& path,
                                   const std::vector<ReportedWarning>* warnings = nullptr);
