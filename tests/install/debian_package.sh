#!/usr/bin/env bash
# The Debian package: made with cpack from the Release build tree of
# release_install.sh, then taken apart with dpkg-deb. Checks its name, its
# control fields (the run-time dependencies computed from the binary), and
# that its own kivra runs and its manual page renders.
# usage: debian_package.sh WORK VERSION
set -euo pipefail
work=$1 version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$work/deb
rm -rf "$out"
mkdir -p "$out"
(cd "$work/build" && cpack -G DEB -B "$out") >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; fail "cpack -G DEB failed"; }
deb=$out/kivra_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$out")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kivra ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@]+@[^\>]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
description=$(field Description)
[ "$(wc -l <<<"$description")" -gt 2 ] || fail "no extended description: $description"

# Every library that the binary needs is a dependency of the package, by
# the name of the Debian package that holds it.
depends=$(field Depends)
staged=$out/staged
dpkg-deb -x "$deb" "$staged"
bin=$staged/usr/bin/kivra
[ -x "$bin" ] || fail "the package holds no usr/bin/kivra"
# owner PATH: the package that holds the file PATH, also where merged /usr
# gives the file a second name.
owner() {
  local real candidate
  real=$(readlink -f "$1")
  for candidate in "$1" "/usr${1#/usr}" "${1#/usr}" "$real" "/usr${real#/usr}" "${real#/usr}"; do
    dpkg-query -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1 | grep . && return 0
  done
  return 1
}
needed=$(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf shows no needed library"
for lib in $needed; do
  # "NAME => PATH (ADDRESS)", or "PATH (ADDRESS)" for the dynamic loader.
  path=$(ldd "$bin" | awk -v l="$lib" '$1 == l { print $3 } $1 ~ /^\// && $2 != "=>" && substr($1, length($1) - length(l)) == "/" l { print $1 }')
  [ -f "$path" ] || fail "ldd finds no $lib for the packaged kivra"
  package=$(owner "$path") || fail "no package holds $path"
  tr ',|' '\n\n' <<<"$depends" | awk '{ print $1 }' | grep -xF "$package" >/dev/null || fail "Depends: $depends lacks $package (for $lib)"
done

# The extracted binary runs (in a scratch directory: nothing of it must be
# written into the package tree).
mkdir -p "$out/run"
first=$(cd "$out/run" && "$bin" --version | head -n 1)
[ "$first" = "kivra $version" ] || fail "the packaged kivra --version begins with '$first'"

man_page=$staged/usr/share/man/man1/kivra.1.gz
[ -f "$man_page" ] || fail "the package holds no usr/share/man/man1/kivra.1.gz: $(dpkg-deb -c "$deb")"
warnings=$(zcat "$man_page" | groff -ww -z -man 2>&1)
[ -z "$warnings" ] || fail "the packaged manual page gives warnings: $warnings"
MANWIDTH=80 man -l "$man_page" 2>/dev/null | grep '^NAME' >/dev/null || fail "man -l shows no NAME section"
[ -f "$staged/usr/share/cmake/kivra/kivraConfig.cmake" ] || fail "the package holds no CMake package"
echo "$deb: $(field Depends)"
