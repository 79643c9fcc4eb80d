#!/usr/bin/env bash
# Compares the Doxygen comment form with Doxygen on the libgit2 and SDL2
# headers and prints the figures (bench/doxygen_compare.py).
# usage: bench/doxygen_compare.sh [RUNS] [--show N]
# Builds the Release bench driver in build-bench/ first; Doxygen's XML goes
# to build-bench/doxygen-cache/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
shift || true
command -v doxygen >/dev/null || { echo "doxygen_compare.sh: doxygen is not installed (apt-get install doxygen)" >&2; exit 1; }
cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVRA_TESTS=OFF -DKIVRA_BENCH=ON >/dev/null
cmake --build "$top/build-bench" --target doxygen_json >/dev/null
exec python3 "$top/bench/doxygen_compare.py" --runs "$runs" --cache "$top/build-bench/doxygen-cache" \
  --json-cmd "$top/build-bench/bench/doxygen_json" "$@"
