#!/usr/bin/env bash
# Installs what is missing, builds kivra and documents the example trees:
# examples/kivra (the kivra comment form) into example-pages/, and the
# kernel-doc and Doxygen examples into example-pages/kernel-doc/ and
# example-pages/doxygen/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" build
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVRA_TESTS=OFF >/dev/null
cmake --build "$top/build"
rm -rf "$top/example-pages"
mkdir -p "$top/example-pages"
# kivra writes into the current directory; each tree is named relative to
# it, so the source links on the pages lead back to the example files.
cd "$top/example-pages"
"$top/build/kivra" ../examples/kivra
for form in kernel-doc doxygen; do
  [ -d "$top/examples/$form" ] || continue
  mkdir "$form"
  (cd "$form" && "$top/build/kivra" -q --comments "$form" "../../examples/$form")
done
echo
echo "The example's pages are in $top/example-pages/ (open kivra.htm); the kernel-doc"
echo "and Doxygen examples' pages are in example-pages/kernel-doc/ and example-pages/doxygen/."
