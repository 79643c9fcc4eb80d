// scan_record: what the scan of one file does to the documentation model,
// in order, so that files scanned side by side are filed in walk order.
#pragma once

#include <string>
#include <vector>

/// One change to the model.
struct ScanEvent {
  enum class Kind {
    /// `tags` (one name) joins the run's tag list.
    kRunTag,
    /// A documented entity: `text` (its docs) and `tags` go to the object
    /// node named `decl` (a new unnamed one when `decl` is empty).
    kEntity,
    /// A tagged comment: `text` and `tags` go to a new unnamed object.
    kComment,
  };
  Kind kind;
  std::string decl;
  std::string text;
  std::vector<std::string> tags;
};

/// The changes one file makes to the model, in the order the scan made them.
using FileRecord = std::vector<ScanEvent>;
