#!/bin/sh
# kerneldoc_compare.sh: the kernel-doc reader beside scripts/kernel-doc over
# the Linux tree, with the bench driver's JSON until kivra gives its own.
# usage: bench/kerneldoc_compare.sh BUILD_DIR [TREE [CACHE_DIR]]
#   BUILD_DIR is a build tree configured with -DKIVRA_BENCH=ON.
set -e
build=$1
tree=${2:-/work/trees/linux-source-6.1}
cache=${3:-$build/kerneldoc-cache}
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" --target kerneldoc_tree
json=$build/kerneldoc_tree.json
(cd "$tree" && find . -name '*.[ch]' -type f | sed 's|^\./||' | sort |
  xargs grep -l -F '/**' | "$build/bench/kerneldoc_tree") > "$json"
exec python3 "$here/kerneldoc_compare.py" --tree "$tree" --cache "$cache" "$json"
