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

/// The part of model_json before the warnings, which the pages can't add
/// to, made while they are written; nothing once it passes `cap` bytes.
std::optional<std::string> model_json_body(const RunModel& model, size_t cap);

/// Piece `piece` of `pieces` of model_json_body, to be made side by side:
/// the pieces in order are model_json_body. Nothing once the piece passes
/// `cap` bytes.
std::optional<std::string> model_json_body_piece(const RunModel& model, size_t piece,
                                                 size_t pieces, size_t cap);

/// Writes model_json into `path`, or onto standard output for "-"; its
/// part before the warnings is `body` when given (the pieces of
/// model_json_body in order, taken from it).
std::optional<RunError> write_json(const RunModel& model, const std::string& path,
                                   const std::vector<ReportedWarning>* warnings = nullptr,
                                   std::vector<std::string>* body = nullptr);
