// warnings: the class filter, the baseline as a multiset of keys, and the
// lines that end a run.
#include "warnings.h"

#include <cerrno>
#include <cstring>

#include "warning_classes.h"

namespace {

constexpr std::string_view kWarningMark = ": warning: ";
constexpr std::string_view kRunPrefix = "kivra";

// "1 warning", "2 warnings".
std::string counted(size_t n, const char* what) {
  // Only 1 takes the singular, so 0 gives "0 warnings".
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The empty string is no number, so "io.h:" with nothing after the colon does not pass for a file
// and line.
bool all_digits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::set<std::string> enabled_warning_classes(std::span<const std::string> forms,
                                              std::span<const std::string> switches) {
  std::set<std::string> enabled;
  for (const WarningClass& c : warning_classes()) {
    // A class with an empty form belongs to the run and is chosen whatever `forms` holds, even
    // when it is empty.
    bool chosen = *c.form == 0;
    for (const std::string& form : forms) chosen = chosen || form == c.form;
    if (chosen && c.by_default) enabled.insert(c.name);
  }
  // Each switch changes the set left by those before it, so order matters: "none" then "tag-file"
  // leaves tag-file alone, and the reverse leaves nothing.
  for (const std::string& s : switches) {
    if (s == "error" || s == "no-error") {
      continue;
    } else if (s == "all") {
      for (const WarningClass& c : warning_classes()) enabled.insert(c.name);
    } else if (s == "none") {
      enabled.clear();
    } else if (s.starts_with("no-")) {
      enabled.erase(s.substr(3));
    } else {
      // The name goes in unchecked; is_warning_switch is what tells a known class from a misspelt
      // one.
      enabled.insert(s);
    }
  }
  return enabled;
}

bool is_warning_switch(std::string_view name) {
  if (name == "all" || name == "none" || name == "error" || name == "no-error") return true;
  if (name.starts_with("no-") && find_warning_class(name.substr(3))) return true;
  return find_warning_class(name) != nullptr;
}

std::string warning_text_line(const DocWarning& w) {
  std::string line = w.pos.file.empty() ? std::string(kRunPrefix)
                                        : w.pos.file + ":" + std::to_string(w.pos.line);
  line += kWarningMark;
  line += w.text;
  line += " [-W";
  line += w.cls;
  line += ']';
  return line;
}

std::string warning_key(const DocWarning& w) {
  // With the line set to 0 the number is always one digit, so the erase below can cut exactly two
  // characters, ":0".
  DocWarning unnumbered = w;
  unnumbered.pos.line = 0;
  std::string line = warning_text_line(unnumbered);
  // The key of "FILE:0: warning: ..." is "FILE: warning: ...".
  if (!w.pos.file.empty()) line.erase(w.pos.file.size(), 2);
  return line;
}

std::optional<std::string> baseline_key(std::string_view line, std::string* cls) {
  size_t mark = line.find(kWarningMark);
  // Searched from the end, because the warning's text may itself contain " [-W" and the class
  // comes last.
  size_t suffix = line.rfind(" [-W");
  if (mark == std::string_view::npos || suffix == std::string_view::npos || suffix < mark ||
      !line.ends_with(']'))
    return std::nullopt;
  // Skips the 4 characters of " [-W" and leaves out the "]" too: in "a.h:3: warning: x
  // [-Wtag-file]", 30 long with the suffix at 17, it takes 8 characters from 21.
  std::string_view name = line.substr(suffix + 4, line.size() - suffix - 5);
  if (name.empty() || name.find_first_of(" []") != std::string_view::npos) return std::nullopt;
  std::string_view where = line.substr(0, mark);
  std::string key;
  // A warning of the run has no line number to drop, so its key is the whole line, as in
  // warning_key.
  if (where == kRunPrefix) {
    key = line;
  } else {
    // The last colon is the one before the line number; a path may hold others.
    size_t colon = where.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || !all_digits(where.substr(colon + 1)))
      return std::nullopt;
    key = where.substr(0, colon);
    key += line.substr(mark);
  }
  if (cls) *cls = name;
  return key;
}

std::optional<RunError> Baseline::read(const std::string& path, Baseline* baseline) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return RunError{"kivra: " + path + ": " + std::strerror(errno) + "\n", 1};
  std::string text;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) text.append(buf, n);
  // errno is saved before fclose, which may change it.
  int error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (error) return RunError{"kivra: reading " + path + ": " + std::strerror(error) + "\n", 1};
  // Lines are added only after the whole file was read, so a failed read leaves the baseline as it
  // was.
  baseline->add_lines(text);
  return std::nullopt;
}

void Baseline::add_lines(std::string_view text) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline uses up the rest of the text, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::string cls;
    if (auto key = baseline_key(line, &cls)) {
      // Equal warnings on different lines of a file share one key, so each adds to the count.
      Known& k = known_[*key];
      k.cls = std::move(cls);
      ++k.count;
    }
  }
}

// A key read twice can be taken twice; the third call returns false and that warning is printed.
bool Baseline::take(const std::string& key) {
  auto found = known_.find(key);
  if (found == known_.end() || found->second.count == 0) return false;
  --found->second.count;
  return true;
}

// Meaningful only once every warning has gone through take(), since until then the counts include
// warnings still to come.
size_t Baseline::left(const std::set<std::string>& enabled) const {
  size_t n = 0;
  for (const auto& [key, k] : known_)
    if (enabled.count(k.cls)) n += k.count;
  return n;
}

void WarningReport::source(const DocWarning& warning) {
  if (!settings_.classed || !settings_.enabled.count(warning.cls)) return;
  take(warning);
}

void WarningReport::run(const char* cls, const std::string& plain_line) {
  if (!settings_.enabled.count(cls)) return;
  // The plain layout only prints: it neither counts the warning nor adds it to reported().
  if (!settings_.classed) {
    std::fputs(plain_line.c_str(), out_);
    std::fputc('\n', out_);
    return;
  }
  // "kivra: warning: TEXT" or "kivra: TEXT": the text is what follows.
  std::string_view text = plain_line;
  // Both prefixes go because warning_text_line puts "kivra: warning: " in front again.
  if (text.starts_with("kivra: ")) text.remove_prefix(7);
  if (text.starts_with("warning: ")) text.remove_prefix(9);
  DocWarning warning;
  warning.cls = cls;
  warning.text = text;
  take(warning);
}

void WarningReport::take(DocWarning warning) {
  std::string line = warning_text_line(warning);
  bool known = false;
  // This uses up one occurrence in the baseline, so it must run just once for each warning.
  if (settings_.baseline) known = settings_.baseline->take(warning_key(warning));
  if (known) {
    ++known_;
  } else {
    ++printed_;
    line += '\n';
    std::fputs(line.c_str(), out_);
  }
  // The warning is moved away here, so its line and key have to be built before.
  reported_.push_back({std::move(warning), known});
}

int WarningReport::finish() {
  if (!settings_.classed) return 0;
  if (settings_.baseline) {
    size_t fixed = settings_.baseline->left(settings_.enabled);
    if (known_ > 0 || fixed > 0)
      std::fprintf(out_, "kivra: %s not shown, %zu fixed\n", counted(known_, "known warning").c_str(),
                   fixed);
  }
  // Known warnings alone leave the exit status at 0, even with as_errors set.
  if (printed_ == 0) return 0;
  std::fprintf(out_, "kivra: %s%s\n", counted(printed_, "warning").c_str(),
               settings_.as_errors ? " treated as errors" : "");
  return settings_.as_errors ? 1 : 0;
}
