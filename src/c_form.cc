// c_form: what every reader of C comments shares.
#include "c_form.h"

#include <algorithm>

bool CFile::opens_line(size_t i) const {
  for (size_t at = comments[i].begin; at > 0; --at) {
    char c = text[at - 1];
    if (c == '\n') return true;
    if (c != ' ' && c != '\t') return false;
  }
  // Reached only when nothing but blanks, or nothing at all, precedes the comment in the text, so
  // the first line counts too.
  return true;
}

bool CFile::in_first_column(size_t i) const {
  size_t at = comments[i].begin;
  // The zero test must come first, as it keeps `at - 1` from wrapping.
  return at == 0 || text[at - 1] == '\n';
}

unsigned CFile::line_at(size_t offset) const {
  // A flag is needed because a one-line text leaves `line_starts` empty even once indexed.
  if (!lines_indexed) {
    for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1))
      line_starts.push_back(at + 1);
    lines_indexed = true;
  }
  // Counts the line starts at or before `offset`. For "ab\ncd" the starts are {3}: offset 2, the
  // newline itself, gives 0 + 1 = 1, and offset 3 gives 1 + 1 = 2.
  return unsigned(std::upper_bound(line_starts.begin(), line_starts.end(), offset) -
                  line_starts.begin()) +
         1;
}

// The events are made where the record keeps them, not aside and moved in.
void CFileOut::entry(std::shared_ptr<DocEntry> entry) {
  ScanEvent& e = record_->emplace_back();
  e.kind = ScanEvent::Kind::kEntity;
  e.entry = std::move(entry);
}

void CFileOut::warn(DocWarning warning) {
  ScanEvent& e = record_->emplace_back();
  e.kind = ScanEvent::Kind::kWarning;
  e.warning = std::move(warning);
}

std::unique_ptr<CReadState> CommentReader::begin_file(const CFile&) const { return nullptr; }

void CommentReader::unclaimed(const CFile&, size_t, CFileOut*) const {}
