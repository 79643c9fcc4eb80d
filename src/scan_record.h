// scan_record: what the scan of one file does to the documentation model,
// in order, so that files scanned side by side are filed in walk order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "doc.h"

/// One change to the model.
struct ScanEvent {
  enum class Kind {
    /// `tag` joins the run's tag list.
    kRunTag,
    /// A documented entity: `entry` goes to the object node named by its
    /// name (a new unnamed one when the name is empty).
    kEntity,
    /// A tagged comment: `entry` goes to a new unnamed object.
    kComment,
    /// A finding about the sources: `warning`.
    kWarning,
  };
  Kind kind;
  /// kRunTag: the tag's name.
  std::string tag;
  std::shared_ptr<const DocEntry> entry;
  DocWarning warning = {};
};

/// The changes one file makes to the model, in the order the scan made them.
using FileRecord = std::vector<ScanEvent>;
