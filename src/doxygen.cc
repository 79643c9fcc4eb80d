// doxygen: Doxygen comments into documentation values.
//
// A comment is read in two passes. The first strips the comment's markers
// and walks its lines, splitting them at the block commands ("\param",
// "\return", "\note", "\code"...) into targets: the description, the brief,
// each parameter and each section, every one a run of Markdown lines and
// code blocks. The second reads each target's lines as Markdown, with the
// inline commands ("\c", "\p", "\ref"...) as spans.
#include "doxygen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <span>
#include <unordered_map>
#include <utility>

#include "byte_search.h"
#include "declaration.h"
#include "markdown.h"

namespace {


inline std::string_view trim(std::string_view s) {
  while (!s.empty() && (is_blank(s.front()) || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (is_blank(s.back()) || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// The next blank-separated word of `rest`, taken off it.
std::string_view take_word(std::string_view* rest) {
  size_t i = 0;
  while (i < rest->size() && is_blank((*rest)[i])) ++i;
  size_t j = i;
  while (j < rest->size() && !is_blank((*rest)[j])) ++j;
  std::string_view word = rest->substr(i, j - i);
  rest->remove_prefix(j);
  return word;
}

// Punctuation that ends a sentence rather than the word a command takes.
std::string_view trim_word_end(std::string_view word) {
  while (!word.empty()) {
    char c = word.back();
    if (c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == '"' || c == '\'') {
      word.remove_suffix(1);
    } else if (c == ')' && std::count(word.begin(), word.end(), '(') < std::count(word.begin(), word.end(), ')')) {
      word.remove_suffix(1);
    } else {
      break;
    }
  }
  return word;
}

// ---- the comment's lines, less its markers ----

// Each line of the comment's text, its index its offset from the opener's
// line; no line ends, the common indentation of the lines after the first
// removed, no blanks at the end. Leading tabs become spaces, so that
// indentation compares by columns. A line views the comment itself where
// its indentation is all spaces, else a copy in `buffer`.
struct RawLine {
  size_t indent;          // in columns, 0 for a blank line
  std::string_view text;  // past the indentation
  bool tabs;              // whether the indentation holds a tab
};

// Takes a block comment's opener ("/**" or "/*!", and a "<" after it)
// and its closer off `comment`; whether it is a block comment.
bool strip_block_ends(std::string_view* comment) {
  std::string_view& c = *comment;
  bool block = c.size() >= 2 && c[0] == '/' && c[1] == '*';
  if (block) {
    c.remove_prefix(3);
    if (!c.empty() && c[0] == '<') c.remove_prefix(1);
    if (c.size() >= 2 && c.substr(c.size() - 2) == "*/") c.remove_suffix(2);
    while (!c.empty() && c.back() == '*') c.remove_suffix(1);
  }
  return block;
}

// A line of a comment without its marker and its CR: for a line comment,
// the blanks and "///" or "//!" (and a "<" after it); for a block's line
// after the first, the blanks and the "*" that open it; the first line of
// a block loses its blanks.
std::string_view without_marker(std::string_view line, bool block, bool first) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  size_t i = 0;
  while (i < line.size() && is_blank(line[i])) ++i;
  if (!block) {
    line.remove_prefix(i);
    if (line.size() >= 3 && line[0] == '/' && line[1] == '/' && (line[2] == '/' || line[2] == '!'))
      line.remove_prefix(3);
    if (!line.empty() && line[0] == '<') line.remove_prefix(1);
  } else if (!first && i < line.size() && line[i] == '*') {
    line.remove_prefix(i + 1);
  } else if (first) {
    line.remove_prefix(i);
  }
  return line;
}

void strip_markers_with_tabs(std::string_view comment, std::vector<RawLine>* raw_lines, std::vector<std::string_view>* lines,
                   std::string* buffer) {
  std::vector<RawLine>& raw = *raw_lines;
  raw.clear();
  const bool block = strip_block_ends(&comment);
  // The common indentation of the lines that count for it, found as they
  // are read, and whether any is indented with a tab.
  size_t common = std::string::npos;
  bool tabbed = false;
  const char* p = comment.data();
  const char* const comment_end = p + comment.size();
  while (true) {
    const char* nl = p == comment_end ? nullptr : static_cast<const char*>(std::memchr(p, '\n', comment_end - p));
    std::string_view line =
        without_marker(std::string_view(p, (nl ? nl : comment_end) - p), block, raw.empty());
    size_t k = 0, col = 0;
    bool tabs = false;
    for (; k < line.size() && is_blank(line[k]); ++k) {
      tabs |= line[k] == '\t';
      col = line[k] == '\t' ? (col / 4 + 1) * 4 : col + 1;
    }
    std::string_view text = line.substr(k);
    while (!text.empty() && (is_blank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
    if (text.empty()) {
      raw.push_back({0, text, false});
    } else {
      if (!(block && raw.empty())) common = std::min(common, col);
      tabbed |= tabs;
      raw.push_back({col, text, tabs});
    }
    if (!nl) break;
    p = nl + 1;
  }
  if (common == std::string::npos) common = 0;
  for (size_t n = block ? 1 : 0; n < raw.size(); ++n)
    if (!raw[n].text.empty()) raw[n].indent -= common;
  raw[0].indent = 0;

  lines->clear();
  lines->reserve(raw.size());
  if (!tabbed) {
    // All spaces before each text: its view opens `indent` bytes early.
    for (const RawLine& r : raw) lines->emplace_back(r.text.data() - r.indent, r.indent + r.text.size());
    return;
  }
  // The copies go to `buffer` sized for them first, so that no view of it
  // moves.
  size_t copied = 0;
  for (const RawLine& r : raw)
    if (r.tabs && r.indent > 0) copied += r.indent + r.text.size();
  buffer->clear();
  buffer->reserve(copied);
  for (const RawLine& r : raw) {
    if (!(r.tabs && r.indent > 0)) {
      lines->emplace_back(r.text.data() - r.indent, r.indent + r.text.size());
      continue;
    }
    size_t at = buffer->size();
    buffer->append(r.indent, ' ');
    buffer->append(r.text);
    lines->emplace_back(buffer->data() + at, buffer->size() - at);
  }
}

// The markers' stripping where no line is indented with a tab, the most
// comments: each line's view opens at its indentation, less the common one.
// A line indented with a tab sends the comment to the reading above.
void strip_markers(std::string_view comment, std::vector<RawLine>* raw_lines, std::vector<std::string_view>* lines,
                   std::string* buffer) {
  const std::string_view whole = comment;
  const bool block = strip_block_ends(&comment);
  lines->clear();
  size_t common = std::string::npos;
  const char* p = comment.data();
  const char* const comment_end = p + comment.size();
  for (bool first = true;; first = false) {
    const char* nl = p == comment_end ? nullptr : static_cast<const char*>(std::memchr(p, '\n', comment_end - p));
    std::string_view line =
        without_marker(std::string_view(p, (nl ? nl : comment_end) - p), block, first);
    size_t k = 0;
    bool tabs = false;
    for (; k < line.size() && is_blank(line[k]); ++k) tabs |= line[k] == '\t';
    std::string_view text = line.substr(k);
    while (!text.empty() && (is_blank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
    if (text.empty()) {
      lines->push_back(text);
    } else {
      if (tabs) return strip_markers_with_tabs(whole, raw_lines, lines, buffer);
      if (!(block && first)) common = std::min(common, k);
      // The first line's text stands alone; the others keep their spaces
      // for now.
      lines->push_back(first ? text : std::string_view(text.data() - k, k + text.size()));
    }
    if (!nl) break;
    p = nl + 1;
  }
  if (common == std::string::npos) common = 0;
  for (size_t n = 1; n < lines->size(); ++n)
    if (!(*lines)[n].empty()) (*lines)[n].remove_prefix(common);
}

// ---- the commands ----

enum class Cmd {
  kBrief,
  kDetails,
  kParam,
  kTparam,      // a template parameter: no C item has one; its text is dropped
  kRetval,
  kSection,     // a titled section, `title`
  kPar,         // \par Title
  kCode,        // \code ... \endcode, and the like: `end`
  kSkipRegion,  // \htmlonly ... \endhtmlonly and the like, \cond ... \endcond
  kInternal,    // the rest of the comment is for the library's own developers
  kStructural,
  kDefGroup,
  kAddToGroup,
  kInGroup,
  kOpenGroup,
  kCloseGroup,
  kItem,        // \li, \arg: a bullet
  kInline,      // read by the inline pass
  kDrop,        // known and shown nowhere
  kDropWord,    // known, shown nowhere, with the word after it
  kDropLine,    // known, shown nowhere, with the rest of its line
  kMemberGroup, // \name Title
};

struct CmdInfo {
  Cmd cmd;
  const char* title = "";  // kSection's title, kCode's and kSkipRegion's end
};

// The commands by name: an open table of a power of two slots, found by a
// hash of the name's bytes and the slots after it, which costs less than a
// hash map's lookup for names this short. Built once; a name given twice
// keeps its first entry.
class CommandTable {
 public:
  CommandTable(std::initializer_list<std::pair<std::string_view, CmdInfo>> entries) {
    for (const auto& [name, info] : entries) {
      size_t h = hash(name);
      while (!slots_[h].name.empty() && slots_[h].name != name) h = (h + 1) % kSlots;
      if (slots_[h].name.empty()) slots_[h] = {name, info};
    }
  }

  // The command named `name`, or null.
  const CmdInfo* find(std::string_view name) const {
    for (size_t h = hash(name); !slots_[h].name.empty(); h = (h + 1) % kSlots) {
      std::string_view slot = slots_[h].name;
      if (slot.size() == name.size() && std::memcmp(slot.data(), name.data(), name.size()) == 0)
        return &slots_[h].info;
    }
    return nullptr;
  }

 private:
  static constexpr size_t kSlots = 512;  // past three times the commands
  static size_t hash(std::string_view name) {
    size_t h = name.size();
    for (char c : name) h = h * 31 + static_cast<unsigned char>(c);
    return h % kSlots;
  }
  struct Slot {
    std::string_view name;
    CmdInfo info{Cmd::kDrop};
  };
  Slot slots_[kSlots];
};

const CommandTable& commands() {
  static const CommandTable table = {
      {"brief", {Cmd::kBrief}},
      {"short", {Cmd::kBrief}},
      {"details", {Cmd::kDetails}},
      {"param", {Cmd::kParam}},
      {"tparam", {Cmd::kTparam}},
      {"retval", {Cmd::kRetval}},
      {"return", {Cmd::kSection, "Returns"}},
      {"returns", {Cmd::kSection, "Returns"}},
      {"result", {Cmd::kSection, "Returns"}},
      {"note", {Cmd::kSection, "Note"}},
      {"warning", {Cmd::kSection, "Warning"}},
      {"attention", {Cmd::kSection, "Attention"}},
      {"pre", {Cmd::kSection, "Precondition"}},
      {"post", {Cmd::kSection, "Postcondition"}},
      {"invariant", {Cmd::kSection, "Invariant"}},
      {"see", {Cmd::kSection, "See also"}},
      {"sa", {Cmd::kSection, "See also"}},
      {"since", {Cmd::kSection, "Since"}},
      {"deprecated", {Cmd::kSection, "Deprecated"}},
      {"todo", {Cmd::kSection, "Todo"}},
      {"bug", {Cmd::kSection, "Bug"}},
      {"remark", {Cmd::kSection, "Remarks"}},
      {"remarks", {Cmd::kSection, "Remarks"}},
      {"author", {Cmd::kSection, "Author"}},
      {"authors", {Cmd::kSection, "Author"}},
      {"version", {Cmd::kSection, "Version"}},
      {"date", {Cmd::kSection, "Date"}},
      {"copyright", {Cmd::kSection, "Copyright"}},
      {"exception", {Cmd::kSection, "Exceptions"}},
      {"throw", {Cmd::kSection, "Exceptions"}},
      {"throws", {Cmd::kSection, "Exceptions"}},
      {"test", {Cmd::kSection, "Test"}},
      {"par", {Cmd::kPar}},
      {"code", {Cmd::kCode, "endcode"}},
      {"verbatim", {Cmd::kCode, "endverbatim"}},
      {"htmlonly", {Cmd::kSkipRegion, "endhtmlonly"}},
      {"latexonly", {Cmd::kSkipRegion, "endlatexonly"}},
      {"xmlonly", {Cmd::kSkipRegion, "endxmlonly"}},
      {"manonly", {Cmd::kSkipRegion, "endmanonly"}},
      {"rtfonly", {Cmd::kSkipRegion, "endrtfonly"}},
      {"docbookonly", {Cmd::kSkipRegion, "enddocbookonly"}},
      {"dot", {Cmd::kSkipRegion, "enddot"}},
      {"msc", {Cmd::kSkipRegion, "endmsc"}},
      {"startuml", {Cmd::kSkipRegion, "enduml"}},
      {"cond", {Cmd::kSkipRegion, "endcond"}},
      {"internal", {Cmd::kInternal}},
      {"file", {Cmd::kStructural}},
      {"fn", {Cmd::kStructural}},
      {"struct", {Cmd::kStructural}},
      {"union", {Cmd::kStructural}},
      {"enum", {Cmd::kStructural}},
      {"def", {Cmd::kStructural}},
      {"var", {Cmd::kStructural}},
      {"typedef", {Cmd::kStructural}},
      {"class", {Cmd::kStructural}},
      {"interface", {Cmd::kStructural}},
      {"namespace", {Cmd::kStructural}},
      {"page", {Cmd::kStructural}},
      {"mainpage", {Cmd::kStructural}},
      {"dir", {Cmd::kStructural}},
      {"example", {Cmd::kStructural}},
      {"defgroup", {Cmd::kDefGroup}},
      {"addtogroup", {Cmd::kAddToGroup}},
      {"weakgroup", {Cmd::kAddToGroup}},
      {"ingroup", {Cmd::kInGroup}},
      {"{", {Cmd::kOpenGroup}},
      {"}", {Cmd::kCloseGroup}},
      {"li", {Cmd::kItem}},
      {"arg", {Cmd::kItem}},
      {"p", {Cmd::kInline}},
      {"a", {Cmd::kInline}},
      {"c", {Cmd::kInline}},
      {"e", {Cmd::kInline}},
      {"em", {Cmd::kInline}},
      {"b", {Cmd::kInline}},
      {"ref", {Cmd::kInline}},
      {"link", {Cmd::kInline}},
      {"endlink", {Cmd::kInline}},
      {"n", {Cmd::kInline}},
      {"f", {Cmd::kInline}},
      {"copydoc", {Cmd::kInline}},
      {"copybrief", {Cmd::kInline}},
      {"copydetails", {Cmd::kInline}},
      {"endcond", {Cmd::kDrop}},
      {"endinternal", {Cmd::kDrop}},
      {"else", {Cmd::kDrop}},
      {"endif", {Cmd::kDrop}},
      {"hideinitializer", {Cmd::kDrop}},
      {"showinitializer", {Cmd::kDrop}},
      {"callgraph", {Cmd::kDrop}},
      {"callergraph", {Cmd::kDrop}},
      {"hidecallgraph", {Cmd::kDrop}},
      {"hidecallergraph", {Cmd::kDrop}},
      {"nosubgrouping", {Cmd::kDrop}},
      {"overload", {Cmd::kDrop}},
      {"private", {Cmd::kDrop}},
      {"protected", {Cmd::kDrop}},
      {"public", {Cmd::kDrop}},
      {"static", {Cmd::kDrop}},
      {"pure", {Cmd::kDrop}},
      {"nosubgrouping", {Cmd::kDrop}},
      {"anchor", {Cmd::kDropWord}},
      {"if", {Cmd::kDropWord}},
      {"ifnot", {Cmd::kDropWord}},
      {"elseif", {Cmd::kDropWord}},
      {"relates", {Cmd::kDropWord}},
      {"related", {Cmd::kDropWord}},
      {"relatesalso", {Cmd::kDropWord}},
      {"memberof", {Cmd::kDropWord}},
      {"extends", {Cmd::kDropWord}},
      {"implements", {Cmd::kDropWord}},
      {"name", {Cmd::kMemberGroup}},
      {"headerfile", {Cmd::kDropLine}},
      {"addindex", {Cmd::kDropLine}},
      {"image", {Cmd::kDropLine}},
      {"include", {Cmd::kDropLine}},
      {"dontinclude", {Cmd::kDropLine}},
      {"section", {Cmd::kPar}},
      {"subsection", {Cmd::kPar}},
      {"subsubsection", {Cmd::kPar}},
      {"paragraph", {Cmd::kPar}},
  };
  return table;
}

// The bytes of is_ident_char(), as a table for the scan of a name.
constexpr auto kIdentByte = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  return table;
}();

// The command name at `text[at]`, a "\" or "@": a word, or "{" or "}".
std::string_view command_name(std::string_view text, size_t at) {
  size_t i = at + 1;
  if (i < text.size() && (text[i] == '{' || text[i] == '}')) return std::string_view(text.data() + i, 1);
  while (i < text.size() && kIdentByte[static_cast<unsigned char>(text[i])]) ++i;
  return std::string_view(text.data() + at + 1, i - at - 1);
}

// ---- the first pass: targets ----

// The bytes that may open a code span, an escape or a command in a line.
const ByteSet kOpensInLine("`\\@");

// Markdown lines, or the code's lines: a run of the first pass's lines.
struct Piece {
  bool code = false;
  size_t first = 0;
  size_t end = 0;
};

// A line the first pass made in its own text: its index among the lines,
// and its bytes there.
struct MadeLine {
  size_t line;
  size_t at;
  size_t size;
};

// A run of the comment that one command opens. The views are of the
// comment's lines, which outlive the reading.
struct Target {
  enum class Kind { kDescription, kBrief, kParam, kRetval, kSection, kDropped };
  Kind kind = Kind::kDescription;
  std::string_view title;
  std::string_view names;  // a param's names apart by commas, a retval's name
  std::string direction;
  unsigned line = 0;
  // Its pieces in the first pass's list: those of a target go on at the
  // end until the next target begins.
  size_t first_piece = 0;
  size_t end_piece = 0;
};

}  // namespace

struct DoxygenBuffers::Room {
  // The comment's lines.
  std::vector<RawLine> raw;
  std::vector<std::string_view> stripped;
  std::string copies;
  // The first pass's targets and the lines of their pieces: views of the
  // comment's lines where it reads them as written, else of `text`, which
  // may move as it grows, so that those lines are viewed once the pass is
  // over.
  std::vector<Target> targets;
  std::vector<Piece> pieces;
  std::string text;
  std::vector<MadeLine> made;
  std::vector<std::string_view> lines;
  std::string pending;
  std::vector<std::string_view> code_lines;
  std::string fence;
  // The second pass's blocks of a target, and its Markdown.
  DocText blocks;
  MarkdownBuffers markdown;
  // The matching of an entry's params.
  std::vector<size_t> by_name;
  std::vector<size_t> taken;
  std::vector<char> used;
  std::vector<std::pair<const DoxygenMember*, size_t>> sources;
};

DoxygenBuffers::DoxygenBuffers() : room_(std::make_unique<Room>()) {}
DoxygenBuffers::~DoxygenBuffers() = default;

namespace {

// The line the first pass is making: a view of the line read while it is
// pieces of that line in order, copied to `buffer` when a piece from
// elsewhere joins it.
class PendingLine {
 public:
  explicit PendingLine(std::string* buffer) : buffer_(*buffer) { buffer_.clear(); }
  void clear() {
    view_ = {};
    buffer_.clear();
  }
  void assign(std::string_view s) {
    clear();
    append(s);
  }
  void append(std::string_view s) {
    if (s.empty()) return;
    if (buffer_.empty()) {
      if (view_.empty()) {
        view_ = s;
        return;
      }
      if (s.data() == view_.data() + view_.size()) {
        view_ = std::string_view(view_.data(), view_.size() + s.size());
        return;
      }
      buffer_.assign(view_);
      view_ = {};
    }
    buffer_.append(s);
  }
  bool empty() const { return view_.empty() && buffer_.empty(); }
  std::string_view text() const { return buffer_.empty() ? view_ : std::string_view(buffer_); }
  // Whether text() views what was read, which outlives the pass.
  bool as_read() const { return buffer_.empty(); }

 private:
  std::string& buffer_;
  std::string_view view_;
};

class FirstPass {
 public:
  FirstPass(const std::string& file, unsigned line, DoxygenComment* out, DoxygenBuffers::Room* room)
      : targets_(room->targets),
        pieces_(room->pieces),
        file_(file),
        line_(line),
        out_(out),
        pending_(&room->pending),
        code_lines_(room->code_lines),
        fence_(room->fence),
        text_(room->text),
        spans_(room->lines),
        made_(room->made) {
    targets_.clear();
    pieces_.clear();
    code_lines_.clear();
    fence_.clear();
    text_.clear();
    spans_.clear();
    made_.clear();
    start_target();
  }

  // Reads `lines`, views that outlive the pass, most of them of `comment`,
  // whose first opener is at `opener` (or its end).
  void read(const std::vector<std::string_view>& lines, std::string_view comment, const char* opener) {
    comment_ = comment;
    searched_ = comment.data();
    found_ = opener;
    spans_.reserve(lines.size());
    for (size_t n = 0; n < lines.size() && !internal_; ++n) {
      offset_ = static_cast<unsigned>(n);
      read_line(lines[n]);
    }
    if (code_ != nullptr || indented_code_) close_code();
  }

  // Views the lines made in the pass's text, once the pass is over: then
  // the room's lines are the pieces'.
  void view_made_lines() {
    for (const MadeLine& m : made_) spans_[m.line] = std::string_view(text_.data() + m.at, m.size);
  }

  std::vector<Target>& targets_;
  std::vector<Piece>& pieces_;

 private:
  Target& current() { return targets_.back(); }

  // Ends the current target and opens one of `kind`, to be filled in.
  Target& start(Target::Kind kind) {
    flush();
    Target& t = start_target();
    t.kind = kind;
    t.line = line_ + offset_;
    return t;
  }

  Target& start_target() {
    Target& t = targets_.emplace_back();
    t.first_piece = t.end_piece = pieces_.size();
    return t;
  }

  // Opens a piece of the current target: a text piece, or a code piece.
  void open_piece(bool code) {
    pieces_.push_back({code, spans_.size(), spans_.size()});
    current().end_piece = pieces_.size();
  }

  // Adds a line to the current target: its pieces' lines are the last ones
  // of the pass, so that a text piece goes on at the end.
  void add_line(std::string_view line) {
    if (current().end_piece == current().first_piece || pieces_.back().code) open_piece(false);
    made_.push_back({spans_.size(), text_.size(), line.size()});
    spans_.emplace_back();  // viewed at the end
    text_.append(line);
    pieces_.back().end = spans_.size();
  }

  // The same for a line as read, a view that outlives the pass.
  void add_line_as_read(std::string_view line) {
    if (current().end_piece == current().first_piece || pieces_.back().code) open_piece(false);
    spans_.push_back(line);
    pieces_.back().end = spans_.size();
  }

  void flush() {
    if (!pending_.empty() || pending_used_) {
      if (pending_.as_read())
        add_line_as_read(pending_.text());
      else
        add_line(pending_.text());
    }
    pending_.clear();
    pending_used_ = false;
  }

  // flush() for a pending line that is `line` as read.
  void flush_as_read(std::string_view line) {
    add_line_as_read(line);
    pending_.clear();
    pending_used_ = false;
  }

  void warn(std::string_view name, char opener) {
    out_->warnings.push_back({{file_, line_ + offset_},
                              "unknown-command",
                              "unknown command " + std::string(1, opener) + std::string(name)});
  }

  void close_code() {
    size_t common = std::string::npos;
    for (std::string_view l : code_lines_)
      if (!trim(l).empty()) common = std::min(common, l.find_first_not_of(' '));
    // Blank lines at the end are dropped.
    size_t kept = code_lines_.size();
    while (kept > 0 && trim(code_lines_[kept - 1]).empty()) --kept;
    if (!skipping_) {
      open_piece(true);
      for (size_t n = 0; n < kept; ++n) {
        std::string_view l = code_lines_[n];
        if (common != std::string::npos) l.remove_prefix(std::min(common, l.size()));
        while (!l.empty() && is_blank(l.back())) l.remove_suffix(1);
        spans_.push_back(l);
      }
      pieces_.back().end = spans_.size();
    }
    code_lines_.clear();
    code_ = nullptr;
  }

  // Looks for the end command `code_` in `line`; returns where the text
  // after it begins, or npos.
  size_t find_end(std::string_view line) {
    std::string_view end = code_;
    for (size_t i = 0; i + end.size() < line.size(); ++i) {
      if ((line[i] == '\\' || line[i] == '@') && line.compare(i + 1, end.size(), end) == 0 &&
          (i + 1 + end.size() == line.size() || !is_ident_char(line[i + 1 + end.size()])))
        return i;
    }
    return std::string_view::npos;
  }

  // Whether `t`, a trimmed line, opens a fence: "```" or "~~~".
  static bool opens_fence(std::string_view t) {
    return t.size() >= 3 && (t[0] == '`' || t[0] == '~') && t[1] == t[0] && t[2] == t[0];
  }

  // Whether `t`, a line less its indentation, opens a list item.
  static bool list_item(std::string_view t) {
    if (t.size() >= 2 && (t[0] == '-' || t[0] == '*' || t[0] == '+') && t[1] == ' ') return true;
    size_t d = 0;
    while (d < t.size() && t[d] >= '0' && t[d] <= '9') ++d;
    return d > 0 && d + 1 < t.size() && (t[d] == '.' || t[d] == ')') && t[d + 1] == ' ';
  }

  // The first byte of `text` from `at` on that may open a code span, an
  // escape or a command, or its size. In a view of the comment the search
  // goes on to the comment's end, and its find serves the lines up to it.
  size_t find_opener(std::string_view text, size_t at) {
    const char* p = text.data() + at;
    const char* end = text.data() + text.size();
    const char* comment_end = comment_.data() + comment_.size();
    if (!(p >= comment_.data() && end <= comment_end)) return kOpensInLine.find(p, end) - text.data();
    if (!(searched_ != nullptr && searched_ <= p && p <= found_)) {
      searched_ = p;
      found_ = kOpensInLine.find(p, comment_end);
    }
    return static_cast<size_t>(std::min(found_, end) - text.data());
  }

  void read_line(std::string_view line) {
    // An indented code block: after a blank line that follows plain text,
    // lines indented by four or more, read as written (no commands).
    if (indented_code_) {
      size_t indent = line.find_first_not_of(' ');
      if (indent == std::string_view::npos || indent >= 4) {
        code_lines_.emplace_back(line);
        return;
      }
      close_code();
      indented_code_ = false;
    }
    if (code_ == nullptr && fence_.empty() && after_blank_ && plain_before_) {
      size_t indent = line.find_first_not_of(' ');
      if (indent != std::string_view::npos && indent >= 4) {
        flush();
        skipping_ = false;
        indented_code_ = true;
        code_lines_.emplace_back(line);
        return;
      }
    }
    std::string_view t;  // the line, trimmed
    if (code_ == nullptr && fence_.empty()) {
      t = trim(line);
      after_blank_ = t.empty();
      if (!t.empty()) plain_before_ = line[0] != ' ' && !list_item(t);
    } else if (code_ == nullptr) {
      t = trim(line);
    }
    if (code_ != nullptr) {
      size_t end = find_end(line);
      if (end == std::string_view::npos) {
        code_lines_.emplace_back(line);
        return;
      }
      if (!trim(line.substr(0, end)).empty()) code_lines_.emplace_back(line.substr(0, end));
      size_t after = end + 1 + std::string_view(code_).size();
      close_code();
      skipping_ = false;
      line = line.substr(after);
      t = trim(line);
      if (t.empty()) return;
    }
    if (fence_.empty() && opens_fence(t)) {
      fence_.assign(t.substr(0, t.find_first_not_of(t[0])));
      flush_as_read(line);
      return;
    }
    if (!fence_.empty()) {
      if (t.substr(0, fence_.size()) == fence_ && t.find_first_not_of(fence_[0]) == std::string_view::npos)
        fence_.clear();
      flush_as_read(line);
      return;
    }
    if (t.empty()) {
      flush();
      if (current().kind != Target::Kind::kDescription) start(Target::Kind::kDescription);
      flush_as_read({});  // the blank line that parts paragraphs
      return;
    }
    // The indentation stays for the Markdown pass.
    size_t indent = line.find_first_not_of(' ');
    std::string_view rest = line.substr(indent);
    size_t i = find_opener(rest, 0);
    if (i == rest.size()) {
      // Nothing to read in it: the line goes on as read.
      flush_as_read(line);
      return;
    }
    pending_.assign(line.substr(0, indent + i));
    pending_used_ = true;
    while (i < rest.size()) {
      // Bytes that open no code span, escape or command are copied as a run.
      size_t plain = find_opener(rest, i);
      if (plain > i) {
        pending_.append(rest.substr(i, plain - i));
        i = plain;
        continue;
      }
      char c = rest[i];
      if (c == '`') {
        size_t run = rest.find_first_not_of('`', i);
        if (run == std::string_view::npos) run = rest.size();
        size_t close = rest.find(rest.substr(i, run - i), run);
        size_t to = close == std::string_view::npos ? run : close + (run - i);
        pending_.append(rest.substr(i, to - i));
        i = to;
        continue;
      }
      if (c == '\\' && i + 1 < rest.size() && !is_ident_char(rest[i + 1]) && rest[i + 1] != '{' &&
          rest[i + 1] != '}') {
        pending_.append(rest.substr(i, 2));
        i += 2;
        continue;
      }
      bool opens = (c == '\\' || c == '@') && (i == 0 || !is_ident_char(rest[i - 1]));
      std::string_view name = opens ? command_name(rest, i) : std::string_view();
      if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
        pending_.append(rest.substr(i, 1));
        ++i;
        continue;
      }
      const CmdInfo* info = commands().find(name);
      if (info == nullptr) {
        warn(name, c);
        pending_.append(rest.substr(i, 1 + name.size()));
        i += 1 + name.size();
        continue;
      }
      std::string_view after = rest.substr(i + 1 + name.size());
      size_t used = command(*info, name, after);
      if (internal_ || code_ != nullptr) {
        if (code_ != nullptr) {
          // The code may begin on the command's own line.
          std::string_view first = after.substr(used);
          if (!first.empty() && first[0] == '{') {
            size_t close = first.find('}');
            first = close == std::string_view::npos ? "" : first.substr(close + 1);
          }
          if (!trim(first).empty()) {
            read_line(first);
          }
        }
        return;
      }
      i = rest.size() - after.size() + used;
    }
    if (!trim(pending_.text()).empty() || current().kind == Target::Kind::kDescription) {
      flush();
    } else {
      pending_.clear();
      pending_used_ = false;
    }
  }

  // Acts on a command; returns how many bytes of `after` it took.
  size_t command(const CmdInfo& info, std::string_view name, std::string_view after) {
    std::string_view rest = after;
    switch (info.cmd) {
      case Cmd::kBrief:
        start(Target::Kind::kBrief);
        return 0;
      case Cmd::kDetails:
        start(Target::Kind::kDescription);
        return 0;
      case Cmd::kParam:
      case Cmd::kTparam: {
        std::string direction;
        size_t k = 0;
        while (k < rest.size() && is_blank(rest[k])) ++k;
        if (k < rest.size() && rest[k] == '[') {
          size_t close = rest.find(']', k);
          if (close != std::string_view::npos) {
            std::string dir;
            for (char d : rest.substr(k + 1, close - k - 1))
              if (d != ' ' && d != '\t') dir += static_cast<char>(d >= 'A' && d <= 'Z' ? d + 32 : d);
            if (dir == "out,in") dir = "in,out";
            direction = std::move(dir);
            rest.remove_prefix(close + 1);
          }
        }
        std::string_view names = take_word(&rest);
        Target& t = start(info.cmd == Cmd::kParam ? Target::Kind::kParam : Target::Kind::kDropped);
        t.direction = std::move(direction);
        t.names = names;
        return after.size() - rest.size();
      }
      case Cmd::kRetval: {
        std::string_view word = take_word(&rest);
        start(Target::Kind::kRetval).names = word;
        return after.size() - rest.size();
      }
      case Cmd::kSection:
        start(Target::Kind::kSection).title = info.title;
        return 0;
      case Cmd::kPar: {
        // \section and the like open with a label that no page shows.
        if (name != "par") take_word(&rest);
        std::string_view title = trim(rest);
        start(Target::Kind::kSection).title = title.empty() ? "Note" : title;
        return after.size();
      }
      case Cmd::kCode:
        flush();
        code_ = info.title;
        skipping_ = false;
        return 0;
      case Cmd::kSkipRegion:
        flush();
        code_ = info.title;
        skipping_ = true;
        return 0;
      case Cmd::kInternal:
        flush();
        internal_ = true;
        return after.size();
      case Cmd::kStructural:
        if (out_->structural.empty()) {
          out_->structural = std::string(name);
          out_->structural_name = structural_name(name, trim(rest));
        }
        return after.size();
      case Cmd::kDefGroup:
      case Cmd::kAddToGroup: {
        DoxygenGroup g;
        g.kind = info.cmd == Cmd::kDefGroup ? DoxygenGroup::Kind::kDefine : DoxygenGroup::Kind::kAddTo;
        g.name = std::string(take_word(&rest));
        g.title = std::string(trim(rest));
        // A "@{" on the same line is its own command.
        size_t brace = g.title.find("@{");
        if (brace == std::string::npos) brace = g.title.find("\\{");
        if (brace != std::string::npos) {
          g.title = std::string(trim(std::string_view(g.title).substr(0, brace)));
          out_->groups.push_back(g);
          out_->groups.push_back({DoxygenGroup::Kind::kOpen, "", ""});
        } else {
          out_->groups.push_back(g);
        }
        return after.size();
      }
      case Cmd::kInGroup:
        for (std::string_view w = take_word(&rest); !w.empty(); w = take_word(&rest))
          out_->groups.push_back({DoxygenGroup::Kind::kIn, std::string(w), ""});
        return after.size();
      case Cmd::kOpenGroup:
        out_->groups.push_back({DoxygenGroup::Kind::kOpen, "", ""});
        return 0;
      case Cmd::kCloseGroup:
        out_->groups.push_back({DoxygenGroup::Kind::kClose, "", ""});
        return 0;
      case Cmd::kItem:
        if (!trim(pending_.text()).empty()) flush();
        pending_.assign("- ");
        pending_used_ = true;
        return 0;
      case Cmd::kInline:
        // The command as written, just before `after`.
        pending_.append(std::string_view(after.data() - name.size() - 1, name.size() + 1));
        return 0;
      case Cmd::kDrop:
        return 0;
      case Cmd::kDropWord:
        take_word(&rest);
        return after.size() - rest.size();
      case Cmd::kDropLine:
        return after.size();
      case Cmd::kMemberGroup:
        out_->member_group = std::string(trim(rest));
        return after.size();
    }
    return 0;
  }

  static std::string structural_name(std::string_view cmd, std::string_view rest) {
    if (cmd == "fn") {
      // The first name that a "(" follows, but for one of "(*": the "(" of
      // a returned function pointer.
      for (size_t i = 0; i < rest.size();) {
        if (!is_ident_start(rest[i]) || (i > 0 && is_ident_char(rest[i - 1]))) {
          ++i;
          continue;
        }
        size_t end = i;
        while (end < rest.size() && is_ident_char(rest[end])) ++end;
        size_t k = end;
        while (k < rest.size() && is_blank(rest[k])) ++k;
        if (k < rest.size() && rest[k] == '(') {
          size_t n = k + 1;
          while (n < rest.size() && is_blank(rest[n])) ++n;
          if (n == rest.size() || rest[n] != '*') return std::string(rest.substr(i, end - i));
        }
        i = end;
      }
      return std::string(take_word(&rest));
    }
    if (cmd == "var" || cmd == "typedef") {
      std::string_view head = rest.substr(0, std::min(rest.find('['), rest.find(';')));
      head = trim(head);
      size_t end = head.size();
      while (end > 0 && !is_ident_char(head[end - 1])) --end;
      size_t begin = end;
      while (begin > 0 && is_ident_char(head[begin - 1])) --begin;
      return std::string(head.substr(begin, end - begin));
    }
    if (cmd == "mainpage") return "";
    return std::string(take_word(&rest));
  }

  const std::string& file_;
  // The comment's text, and the last search for an opener in it: from
  // `searched_`, the first one found at `found_`.
  std::string_view comment_;
  const char* searched_ = nullptr;
  const char* found_ = nullptr;
  unsigned line_;
  DoxygenComment* out_;
  unsigned offset_ = 0;
  PendingLine pending_;
  bool pending_used_ = false;
  const char* code_ = nullptr;  // the end command of an open code block or skipped region
  bool skipping_ = false;
  bool internal_ = false;
  bool indented_code_ = false;
  bool after_blank_ = false;   // the last line read was blank
  bool plain_before_ = false;  // the last text line was a paragraph's, not a list's
  std::vector<std::string_view>& code_lines_;  // views of the lines read
  std::string& fence_;
  // The pieces' lines (the room's lines), those made in `text_` at the
  // offsets `made_` gives.
  std::string& text_;
  std::vector<std::string_view>& spans_;
  std::vector<MadeLine>& made_;
};

// ---- the second pass: inline commands and Markdown ----

size_t inline_command(std::string_view text, size_t at, DocSpans* out) {
  std::string_view name = command_name(text, at);
  if (name.empty()) return 0;
  const CmdInfo* info = commands().find(name);
  if (info == nullptr || info->cmd != Cmd::kInline) return 0;
  size_t head = 1 + name.size();
  std::string_view rest = text.substr(at + head);
  if (name == "n") return head;
  if (name == "endlink") return head;
  if (name == "f") {
    // \f$ formula \f$, \f[ formula \f]: the formula in code style.
    if (rest.empty() || (rest[0] != '$' && rest[0] != '[')) return 0;
    std::string close = std::string(1, text[at]) + "f" + (rest[0] == '$' ? "$" : "]");
    size_t end = rest.find(close, 1);
    if (end == std::string_view::npos) return 0;
    out->push_back({DocSpan::Kind::kCode, std::string(trim(rest.substr(1, end - 1))), ""});
    return head + end + close.size();
  }
  if (name == "link") {
    std::string_view r = rest;
    std::string_view target = take_word(&r);
    std::string marker1 = std::string(1, text[at]) + "endlink";
    size_t end = r.find(marker1);
    std::string_view shown = trim(r.substr(0, end));
    out->push_back({DocSpan::Kind::kRef, std::string(shown.empty() ? target : shown),
                    std::string(trim_word_end(target))});
    size_t used = rest.size() - r.size() + (end == std::string_view::npos ? r.size() : end + marker1.size());
    return head + used;
  }
  std::string_view r = rest;
  std::string_view word = take_word(&r);
  std::string_view kept = trim_word_end(word);
  if (kept.empty()) return head;
  size_t used = head + (rest.size() - r.size()) - (word.size() - kept.size());
  if (name == "ref" || name == "copydoc" || name == "copybrief" || name == "copydetails") {
    std::string target(kept.substr(0, kept.find('(')));
    if (target.substr(0, 2) == "::") target.erase(0, 2);
    std::string shown(kept);
    std::string_view q = text.substr(at + used);
    size_t k = 0;
    while (k < q.size() && is_blank(q[k])) ++k;
    if (name == "ref" && k < q.size() && q[k] == '"') {
      size_t close = q.find('"', k + 1);
      if (close != std::string_view::npos) {
        shown = std::string(q.substr(k + 1, close - k - 1));
        used += close + 1;
      }
    }
    out->push_back({DocSpan::Kind::kRef, shown, target});
    return used;
  }
  DocSpan::Kind kind = DocSpan::Kind::kCode;
  if (name == "a" || name == "e" || name == "em") kind = DocSpan::Kind::kEmphasis;
  if (name == "b") kind = DocSpan::Kind::kStrong;
  out->push_back({kind, std::string(kept), ""});
  return used;
}

void append_text_blocks(DocText* to, DocText&& from) {
  if (to->empty()) {
    *to = std::move(from);
    return;
  }
  to->insert(to->end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// Appends the blocks of target `t`, whose pieces' lines are `room->lines`,
// to `out`.
void render(const Target& t, DoxygenBuffers::Room* room, DocText* out) {
  const std::vector<std::string_view>& lines = room->lines;
  if (out->empty()) {
    // Room for a block for each run of lines apart by empty ones, about as
    // many as the text has: the first pass's blank lines are empty.
    size_t runs = 0;
    for (size_t n = t.first_piece; n < t.end_piece; ++n) {
      const Piece& p = room->pieces[n];
      if (p.code) {
        ++runs;
        continue;
      }
      bool blank = true;
      for (size_t l = p.first; l < p.end; ++l) {
        runs += blank && !lines[l].empty();
        blank = lines[l].empty();
      }
    }
    out->reserve(runs);
  }
  for (size_t n = t.first_piece; n < t.end_piece; ++n) {
    const Piece& p = room->pieces[n];
    std::span<const std::string_view> piece(lines.data() + p.first, p.end - p.first);
    if (p.code) {
      size_t size = 0;
      for (std::string_view l : piece) size += l.size() + 1;
      std::string code;
      code.reserve(size);
      for (std::string_view l : piece) {
        code += l;
        code += '\n';
      }
      out->push_back({DocBlock::Kind::kCode, {}, {}, std::move(code)});
    } else {
      markdown_append_blocks(piece, inline_command, &room->markdown, out);
    }
  }
}

// Whether the first pass would pass the comment's `lines` on as they are:
// the comment holds no byte that opens a command, a code span or an escape
// (the first is at `*opener`, else its end), and no line is indented enough
// to open indented code.
bool plain_text(std::string_view comment, const std::vector<std::string_view>& lines, const char** opener) {
  *opener = kOpensInLine.find(comment.data(), comment.data() + comment.size());
  if (*opener != comment.data() + comment.size()) return false;
  for (std::string_view l : lines)
    if (l.size() >= 4 && l.substr(0, 4) == "    ") return false;
  return true;
}

// Appends the blocks of `lines`, as one text piece, to `out`.
void render_lines(std::span<const std::string_view> lines, DoxygenBuffers::Room* room, DocText* out) {
  if (out->empty()) {
    size_t runs = 0;
    bool blank = true;
    for (std::string_view l : lines) {
      runs += blank && !l.empty();
      blank = l.empty();
    }
    out->reserve(runs);
  }
  markdown_append_blocks(lines, inline_command, &room->markdown, out);
}

// The text of target `t`.
DocText render(const Target& t, DoxygenBuffers::Room* room) {
  DocText out;
  render(t, room, &out);
  return out;
}

// Where the first sentence of `spans` ends: the span and the byte past its
// last one; {spans.size(), 0} when the sentence is the whole.
std::pair<size_t, size_t> sentence_end(const DocSpans& spans) {
  for (size_t s = 0; s < spans.size(); ++s) {
    if (spans[s].kind != DocSpan::Kind::kText) continue;
    const std::string& t = spans[s].text;
    for (size_t i = 0; i < t.size(); ++i) {
      // To the next ".", "!" or "?"; a NUL byte in the text stops the search
      // too, and it goes on past it.
      i += std::strcspn(t.c_str() + i, ".!?");
      if (i >= t.size() || t[i] == '\0') continue;
      bool at_end = i + 1 == t.size();
      if (!at_end && t[i + 1] != ' ') continue;
      if (at_end && s + 1 < spans.size()) continue;
      if (t[i] == '.' && i >= 3 && (t.compare(i - 3, 3, "e.g") == 0 || t.compare(i - 3, 3, "i.e") == 0))
        continue;
      return {s, i + 1};
    }
  }
  return {spans.size(), 0};
}

// In a "See also" text the names of items are references: a word with a
// "_" or a capital past its first byte, or the one word of a paragraph.
void link_names(DocText* text) {
  for (DocBlock& b : *text) {
    if (b.kind != DocBlock::Kind::kParagraph) continue;
    DocSpans out;
    bool one_word = b.spans.size() == 1 && b.spans[0].kind == DocSpan::Kind::kText &&
                    std::string_view(b.spans[0].text).find(' ') == std::string_view::npos;
    for (const DocSpan& s : b.spans) {
      if (s.kind != DocSpan::Kind::kText) {
        out.push_back(s);
        continue;
      }
      std::string_view t = s.text;
      size_t i = 0;
      while (i < t.size()) {
        if (is_ident_start(t[i]) && (i == 0 || !is_ident_char(t[i - 1]))) {
          size_t j = i;
          bool named = one_word;
          while (j < t.size() && is_ident_char(t[j])) {
            if (t[j] == '_' || (j > i && t[j] >= 'A' && t[j] <= 'Z')) named = true;
            ++j;
          }
          std::string_view w = t.substr(i, j - i);
          if (named && w.find_first_not_of('_') != std::string_view::npos) {
            out.push_back({DocSpan::Kind::kRef, std::string(w), std::string(w)});
          } else {
            append_text(&out, w);
          }
          i = j;
          continue;
        }
        append_text(&out, t.substr(i, 1));
        ++i;
      }
    }
    b.spans = std::move(out);
  }
}

DoxygenComment parse(std::string_view comment, const std::string& file, unsigned line, DoxygenBuffers::Room* room);

// Calls `f` with each name of a param's list "a,b", empty ones left out.
template <typename F>
void for_each_name(std::string_view names, F f) {
  for (size_t from = 0; from <= names.size();) {
    size_t comma = std::min(names.find(',', from), names.size());
    if (comma > from) f(names.substr(from, comma - from));
    from = comma + 1;
  }
}

// The field of a member, enumerator or parameter, with the texts of its
// comments.
DocField member_field(const DoxygenMember& m, const std::string& file, std::vector<DocWarning>* warnings,
                      DoxygenBuffers::Room* room) {
  DocField f{std::string(m.name), "", {}, m.line};
  for (std::string_view c : m.comments) {
    DoxygenComment mc = parse(c, file, m.line, room);
    if (f.text.empty()) f.text.reserve(!mc.summary.empty() + mc.description.size());  // most have one comment
    if (!mc.summary.empty()) f.text.push_back({DocBlock::Kind::kParagraph, std::move(mc.summary), {}, ""});
    append_text_blocks(&f.text, std::move(mc.description));
    warnings->insert(warnings->end(), std::make_move_iterator(mc.warnings.begin()),
                     std::make_move_iterator(mc.warnings.end()));
  }
  return f;
}

}  // namespace

bool doxygen_claims(std::string_view comment) {
  if (comment.size() >= 3 && comment[0] == '/' && comment[1] == '*') {
    if (comment[2] == '!') return true;
    if (comment[2] != '*' || comment.size() < 4) return false;
    return comment[3] != '/' && comment[3] != '*';  // "/**/" is empty, "/***" a banner
  }
  size_t start = 0;
  bool any = false;
  while (start < comment.size()) {
    size_t end = comment.find('\n', start);
    if (end == std::string_view::npos) end = comment.size();
    std::string_view line = trim(comment.substr(start, end - start));
    bool doc = line.substr(0, 3) == "//!" || (line.substr(0, 3) == "///" && line.substr(3, 1) != "/");
    if (!doc) return false;
    any = true;
    start = end + 1;
  }
  return any;
}

DoxygenComment doxygen_parse(std::string_view comment, const SourcePos& pos, DoxygenBuffers* buffers) {
  if (buffers) return parse(comment, pos.file, pos.line, &buffers->room());
  DoxygenBuffers own;
  return parse(comment, pos.file, pos.line, &own.room());
}

namespace {

DoxygenComment parse(std::string_view comment, const std::string& file, unsigned line, DoxygenBuffers::Room* room) {
  DoxygenComment out;
  strip_markers(comment, &room->raw, &room->stripped, &room->copies);
  bool brief_given = false;
  const char* opener;
  if (plain_text(comment, room->stripped, &opener)) {
    // The first pass would make the lines one piece of the description, as
    // they are.
    render_lines(room->stripped, room, &out.description);
  } else {
    FirstPass pass(file, line, &out, room);
    pass.read(room->stripped, comment, opener);
    pass.view_made_lines();

    size_t params = 0, retvals = 0, sections = 0;
    for (const Target& t : pass.targets_) {
      if (t.kind == Target::Kind::kParam) for_each_name(t.names, [&](std::string_view) { ++params; });
      retvals += t.kind == Target::Kind::kRetval;
      sections += t.kind == Target::Kind::kSection;
    }
    out.params.reserve(params);
    out.retvals.reserve(retvals);
    out.sections.reserve(sections);

    for (const Target& t : pass.targets_) {
      switch (t.kind) {
        case Target::Kind::kDescription:
          render(t, room, &out.description);
          break;
        case Target::Kind::kBrief: {
          brief_given = true;
          // The blocks gather in the room's list; their spans move on.
          DocText& blocks = room->blocks;
          blocks.clear();
          render(t, room, &blocks);
          for (DocBlock& b : blocks) {
            if (!out.summary.empty()) append_text(&out.summary, " ");
            if (b.kind == DocBlock::Kind::kParagraph) append_spans(&out.summary, std::move(b.spans));
            for (DocSpans& item : b.items) append_spans(&out.summary, std::move(item));
          }
          blocks.clear();
          break;
        }
        case Target::Kind::kParam:
          for_each_name(t.names, [&](std::string_view name) {
            DocField& f = out.params.emplace_back(DocField{std::string(name), t.direction, {}, t.line});
            render(t, room, &f.text);
          });
          break;
        case Target::Kind::kRetval:
          out.retvals.push_back({std::string(t.names), "", render(t, room), t.line});
          break;
        case Target::Kind::kSection: {
          auto it = std::find_if(out.sections.begin(), out.sections.end(),
                                 [&](const DocSection& s) { return s.title == t.title; });
          if (it == out.sections.end()) {
            DocSection& s = out.sections.emplace_back(DocSection{std::string(t.title), {}});
            render(t, room, &s.text);
            if (t.title == "See also") link_names(&s.text);
          } else {
            DocText text = render(t, room);
            if (t.title == "See also") link_names(&text);
            append_text_blocks(&it->text, std::move(text));
          }
          break;
        }
        case Target::Kind::kDropped:
          break;
      }
    }
  }
  if (!brief_given && !out.description.empty() && out.description[0].kind == DocBlock::Kind::kParagraph) {
    DocSpans& first = out.description[0].spans;
    auto [s, at] = sentence_end(first);
    if (s == first.size()) {
      out.summary = std::move(first);
      out.description.erase(out.description.begin());
    } else {
      // The spans before the sentence's end move to the summary, with the
      // text of the span it ends in up to its end; the rest stays, less
      // the blanks after the end.
      out.summary.reserve(s + 1);
      out.summary.assign(std::make_move_iterator(first.begin()), std::make_move_iterator(first.begin() + s));
      std::string& ends = first[s].text;
      size_t tail = at;
      while (tail < ends.size() && ends[tail] == ' ') ++tail;
      const bool whole = tail == ends.size();
      if (whole && at == ends.size() && (out.summary.empty() || out.summary.back().kind != DocSpan::Kind::kText)) {
        out.summary.push_back(std::move(first[s]));
      } else {
        append_text(&out.summary, std::string_view(ends).substr(0, at));
      }
      if (whole) {
        first.erase(first.begin(), first.begin() + s + 1);
      } else {
        ends.erase(0, tail);
        first.erase(first.begin(), first.begin() + s);
      }
      if (first.empty()) out.description.erase(out.description.begin());
    }
  }
  return out;
}

}  // namespace

DocEntry doxygen_entry(DoxygenComment&& comment, const DoxygenDecl& decl, const SourcePos& pos,
                       std::vector<DocWarning>* warnings, DoxygenBuffers* buffers) {
  DocEntry e;
  doxygen_entry(std::move(comment), decl, SourcePos(pos), warnings, buffers, &e);
  return e;
}

void doxygen_entry(DoxygenComment&& comment, const DoxygenDecl& decl, SourcePos&& pos,
                   std::vector<DocWarning>* warnings, DoxygenBuffers* buffers, DocEntry* entry) {
  std::unique_ptr<DoxygenBuffers> own;
  if (!buffers) {
    own = std::make_unique<DoxygenBuffers>();
    buffers = own.get();
  }
  DoxygenBuffers::Room& room = buffers->room();
  DocEntry& e = *entry;
  e.form = "doxygen";
  e.kind = std::string(decl.kind);
  e.name = std::string(decl.name);
  e.decl = std::string(decl.decl);
  if (e.kind.empty()) {
    static const std::unordered_map<std::string_view, std::string_view> kinds = {
        {"fn", "function"}, {"struct", "struct"}, {"union", "union"}, {"enum", "enum"},
        {"def", "define"},  {"var", "global"},    {"typedef", "typedef"}};
    auto it = kinds.find(comment.structural);
    e.kind = it != kinds.end() ? std::string(it->second) : "doc";
    e.name = comment.structural_name;
    for (const DoxygenGroup& g : comment.groups) {
      if (g.kind == DoxygenGroup::Kind::kDefine && it == kinds.end()) {
        e.name = g.name;
        e.title = g.title;
        break;
      }
    }
  }
  e.summary = std::move(comment.summary);
  e.description = std::move(comment.description);
  warnings->insert(warnings->end(), std::make_move_iterator(comment.warnings.begin()),
                   std::make_move_iterator(comment.warnings.end()));
  comment.warnings.clear();

  // Most comments give every parameter, in the declaration's order: then
  // each declared name takes the comment's param at its place, and the
  // comment's list is the entry's as it is.
  bool same_order = comment.params.size() == decl.params.size();
  for (size_t k = 0; same_order && k < decl.params.size(); ++k)
    same_order = comment.params[k].name == decl.params[k];
  if (same_order) {
    e.params = std::move(comment.params);
  } else {
    // The comment's parameters by name, each name's in the comment's order,
    // and the first trailing comment of each parameter: a binary search or a
    // lookup each, so that a long parameter list costs about its length.
    const std::vector<DocField>& params = comment.params;
    std::vector<size_t>& by_name = room.by_name;
    by_name.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) by_name[i] = i;
    std::sort(by_name.begin(), by_name.end(), [&](size_t a, size_t b) {
      int order = params[a].name.compare(params[b].name);
      return order < 0 || (order == 0 && a < b);
    });
    room.taken.assign(params.size(), 0);  // at the first of each name: how many of it are taken
    room.used.assign(params.size(), 0);
    std::unordered_map<std::string_view, const DoxygenMember*> trailing;
    for (const DoxygenMember& p : decl.param_comments) trailing.try_emplace(p.name, &p);
    // The fields in the declaration's order: a comment's param, or a
    // trailing comment.
    room.sources.clear();
    for (std::string_view name : decl.params) {
      auto first = std::lower_bound(by_name.begin(), by_name.end(), name,
                                    [&](size_t i, std::string_view n) { return params[i].name < n; });
      size_t at = first - by_name.begin();
      if (first != by_name.end() && params[*first].name == name) {
        size_t k = at + room.taken[at];
        if (k < by_name.size() && params[by_name[k]].name == name) {
          ++room.taken[at];
          room.used[by_name[k]] = 1;
          room.sources.push_back({nullptr, by_name[k]});
          continue;
        }
      }
      if (auto t = trailing.find(name); t != trailing.end()) room.sources.push_back({t->second, 0});
    }
    size_t unused = 0;
    for (char u : room.used) unused += !u;
    // A comment that leaves some declared parameters out but gives the
    // rest in the declaration's order: its list too is the entry's as it
    // is.
    bool in_order = unused == 0 && room.sources.size() == comment.params.size();
    for (size_t k = 0; in_order && k < room.sources.size(); ++k)
      in_order = room.sources[k].first == nullptr && room.sources[k].second == k;
    if (in_order) {
      e.params = std::move(comment.params);
      room.sources.clear();
    } else {
      e.params.reserve(room.sources.size() + unused);
    }
    for (auto [member, i] : room.sources) {
      if (member)
        e.params.push_back(member_field(*member, pos.file, warnings, &room));
      else
        e.params.push_back(std::move(comment.params[i]));
    }
    for (size_t i = 0; i < comment.params.size(); ++i) {
      if (room.used[i]) continue;
      if (!decl.params.empty() || decl.kind == "function")
        warnings->push_back({{pos.file, comment.params[i].line},
                             "param-unknown",
                             "'" + comment.params[i].name + "' is no parameter of " + e.name});
      e.params.push_back(std::move(comment.params[i]));
    }
  }
  comment.params.clear();

  e.sections = std::move(comment.sections);
  if (!comment.retvals.empty()) {
    DocSection s{"Return values", {}};
    DocBlock list{DocBlock::Kind::kBulletList, {}, {}, ""};
    for (DocField& r : comment.retvals) {
      DocSpans item{{DocSpan::Kind::kCode, std::move(r.name), ""}};
      for (const DocBlock& b : r.text) {
        append_text(&item, " ");
        append_spans(&item, b.spans);
        for (const DocSpans& i : b.items) append_spans(&item, i);
        if (b.kind == DocBlock::Kind::kCode) item.push_back({DocSpan::Kind::kCode, b.code, ""});
      }
      list.items.push_back(std::move(item));
    }
    s.text.push_back(std::move(list));
    auto returns = std::find_if(e.sections.begin(), e.sections.end(),
                                [](const DocSection& x) { return x.title == "Returns"; });
    e.sections.insert(returns == e.sections.end() ? e.sections.end() : returns + 1, std::move(s));
    comment.retvals.clear();
  }

  e.members.reserve(decl.members.size());
  for (const DoxygenMember& m : decl.members) e.members.push_back(member_field(m, pos.file, warnings, &buffers->room()));
  e.pos = std::move(pos);
}
