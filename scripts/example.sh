#!/usr/bin/env bash
# Installs what is missing, builds kivra and documents the example tree.
# The pages land in example-pages/ at the top of the repository.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" build
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVRA_TESTS=OFF >/dev/null
cmake --build "$top/build"
rm -rf "$top/example-pages"
mkdir -p "$top/example-pages"
# kivra writes into the current directory; the tree is named relative to it,
# so the source links on the pages lead back to the example files.
cd "$top/example-pages"
"$top/build/kivra" ../examples
echo
echo "The example's pages are in $top/example-pages/ (open kivra.htm)."
