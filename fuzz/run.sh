#!/usr/bin/env bash
# Builds the fuzz target with clang in a build tree of its own and runs it
# for a bounded time on a copy of the seed corpus (or on a corpus that is
# kept), with the dictionary. Fails on any crash, leak, timeout, excess of
# memory or sanitizer report, and keeps what shows it.
#
# usage: fuzz/run.sh [-t SECONDS] [-w WORKERS] [-b BUILD_DIR] [-c CORPUS_DIR] [-- FLAG...]
#   -t SECONDS     how long each worker fuzzes (default 60)
#   -w WORKERS     fuzzing processes side by side (default 1), sharing the corpus
#   -b BUILD_DIR   the build tree (default build-fuzz at the top)
#   -c CORPUS_DIR  the corpus to fuzz and grow, kept after the run; made
#                  from fuzz/corpus when missing (default: a fresh copy of
#                  fuzz/corpus, removed after the run)
#   FLAG...        further libFuzzer flags, such as -max_len=65536 for
#                  larger inputs than the 4096 bytes of the default
#
# The findings (crash-*, leak-*, timeout-*, oom-*, slow-unit-*) and the logs
# go into a new directory BUILD_DIR/run-*, removed after a clean run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=60 workers=1 build=$top/build-fuzz corpus=
while getopts t:w:b:c: opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    w) workers=$OPTARG ;;
    b) build=$OPTARG ;;
    c) corpus=$OPTARG ;;
    *) echo "usage: fuzz/run.sh [-t SECONDS] [-w WORKERS] [-b BUILD_DIR] [-c CORPUS_DIR] [-- FLAG...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
fail() { echo "fuzz: FAIL: $*" >&2; exit 1; }

bash "$top/scripts/deps.sh" fuzz
mkdir -p "$build"
build=$(cd "$build" && pwd)
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKIVRA_FUZZ=ON -DKIVRA_TESTS=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; fail "configure failed"; }
cmake --build "$build" --target tree_fuzzer >"$build/build.log" 2>&1 ||
  { cat "$build/build.log"; fail "build failed"; }

work=$(mktemp -d "$build/run-XXXXXX")
if [ -z "$corpus" ]; then
  corpus=$work/corpus
  cp -r "$top/fuzz/corpus" "$corpus"
elif [ ! -d "$corpus" ]; then
  mkdir -p "$(dirname "$corpus")"
  cp -r "$top/fuzz/corpus" "$corpus"
fi
corpus=$(cd "$corpus" && pwd)
seeds=$(find "$corpus" -type f | wc -l)
# The trees of the runs live here, also those that a crash leaves behind.
mkdir "$work/tmp"

flags=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -detect_leaks=1
  -dict="$top/fuzz/kivra.dict" -artifact_prefix="$work/" -print_final_stats=1 "$@")
if [ "$workers" -gt 1 ]; then flags+=(-jobs="$workers" -workers="$workers"); fi
echo "fuzz: running tree_fuzzer for ${seconds} s with $workers worker(s) on $corpus"
status=0
(cd "$work" && TMPDIR=$work/tmp UBSAN_OPTIONS=print_stacktrace=1 \
  "$build/fuzz/tree_fuzzer" "${flags[@]}" "$corpus" >"$work/fuzz.log" 2>&1) || status=$?
logs=("$work/fuzz.log")
for log in "$work"/fuzz-*.log; do [ -e "$log" ] && logs+=("$log"); done
# With several workers, the main log repeats each worker's log when it ends:
# the figures are read from the workers' own logs alone.
figure_logs=("${logs[@]}")
if [ "$workers" -gt 1 ]; then figure_logs=("${logs[@]:1}"); fi

# A report: a sanitizer's or libFuzzer's (crash, leak, timeout, memory), or
# leak detection given up, which would let leaks pass unseen.
reports=$(grep -E -h '^==[0-9]+==|runtime error:|^SUMMARY: |disabled leak detection' "${logs[@]}" || true)
findings=$(cd "$work" && ls -d crash-* leak-* timeout-* oom-* slow-unit-* 2>/dev/null || true)
done_lines=$(grep -E -h '^#[0-9]+[[:space:]]+DONE ' "${figure_logs[@]}" || true)
outcomes=$(grep -h '^tree_fuzzer: ' "${figure_logs[@]}" || true)

if [ "$status" -ne 0 ] || [ -n "$reports" ] || [ -n "$findings" ] || [ -z "$done_lines" ]; then
  for log in "${logs[@]}"; do echo "== $log (the last lines)"; grep -v ' # Uses: ' "$log" | tail -60; done
  fail "tree_fuzzer ended with status $status; ${findings:+findings: $(echo $findings); }reports, findings and logs are in $work"
fi

# The figures: runs, speed and coverage at the end of each worker.
echo "$done_lines" | awk -v seeds="$seeds" '{
  for (i = 1; i <= NF; ++i) {
    if ($i == "cov:") cov = $(i + 1); if ($i == "ft:") ft = $(i + 1)
    if ($i == "corp:") corp = $(i + 1); if ($i == "exec/s:") speed = $(i + 1)
  }
  runs = substr($1, 2)
  printf "fuzz: %s runs, %s exec/s, coverage %s edges, %s features, corpus %d -> %s\n", runs, speed, cov, ft, seeds, corp
}'
echo "$outcomes"
echo "fuzz: no crash, leak, timeout or sanitizer report"
rm -rf "$work"
