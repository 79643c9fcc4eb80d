#!/usr/bin/env bash
# Prints how many of the items that the kernel's scripts/kernel-doc finds
# in a sample of a kernel tree's files the C declaration reader finds too,
# by name, with the thread count of the reader's run (1).
# usage: bench/kernel_doc_agreement.sh TREE [FILES]
#   TREE   an unpacked kernel tree (its scripts/kernel-doc is run)
#   FILES  how many files with kernel-doc comments to sample (default 400;
#          the sample is the same on every run)
# Environment: MISSED=1 prints every item that kernel-doc finds and the
# reader does not.
set -euo pipefail
export LC_ALL=C
top=$(cd "$(dirname "$0")/.." && pwd)
tree=$(cd "$1" && pwd)
count=${2:-400}
cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVRA_TESTS=OFF \
  -DKIVRA_BENCH=ON >/dev/null
cmake --build "$top/build-bench" --target c_scan >/dev/null
scan="$top/build-bench/bench/c_scan"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$tree"
find . -name '*.[ch]' -print0 | xargs -0 grep -l '^/\*\*[[:space:]]*$' | sed 's|^\./||' | sort |
  shuf -n "$count" --random-source=<(yes) > "$work/files"

# kernel-doc's items: FILE NAME, one a line.
xargs -P 6 -I{} sh -c 'perl scripts/kernel-doc -rst "$1" 2>/dev/null |
  sed -n "s/^\.\. c:function:: \(.*\)/\1/p; s/^\.\. c:type:: \(.*\)/\1/p" |
  sed "s/ (.*//; s/.* //" | sed "s|^|$1 |"' _ {} < "$work/files" | sort -u > "$work/peer"
# The reader's: the name of each declaration read after a block comment.
"$scan" --list $(cat "$work/files") | awk '$2 != "none" { sub(/:[0-9]+$/, "", $1); print $1, $3 }' |
  sort -u > "$work/ours"

peer=$(wc -l < "$work/peer")
found=$(comm -12 "$work/peer" "$work/ours" | wc -l)
echo "kernel-doc items in $(wc -l < "$work/files") files: $peer; found by name with 1 thread: $found" \
  "($(awk -v f="$found" -v p="$peer" 'BEGIN { printf "%.2f", p ? 100 * f / p : 0 }')%)"
if [[ ${MISSED:-} ]]; then comm -23 "$work/peer" "$work/ours"; fi
