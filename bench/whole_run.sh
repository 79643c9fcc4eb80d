#!/usr/bin/env bash
# Times whole kivra runs over a source tree and prints the figures.
# usage: bench/whole_run.sh TREE [RUNS]
#   TREE  a directory of C sources (e.g. /usr/include or an unpacked kernel)
#   RUNS  how many runs to time (default 3); the median wall time is shown
# Builds a Release binary in build-bench/ first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
tree=$(cd "${1:?usage: whole_run.sh TREE [RUNS]}" && pwd)
runs=${2:-3}
bash "$top/scripts/bench-deps.sh"
cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVRA_TESTS=OFF >/dev/null
cmake --build "$top/build-bench" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$tree" "$work/tree"
mkdir "$work/out"
bytes=$(find -L "$tree" -type f \( -name '*.h' -o -name '*.c' \) -printf '%s\n' 2>/dev/null | awk '{s+=$1} END {print s+0}')
times=()
for _ in $(seq "$runs"); do
  rm -f "$work"/out/*.htm
  ( cd "$work/out" && /usr/bin/time -f '%e %M' -o "$work/time" "$top/build-bench/kivra" ../tree >/dev/null 2>"$work/err" ) || {
    echo "kivra failed:"; tail -3 "$work/err"; exit 1; }
  read -r wall rss <"$work/time"
  times+=("$wall $rss")
done
printf '%s\n' "${times[@]}" | sort -n | awk -v n="$runs" -v bytes="$bytes" -v pages="$(ls "$work/out" | wc -l)" '
  { w[NR] = $1; if ($2 > rss) rss = $2 }
  END {
    m = w[int((n + 1) / 2)]
    printf "runs %d, C/H bytes %.1f MB, pages %d\n", n, bytes / 1e6, pages
    printf "wall: min %.2f s, median %.2f s, max %.2f s; %.1f MB/s at the median\n", w[1], m, w[n], (m > 0 ? bytes / 1e6 / m : 0)
    printf "peak memory (largest max RSS of the runs): %.1f MB\n", rss / 1024
  }'
