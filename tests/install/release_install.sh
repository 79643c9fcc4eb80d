#!/usr/bin/env bash
# The set-up of the install tests: configures kivra as a user would for an
# install (no build type given), builds it, and installs it with
# `cmake --install` under WORK/prefix. Then checks what the prefix holds, and
# that kivra and `man kivra` work from it.
# usage: release_install.sh SOURCE_DIR WORK
set -euo pipefail
source_dir=$1 work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cmake -S "$source_dir" -B "$work/build" -G Ninja -DKIVRA_TESTS=OFF >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configure failed"; }
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$work/build/CMakeCache.txt" ||
  fail "the build type is not Release by default: $(grep CMAKE_BUILD_TYPE: "$work/build/CMakeCache.txt")"
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "build failed"; }
cmake --install "$work/build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "install failed"; }

prefix=$work/prefix
got=$(cd "$prefix" && find . -type f | sort)
want=$(printf '%s\n' ./bin/kivra ./share/cmake/kivra/kivraConfig.cmake \
  ./share/cmake/kivra/kivraConfigVersion.cmake ./share/cmake/kivra/kivraDocs.cmake \
  ./share/cmake/kivra/kivraTargets-release.cmake ./share/cmake/kivra/kivraTargets.cmake \
  ./share/man/man1/kivra.1 ./share/doc/kivra/kivra.schema.json | sort)
[ "$got" = "$want" ] || fail "the prefix holds
$got
instead of
$want"

# The installed kivra documents a small tree, run in it.
mkdir -p "$work/tree"
printf '/** !Opens a file. */\nint io_open(const char *name);\n' >"$work/tree/io.h"
(cd "$work/tree" && "$prefix/bin/kivra" >"$work/run.log" 2>&1) ||
  { cat "$work/run.log"; fail "kivra from the prefix failed"; }
grep -q 'io_open' "$work/tree/io.htm" || fail "kivra from the prefix wrote no module page"

# man finds the page through the prefix's man directory and renders it.
found=$(MANPATH="$prefix/share/man" man -w kivra) || fail "man -w kivra finds no page under the prefix"
[ "$found" = "$prefix/share/man/man1/kivra.1" ] || fail "man -w kivra gives $found"
page=$(MANPATH="$prefix/share/man" MANWIDTH=80 man kivra 2>"$work/man.err") || fail "man kivra failed"
[ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "man kivra printed warnings"; }
grep -q '^NAME' <<<"$page" || fail "man kivra shows no NAME section"
grep -Eq 'kivra +- +write cross-linked HTML pages' <<<"$page" || fail "man kivra shows another NAME line"
echo "installed and checked under $prefix"
