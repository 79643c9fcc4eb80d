#!/bin/sh
# kerneldoc_compare.sh: kivra --comments kernel-doc beside scripts/kernel-doc
# over the Linux tree: items, their parameters and members, and warnings.
# usage: bench/kerneldoc_compare.sh BUILD_DIR [TREE [CACHE_DIR]]
#   BUILD_DIR is a build tree of kivra (a Release one is quickest).
# KIVRA_FLAGS adds options to kivra's run: KIVRA_FLAGS=-Wall compares
# against kernel-doc -v, return-missing included.
# kivra runs inside the tree, so that its file names are relative to the
# tree's root, writing its pages and JSON into a temporary directory.
set -e
build=$(cd "$1" && pwd)
tree=${2:-/work/trees/linux-source-6.1}
cache=${3:-$build/kerneldoc-cache}
here=$(cd "$(dirname "$0")" && pwd)
cmake --build "$build" --target kivra
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$tree" && "$build/kivra" --comments kernel-doc ${KIVRA_FLAGS:-} -o "$work/out" --json "$work/kivra.json" \
  > /dev/null 2> "$work/log") || true
python3 "$here/kerneldoc_compare.py" --threads "$(nproc)" --tree "$tree" --cache "$cache" --log "$work/log" "$work/kivra.json"
