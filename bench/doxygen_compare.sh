#!/usr/bin/env bash
# Compares `kivra --comments doxygen` with Doxygen on the libgit2 and SDL2
# headers and prints the figures (bench/doxygen_compare.py), with the
# thread count of each run.
# usage: bench/doxygen_compare.sh [RUNS] [--jobs N] [--show N]
# Builds the Release kivra in build-bench/ first; Doxygen's XML and kivra's
# pages go to build-bench/doxygen-cache/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
shift || true
command -v doxygen >/dev/null || { echo "doxygen_compare.sh: doxygen is not installed (apt-get install doxygen)" >&2; exit 1; }
cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVRA_TESTS=OFF -DKIVRA_BENCH=ON >/dev/null
cmake --build "$top/build-bench" --target kivra >/dev/null
exec python3 "$top/bench/doxygen_compare.py" --runs "$runs" --cache "$top/build-bench/doxygen-cache" \
  --kivra "$top/build-bench/kivra" "$@"
