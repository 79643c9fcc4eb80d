#!/usr/bin/env bash
# Installs the test tools that come from the npm registry into a directory
# of the build tree, at pinned versions: the Nu HTML Checker (vnu-jar, run
# with Java) and axe-core (run inside headless Chromium). Nothing of it is
# committed. Does nothing when the pinned versions are there already.
#
# usage: scripts/test-tools.sh DIR
set -euo pipefail
dir=${1:?usage: scripts/test-tools.sh DIR}
# The pinned versions; the tests read the tools from DIR/node_modules.
tools=(vnu-jar@26.10.12 axe-core@4.14.1)

have() { # have NAME@VERSION: the package is installed at that version
  local name=${1%@*} version=${1##*@} file
  file="$dir/node_modules/$name/package.json"
  [ -f "$file" ] && grep -q "\"version\": *\"$version\"" "$file"
}
missing=()
for t in "${tools[@]}"; do have "$t" || missing+=("$t"); done
[ ${#missing[@]} -gt 0 ] || exit 0

command -v npm >/dev/null || { echo "test-tools: npm is missing: bash scripts/deps.sh test installs it" >&2; exit 1; }
mkdir -p "$dir"
[ -f "$dir/package.json" ] || echo '{"private": true}' >"$dir/package.json"
echo "test-tools: installing ${missing[*]} into $dir"
log="$dir/npm-install.log"
if ! npm install --prefix "$dir" --no-audit --no-fund --ignore-scripts --save-exact "${missing[@]}" >"$log" 2>&1; then
  echo "test-tools: npm install failed; its log follows ($log):" >&2
  cat "$log" >&2
  exit 1
fi
for t in "${tools[@]}"; do have "$t" || { echo "test-tools: $t did not install" >&2; exit 1; }; done
