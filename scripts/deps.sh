#!/usr/bin/env bash
# Installs the Debian packages that one step of the project needs, where any
# of them is missing, and says in one line what it installs.
#
# usage: scripts/deps.sh [build|fuzz|test] [PACKAGE...]
#   build  what building kivra and documenting a tree need
#   fuzz   that, and clang with its libFuzzer and sanitizer runtimes and
#          llvm-symbolizer, for the fuzz target
#   test   build and fuzz, and what the test suite needs: the test
#          libraries, the HTML checker with its DTDs, man, the Debian
#          packaging tools, Java (for the Nu HTML Checker) and npm (which
#          scripts/test-tools.sh uses to put the checker and axe-core into
#          the build tree) and, where Debian has it for this machine,
#          Chromium for the browser tests; also what no step is named
#   PACKAGE...  further packages that the caller needs
#
# apt-get and dpkg write their chatter to a log, which is shown only when
# the install fails.
set -euo pipefail

build=(flex g++ cmake ninja-build)
fuzz=(clang libclang-rt-14-dev llvm)
test=(libgtest-dev libgmock-dev python3-jsonschema opensp w3c-sgml-lib groff-base man-db dpkg-dev file
  default-jre-headless)
# Wanted but not required: without it the browser test reports itself skipped.
test_optional=(chromium)

step=test
case "${1:-}" in
  build | fuzz | test) step=$1; shift ;;
esac
case "$step" in
  build) required=("${build[@]}" "$@"); optional=() ;;
  fuzz) required=("${build[@]}" "${fuzz[@]}" "$@"); optional=() ;;
  test) required=("${build[@]}" "${fuzz[@]}" "${test[@]}" "$@"); optional=("${test_optional[@]}") ;;
esac

# missing NAME...: prints the names of the packages that are not installed.
missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

mapfile -t need < <(missing "${required[@]}")
# npm from Debian, unless an npm is on PATH already (one that came with
# another build of Node.js, which Debian's npm would conflict with).
if [ "$step" = test ] && ! command -v npm >/dev/null; then need+=(npm); fi
mapfile -t want < <(missing "${optional[@]}")
[ ${#need[@]} -gt 0 ] || [ ${#want[@]} -gt 0 ] || exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
log=$(mktemp /tmp/kivra-deps.XXXXXX.log)
apt() {
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o=Dpkg::Use-Pty=0 "$@" >>"$log" 2>&1
}
fail() {
  echo "deps: $1; the apt-get log follows ($log):" >&2
  cat "$log" >&2
  exit 1
}

all=("${need[@]}" "${want[@]}")
echo "deps: installing ${all[*]}"
apt update || fail "apt-get update failed"
if [ ${#need[@]} -gt 0 ]; then
  apt install --no-install-recommends "${need[@]}" || fail "installing ${need[*]} failed"
fi
for p in "${want[@]}"; do
  apt install --no-install-recommends "$p" ||
    echo "deps: $p can't be installed here (see $log); the tests that need it are skipped"
done
# Keep the log only when something went wrong.
if [ ${#want[@]} -eq 0 ] || [ -z "$(missing "${want[@]}")" ]; then rm -f "$log"; fi
