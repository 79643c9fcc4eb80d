// json_out: the model as JSON, for the editors, search engines and checkers
// built on kivra. doc/kivra.schema.json describes it.
#pragma once

#include <optional>
#include <string>

#include "model.h"
#include "run_error.h"
#include "warnings.h"

/// The model as one JSON document, with a newline at its end; with
/// `warnings`, the run's warnings too.
std::string model_json(const RunModel& model,
                       const std::vector<ReportedWarning>* warnings = nullptr);

/// Writes model_json into `path`, or onto standard output for "-".
std::optional<RunError> write_json(const RunModel& model, const std::string& path,
                                   const std::vector<ReportedWarning>* warnings = nullptr);
