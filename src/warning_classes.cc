// warning_classes: the one table of warning classes. A reader that reports
// a new class adds its row here; tests/warnings_e2e_test.cc has a case for
// each row, and doc/kivra.1 lists them.
#include "warning_classes.h"

namespace {

// ORDER: kernel-doc, doxygen, the run's; doc/kivra.1 lists them so.
constexpr WarningClass kClasses[] = {
    {"param-missing", "kernel-doc", true, "a parameter of a function, a macro or a function typedef without a description",
     "io.h:12: warning: parameter 'flags' of 'io_open' is not described [-Wparam-missing]"},
    {"param-excess", "kernel-doc", true, "a described parameter that the function does not have",
     "io.h:12: warning: parameter 'mode' is described but 'io_open' has none of that name [-Wparam-excess]"},
    {"member-missing", "kernel-doc", true, "a member of a struct, a union or an enum without a description",
     "io.h:30: warning: member 'fd' of 'struct io_file' is not described [-Wmember-missing]"},
    {"member-excess", "kernel-doc", true, "a described enumerator that the enum does not have",
     "io.h:40: warning: member 'IO_OLD' is described but 'enum io_mode' has none of that name [-Wmember-excess]"},
    {"name-mismatch", "kernel-doc", true, "a comment that names another item than the declaration after it",
     "io.h:50: warning: kernel-doc comment for 'io_close' is followed by the declaration of 'io_shut' "
     "[-Wname-mismatch]"},
    {"not-kernel-doc", "kernel-doc", true, "a comment that opens with /** but does not name an item",
     "io.h:2: warning: comment opens with '/**' but its first line does not name an item as kernel-doc does "
     "[-Wnot-kernel-doc]"},
    {"declaration-missing", "kernel-doc", true, "a comment of an item with no declaration of that kind after it",
     "io.h:60: warning: no declaration of the struct 'struct io_buf' follows its kernel-doc comment "
     "[-Wdeclaration-missing]"},
    {"return-missing", "kernel-doc", false, "a function that returns a value, with no Return: section",
     "io.h:12: warning: 'io_open' returns a value but its comment has no Return: section [-Wreturn-missing]"},
    {"unknown-command", "doxygen", true, "a command that Doxygen does not know",
     "net.h:8: warning: unknown command \\sumary [-Wunknown-command]"},
    {"param-unknown", "doxygen", true, "a \\param that names no parameter of the function",
     "net.h:9: warning: 'port' is no parameter of net_open [-Wparam-unknown]"},
    {"page-clash", "", true, "a page written twice, the later replacing the earlier",
     "kivra: warning: io.htm written twice: the module page of io (library io) replaces the module page of io "
     "[-Wpage-clash]"},
    {"tag-file", "", true, "a tag whose name can't be a page's file name, which gets no page",
     "kivra: warning: tag 'a/b' names no page file: it gets no page [-Wtag-file]"},
};

}  // namespace

// The table is a constexpr array with static storage, so the span and the rows it leads to stay
// valid for the whole run, and callers may keep pointers to them. enabled_warning_classes goes
// through it twice over, for the default sets and for "all", so a row added above takes part in
// both without a change there.
std::span<const WarningClass> warning_classes() { return kClasses; }

// Compares the whole name, with case, against each row in turn: "param-missing" finds the first
// row, while "param" and "" find none. The name must come without "-W" or "no-"; is_warning_switch
// cuts off "no-" before it asks.
const WarningClass* find_warning_class(std::string_view name) {
  // The loop variable must stay a reference, since its address is returned: a copy would be gone
  // once the function ends.
  for (const WarningClass& c : kClasses)
    if (name == c.name) return &c;
  // Null is an ordinary answer, not a failure. is_warning_switch relies on it to turn down an
  // unknown name.
  return nullptr;
}
