#!/usr/bin/env bash
# A consumer project of the installed CMake package: find_package(kivra)
# and kivra_add_docs(), configured against the prefix of release_install.sh.
# Checks that the docs targets write the pages, that a build without a
# change runs nothing, that a changed, added or removed source file writes
# them again, that WARNINGS_AS_ERRORS fails a build on a warning that the
# BASELINE does not hold, and that wrong calls of kivra_add_docs() stop the
# configure.
# usage: cmake_package.sh PREFIX WORK
set -euo pipefail
prefix=$1 work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
project=$work/consumer
mkdir -p "$project/src/io" "$project/lib/net" "$project/kd"
cat >"$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(consumer LANGUAGES NONE)
find_package(kivra 2.6 REQUIRED)
# Built on request only, into the binary directory.
kivra_add_docs(docs SOURCE_DIR src OUTPUT_DIR html)
# Part of the default build, into an absolute directory.
kivra_add_docs(docs_all SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/lib
               OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/lib-html ALL)
# The modern theme, with a title of its own.
kivra_add_docs(docs_modern SOURCE_DIR src OUTPUT_DIR modern-html THEME modern TITLE "Consumer IO")
# Documentation faults fail these; the gate knows the warnings of known.txt.
kivra_add_docs(docs_strict SOURCE_DIR kd OUTPUT_DIR kd-strict COMMENTS kernel-doc
               WARNINGS all no-return-missing WARNINGS_AS_ERRORS)
kivra_add_docs(docs_gate SOURCE_DIR kd OUTPUT_DIR kd-gate COMMENTS kernel-doc
               WARNINGS_AS_ERRORS BASELINE known.txt)
CMAKE
cat >"$project/kd/kd.h" <<'C'
/**
 * kd_open() - Opens a file.
 * @name: its name
 */
int kd_open(const char *name, int flags);
C
# The target names its tree by its absolute path, and so do its warnings.
echo "$project/kd/kd.h:5: warning: parameter 'flags' of 'kd_open' is not described [-Wparam-missing]" \
  >"$project/known.txt"
cat >"$project/src/io.h" <<'C'
/**module !Reading files. */

/** !Opens a file. */
int io_open(const char *name);
C
cat >"$project/lib/net/net.h" <<'C'
/** !Opens a connection. */
int net_open(const char *host);
C

build=$work/build
cmake -S "$project" -B "$build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "the consumer does not configure against $prefix"; }

# The default build runs the ALL target only.
cmake --build "$build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "default build failed"; }
[ -f "$build/lib-html/kivra.htm" ] || fail "the ALL target wrote no lib-html/kivra.htm: $(cat "$work/build.log")"
[ -f "$build/lib-html/net_net.htm" ] || fail "the ALL target wrote no page of library net"
[ ! -e "$build/html" ] || fail "the default build ran the docs target, which has no ALL"

# docs writes its pages into OUTPUT_DIR; their source links lead from there
# to the source files.
docs() { cmake --build "$build" --target docs 2>&1; }
out=$(docs) || { echo "$out"; fail "building docs failed"; }
[ -f "$build/html/kivra.htm" ] || fail "docs wrote no html/kivra.htm: $out"
[ -f "$build/html/io.htm" ] || fail "docs wrote no module page html/io.htm"
link=$(grep -o 'href="[^"]*io\.h"' "$build/html/io.htm" | head -n 1 | sed 's/^href="//; s/"$//')
[ -n "$link" ] || fail "html/io.htm has no source link"
(cd "$build/html" && [ -f "$link" ]) || fail "the source link $link does not lead from html/ to io.h"

out=$(cmake --build "$build" --target docs_modern 2>&1) || { echo "$out"; fail "building docs_modern failed"; }
[ -f "$build/modern-html/io.htm" ] || fail "docs_modern wrote no module page modern-html/io.htm"
[ -f "$build/modern-html/_kivra/search.htm" ] || fail "docs_modern wrote no search page"
grep -q '<title>Consumer IO</title>' "$build/modern-html/kivra.htm" ||
  fail "the modern main page does not show the TITLE: $(head -c 600 "$build/modern-html/kivra.htm")"

# mtime FILE: its modification time, in nanoseconds.
mtime() { stat -c %.9Y "$1"; }
stamp_before=$(mtime "$build/html/kivra.htm")
out=$(docs)
grep -q 'kivra: writing the pages' <<<"$out" && fail "a build without a change ran kivra again: $out"
[ "$(mtime "$build/html/kivra.htm")" = "$stamp_before" ] || fail "a build without a change rewrote kivra.htm"

# wrote_again WHAT: the last build must have run kivra.
wrote_again() {
  grep -q 'kivra: writing the pages' <<<"$out" || fail "$1 did not write the pages again: $out"
}
sleep 0.01
echo '/** !Closes a file. */
int io_close(int fd);' >>"$project/src/io.h"
out=$(docs) || { echo "$out"; fail "building docs failed"; }
wrote_again "a changed header"
grep -q 'io_close' "$build/html/io.htm" || fail "the page of the changed header lacks io_close"

echo '/** !Seeks. */
int io_seek(int fd, long offset);' >"$project/src/io.c"
out=$(docs) || { echo "$out"; fail "building docs failed"; }
wrote_again "an added source file"
grep -q 'io_seek' "$build/html/io.htm" || fail "the page lacks io_seek of the added io.c"

rm "$project/src/io.c"
out=$(docs) || { echo "$out"; fail "building docs failed"; }
wrote_again "a removed source file"
grep -q 'io_seek' "$build/html/io.htm" && fail "the page still shows io_seek of the removed io.c"

out=$(docs)
grep -q 'kivra: writing the pages' <<<"$out" && fail "a second build without a change ran kivra again: $out"

# A warning fails the strict target and writes no stamp, so the next build
# fails again; the gate knows it, until a new one comes.
out=$(cmake --build "$build" --target docs_strict 2>&1) && fail "docs_strict passed with a warning: $out"
grep -qF "kd.h:5: warning: parameter 'flags' of 'kd_open' is not described [-Wparam-missing]" <<<"$out" ||
  fail "the failed docs_strict build does not show the warning: $out"
grep -qF 'kivra: 1 warning treated as errors' <<<"$out" || fail "docs_strict does not sum up: $out"
[ -f "$build/kd-strict/kd.htm" ] || fail "docs_strict failed but wrote no pages"
cmake --build "$build" --target docs_strict >/dev/null 2>&1 && fail "docs_strict passed when built again"
out=$(cmake --build "$build" --target docs_gate 2>&1) || { echo "$out"; fail "docs_gate failed on a known warning"; }
grep -q ': warning: ' <<<"$out" && fail "docs_gate printed a known warning: $out"
sed -i 's/^int kd_open.*/int kd_open(const char *name, int flags, int mode);/' "$project/kd/kd.h"
out=$(cmake --build "$build" --target docs_gate 2>&1) && fail "docs_gate passed with a new warning: $out"
grep -qF "parameter 'mode' of 'kd_open' is not described" <<<"$out" || fail "docs_gate does not show the new warning: $out"
grep -qF "parameter 'flags'" <<<"$out" && fail "docs_gate shows the known warning: $out"

# Wrong calls stop the configure with a message that names the fault.
bad_call() {  # bad_call CALL MESSAGE
  local dir=$work/bad
  rm -rf "$dir"
  mkdir -p "$dir/src"
  printf 'cmake_minimum_required(VERSION 3.25)\nproject(bad LANGUAGES NONE)\nfind_package(kivra REQUIRED)\n%s\n' \
    "$1" >"$dir/CMakeLists.txt"
  if cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$dir/log" 2>&1; then
    fail "configure passed with $1"
  fi
  # CMake wraps its messages: read the log as one line.
  tr -s ' \n' '  ' <"$dir/log" | grep -F "$2" >/dev/null || { cat "$dir/log"; fail "configure with $1 does not say '$2'"; }
}
bad_call 'kivra_add_docs(d OUTPUT_DIR html)' 'SOURCE_DIR <dir> is required'
bad_call 'kivra_add_docs(d SOURCE_DIR src)' 'OUTPUT_DIR <dir> is required'
bad_call 'kivra_add_docs(d SOURCE_DIR nowhere OUTPUT_DIR html)' 'is not a directory'
bad_call 'kivra_add_docs(d SOURCE_DIR src OUTPUT_DIR html EXTRA)' 'unknown arguments: EXTRA'
bad_call 'kivra_add_docs(d SOURCE_DIR src OUTPUT_DIR html THEME fancy)' 'THEME fancy: not a theme'
bad_call 'kivra_add_docs(d SOURCE_DIR src OUTPUT_DIR html BASELINE none.txt)' 'none.txt does not exist'
echo "the consumer project builds its pages with kivra_add_docs()"
