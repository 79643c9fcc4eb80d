#!/usr/bin/env bash
# Prints kivra's speed figures, each measured side by side in one run and
# shown as a ratio or a growth exponent, together with the machine's
# hardware thread count. Nothing is judged: the script only prints.
#
# usage: bench/figures.sh [TREE]
#   TREE  a C source tree (e.g. an unpacked kernel). With it, the whole-tree
#         figures come first: kivra against cat reading the same files, with
#         every hardware thread and with -j 1, and peak memory. The growth
#         figures on generated trees follow in any case.
#
# Environment:
#   KIVRA=path       time this binary instead of building build-bench/kivra
#   KIVRA_NO_JOBS=1  pass no -j option (for a binary without it: the "-j 1"
#                    runs are then default runs)
#   RUNS=n           runs of each kind per figure (default 5 on the tree,
#                    3 on the generated trees); medians are shown
#   SCALE=d          divide every generated size by d (default 1)
#   QUICK=1          a short try: SCALE=16, RUNS=1, TIMEOUT=30
#   TIMEOUT=s        time limit of one kivra run in seconds (default 120)
#   ONLY=list        the figures to print, comma-separated, out of
#                    tree,theme,objects,tags,distinct,blanks,pages,kerneldoc,warnings
#                    (default all)
#
# The theme figure: the modern theme (--theme modern) against the classic
# pages, both with the default thread count, on TREE when it is given and
# on a generated module of 64,000 documented objects, with the size of the
# modern theme's search data.
#
# The pages figure: page writing alone, in pages per second, with the
# default thread count and with -j 1, on the distinct-tags tree of 80,000
# tag pages: the time from a run's first "Writing:" line to its end.
#
# Every kivra run starts in a scratch directory and names its tree by a
# relative path (the source tree through a symbolic link), so the pages
# never land inside the tree.
set -euo pipefail
export LC_ALL=C
top=$(cd "$(dirname "$0")/.." && pwd)

tree=
if [ $# -gt 0 ]; then
  tree=$(cd "$1" && pwd)
fi
if [ -n "${QUICK:-}" ]; then
  : "${SCALE:=16}" "${RUNS:=1}" "${TIMEOUT:=30}"
fi
scale=${SCALE:-1}
timeout_s=${TIMEOUT:-120}
tree_runs=${RUNS:-5}
gen_runs=${RUNS:-3}
only=,${ONLY:-tree,theme,objects,tags,distinct,blanks,pages,kerneldoc},
threads=$(nproc)
# The goals the figures are held to, printed beside them.
goal_default=0.20 goal_one=1.70 goal_memory_mb=64 goal_exponent=1.1

bash "$top/scripts/bench-deps.sh"
if [ -n "${KIVRA:-}" ]; then
  kivra=$(realpath "$KIVRA")
  built="given by KIVRA"
else
  cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVRA_TESTS=OFF >/dev/null
  cmake --build "$top/build-bench" --target kivra >/dev/null
  kivra=$top/build-bench/kivra
  built="Release build of $(git -C "$top" rev-parse --abbrev-ref HEAD) $(git -C "$top" rev-parse --short HEAD)"
  git -C "$top" diff --quiet HEAD -- src CMakeLists.txt 2>/dev/null || built="$built with uncommitted changes to src/ or CMakeLists.txt"
fi
[ -x "$kivra" ] || { echo "no kivra binary at $kivra" >&2; exit 1; }

work=$(mktemp -d)
trap 'cd /; rm -rf "$work"' EXIT
# An interrupted run leaves no scratch tree behind either.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 141' PIPE
trap 'exit 143' TERM

# timed CMD...: runs CMD under the time limit, its standard output dropped
# and its standard error kept in $work/err. CMD stays in the foreground, so
# that an interrupt from the terminal reaches it. Sets run_wall (seconds),
# run_rss (max RSS in KB) and run_status ("ok", "timed out" or "failed ...").
timed() {
  local rc=0 t0 t1
  t0=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/rss" timeout --foreground -k 5 "$timeout_s" "$@" >/dev/null 2>"$work/err" || rc=$?
  t1=$EPOCHREALTIME
  run_wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')
  run_rss=$(tail -n 1 "$work/rss")
  case $rc in
    0) run_status=ok ;;
    124 | 137) run_status="timed out" ;;
    *) run_status="failed (exit $rc: $(tail -n 1 "$work/err"))" ;;
  esac
}

# kivra_run JOBS DIR [OPTION...]: the one way this script runs kivra. Runs
# it in the current directory on DIR with -j JOBS, or with the default
# thread count when JOBS is empty, and the OPTIONs; KIVRA_NO_JOBS drops the
# -j option. Results as for timed.
kivra_run() {
  local args=()
  if [ -n "$1" ] && [ -z "${KIVRA_NO_JOBS:-}" ]; then
    args+=(-j "$1")
  fi
  args+=("${@:3}" "$2")
  timed "$kivra" "${args[@]}"
}

# fresh_out: an empty output directory $work/out, made the current one.
fresh_out() {
  cd "$work"
  rm -rf out
  mkdir out
  cd out
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
range() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "(runs %.3f-%.3f s)", v[1], v[NR] }'; }
largest() { printf '%s\n' "$@" | sort -g | tail -n 1; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
secs() { awk -v s="$1" 'BEGIN { printf "%.3f s", s }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "n/a" }'; }
wants() { [[ $only == *,$1,* ]]; }

echo "kivra figures: $threads hardware threads (nproc); binary $kivra ($built)"
[ -z "${KIVRA_NO_JOBS:-}" ] || echo "KIVRA_NO_JOBS is set: no -j option is passed, so the \"-j 1\" runs are default runs"
echo "time limit ${timeout_s} s per run; generated sizes divided by $scale"

# ---------------------------------------------------------------------------
# Whole tree, warm cache.
# ---------------------------------------------------------------------------
tree_figures() {
  echo
  echo "whole tree $tree, warm cache, $threads hardware threads; medians of $tree_runs runs, interleaved:"
  ln -s "$tree" "$work/tree"
  fresh_out
  # One run names the module files, in the order kivra scans them, by paths
  # relative to the directory it runs in; it also warms the cache.
  kivra_run "" ../tree
  if [ "$run_status" != ok ]; then
    echo "  kivra: $run_status"
    return
  fi
  sed -n 's/^file: //p' "$work/err" >"$work/files"
  local files bytes
  files=$(wc -l <"$work/files")
  bytes=$(xargs -d '\n' cat -- <"$work/files" | wc -c)
  # scanned: whether the last run scanned the files of the first one (in
  # any order).
  local odd=
  sort "$work/files" >"$work/files.sorted"
  scanned() { sed -n 's/^file: //p' "$work/err" | sort | cmp -s - "$work/files.sorted"; }
  local cat_w=() def_w=() one_w=() def_m=() one_m=() r
  for ((r = 0; r < tree_runs; r++)); do
    timed xargs -d '\n' cat -- <"$work/files"
    [ "$run_status" = ok ] || { echo "  cat of the module files: $run_status"; return; }
    cat_w+=("$run_wall")
    fresh_out
    kivra_run "" ../tree
    [ "$run_status" = ok ] || { echo "  kivra, default: $run_status"; return; }
    def_w+=("$run_wall") def_m+=("$run_rss")
    scanned || odd="$odd default,"
    fresh_out
    kivra_run 1 ../tree
    [ "$run_status" = ok ] || { echo "  kivra -j 1: $run_status"; return; }
    one_w+=("$run_wall") one_m+=("$run_rss")
    scanned || odd="$odd -j 1,"
  done
  local c d o
  c=$(median "${cat_w[@]}") d=$(median "${def_w[@]}") o=$(median "${one_w[@]}")
  printf '  module files: %d, %.1f MB (the files kivra scans, from its progress lines)\n' "$files" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')"
  printf '  %-30s %10s %20s\n' "cat of the module files" "$(secs "$c")" "$(range "${cat_w[@]}")"
  printf '  %-30s %10s %20s   %7s x cat   peak memory %s\n' "kivra, default ($threads threads)" "$(secs "$d")" \
    "$(range "${def_w[@]}")" "$(ratio "$d" "$c")" "$(mb "$(largest "${def_m[@]}")")"
  printf '  %-30s %10s %20s   %7s x cat   peak memory %s\n' "kivra -j 1" "$(secs "$o")" \
    "$(range "${one_w[@]}")" "$(ratio "$o" "$c")" "$(mb "$(largest "${one_m[@]}")")"
  printf '  speedup (-j 1 time / default time): %s x with %d hardware threads\n' "$(ratio "$o" "$d")" "$threads"
  printf '  goals: default at most %s x cat, -j 1 at most %s x cat, peak memory of the default run at most %d MB\n' \
    "$goal_default" "$goal_one" "$goal_memory_mb"
  [ -z "$odd" ] ||
    echo "  (these runs scanned other files than the first one:${odd%,}; KIVRA_NO_JOBS=1 is for a binary without -j)"
}

# ---------------------------------------------------------------------------
# The modern theme against the classic pages.
# ---------------------------------------------------------------------------

# theme_figure TITLE DIR RUNS: classic and modern runs on DIR (relative to
# the output directory), interleaved, with the default thread count.
theme_figure() {
  local title=$1 dir=$2 runs=$3 r classic_w=() modern_w=() classic_m=() modern_m=()
  echo
  echo "$title, classic and --theme modern, default thread count ($threads hardware threads); medians of $runs runs, interleaved:"
  for ((r = 0; r < runs; r++)); do
    fresh_out
    kivra_run "" "$dir"
    [ "$run_status" = ok ] || { echo "  kivra, classic: $run_status"; return; }
    classic_w+=("$run_wall") classic_m+=("$run_rss")
    fresh_out
    kivra_run "" "$dir" --theme modern
    [ "$run_status" = ok ] || { echo "  kivra --theme modern: $run_status"; return; }
    modern_w+=("$run_wall") modern_m+=("$run_rss")
  done
  local c m index pages objects
  c=$(median "${classic_w[@]}") m=$(median "${modern_w[@]}")
  index=$(stat -c %s "$work/out/_kivra/search-index.js")
  pages=$(find "$work/out" -name '*.htm' | wc -l)
  objects=$(grep -c '^<li><a href="\.\./' "$work/out/_kivra/az.htm" || true)
  printf '  %-34s %10s %20s   peak memory %s\n' "classic ($threads threads)" "$(secs "$c")" \
    "$(range "${classic_w[@]}")" "$(mb "$(largest "${classic_m[@]}")")"
  printf '  %-34s %10s %20s   peak memory %s\n' "--theme modern ($threads threads)" "$(secs "$m")" \
    "$(range "${modern_w[@]}")" "$(mb "$(largest "${modern_m[@]}")")"
  printf '  modern / classic time: %s x with %d hardware threads\n' "$(ratio "$m" "$c")" "$threads"
  printf '  modern pages: %d (with the A-Z and search pages), %d objects in the A-Z index, search data %s (%d bytes)\n' \
    "$pages" "$objects" "$(awk -v b="$index" 'BEGIN { printf "%.2f MB", b / 1048576 }')" "$index"
}

# ---------------------------------------------------------------------------
# Generated trees. Each generator writes a tree into the directory $1 for
# the size(s) that follow; the output is the same for the same arguments.
# ---------------------------------------------------------------------------

# gen_objects DIR N: one module, big.h, with N documented objects:
# prototypes and #defines in turn.
gen_objects() {
  mkdir -p "$1"
  awk -v n="$2" 'BEGIN {
    print "/* Generated module: one header with many documented objects. */"
    for (i = 0; i < n; i++) {
      if (i % 2 == 0)
        printf "\n/** Returns the value %d of the table. */\nint get_%d(const struct table *t, int offset);\n", i, i
      else
        printf "\n/** Upper limit %d of the table. */\n#define LIMIT_%d %d\n", i, i, i
    }
  }' >"$1/big.h"
}

# gen_tagged DIR N T: N documented prototypes, 72 to a module, the modules
# spread over 8 libraries. Object i carries the tag t(i mod T), and every
# third object also a second one, through the tag list of its comment.
gen_tagged() {
  local l
  for ((l = 0; l < 8; l++)); do
    mkdir -p "$1/lib$l"
    echo "/* Library header of lib$l. */" >"$1/lib$l/lib$l.h"
  done
  awk -v dir="$1" -v n="$2" -v tags="$3" 'BEGIN {
    per = 72; libs = 8
    for (i = 0; i < n; i++) {
      m = int(i / per)
      out = sprintf("%s/lib%d/m%d.h", dir, m % libs, m)
      if (i % per == 0) {
        if (i > 0) close(prev)
        print "/* Generated module with tagged objects. */" > out
        prev = out
      }
      list = "t" (i % tags)
      if (i % 3 == 0 && (i * 7 + 3) % tags != i % tags) list = list ",t" ((i * 7 + 3) % tags)
      printf "\n/**%s Object %d: reads the record and returns its field. */\nint obj_%d(const struct rec *r, int field);\n", list, i, i > out
    }
  }'
}

# gen_distinct DIR T: T distinct tags, four to a documented prototype
# (T/4 objects, 50 to a module, at the top of the tree).
gen_distinct() {
  mkdir -p "$1"
  awk -v dir="$1" -v tags="$2" 'BEGIN {
    per = 50
    n = int((tags + 3) / 4)
    for (i = 0; i < n; i++) {
      out = sprintf("%s/m%d.h", dir, int(i / per))
      if (i % per == 0) {
        if (i > 0) close(prev)
        print "/* Generated module with objects of their own tags. */" > out
        prev = out
      }
      list = "t" (4 * i)
      for (k = 1; k < 4 && 4 * i + k < tags; k++) list = list ",t" (4 * i + k)
      printf "\n/**%s Object %d with four tags of its own. */\nint obj_%d(int x);\n", list, i, i > out
    }
  }'
}

# gen_blanks DIR B: one documented prototype whose parameter list holds a
# run of B blanks.
gen_blanks() {
  mkdir -p "$1"
  awk -v n="$2" 'BEGIN {
    pad = " "
    while (length(pad) < n) pad = pad pad
    pad = substr(pad, 1, n)
    print "/* Generated module: one padded declaration. */"
    print "/** A prototype whose parameter list holds a long run of blanks. */"
    printf "int padded(int first,%sint second);\n", pad
  }' >"$1/pad.h"
}

# Counts of what the pages of $work/out show, to check that a generated
# tree holds what it is meant to.
entries() { # entries PAGE...: object entries on the tag pages given
  cat "$@" 2>/dev/null | grep -c '^<a name="' || true
}
tag_pages() { find "$work/out" -maxdepth 1 -name 't[0-9]*.htm' | wc -l; }
check_objects() { entries function.htm define.htm; }
check_tagged() { echo "$(entries function.htm)/$(tag_pages)"; }
check_distinct() { echo "$(tag_pages)"; }
check_blanks() { entries function.htm; }

# growth TITLE UNIT GENERATOR CHECK CHECKHEAD SIZE... : the growth figure of
# one family. A SIZE is the number the exponent is taken against, or
# "n:extra" where the generator takes n and extra (the exponent uses n).
growth() {
  local title=$1 unit=$2 gen=$3 check=$4 checkhead=$5
  shift 5
  local sizes=("$@") ns=() i r mode
  declare -A med=() state=() dead=()
  echo
  echo "$title; $threads hardware threads; medians of $gen_runs runs, -j 1 and default interleaved:"
  printf '  %14s %16s %12s %12s %10s\n' "$unit" "$checkhead" "-j 1" "default" "speedup"
  for ((i = 0; i < ${#sizes[@]}; i++)); do
    local size=${sizes[i]} n extra
    n=${size%%:*}
    extra=${size#*:}
    [ "$extra" != "$size" ] || extra=
    ns+=("$n")
    rm -rf "$work/gen"
    # shellcheck disable=SC2086
    $gen "$work/gen" "$n" $extra
    local walls_1=() walls_d=() seen_1= seen_d= seen
    for mode in 1 d; do
      if [ -n "${dead[$mode]:-}" ]; then state[$i$mode]=skipped; fi
    done
    # A size whose first run takes more than a quarter of the time limit is
    # run once in each mode: its noise is small beside its time.
    local rounds=$gen_runs
    for ((r = 0; r < rounds; r++)); do
      for mode in 1 d; do
        [ -z "${state[$i$mode]:-}" ] || continue
        fresh_out
        if [ $mode = 1 ]; then kivra_run 1 ../gen; else kivra_run "" ../gen; fi
        if [ "$run_status" != ok ]; then
          state[$i$mode]=$run_status dead[$mode]=1
          continue
        fi
        if [ $mode = 1 ]; then
          [ -n "$seen_1" ] || seen_1=$($check)
          walls_1+=("$run_wall")
        else
          [ -n "$seen_d" ] || seen_d=$($check)
          walls_d+=("$run_wall")
        fi
        if [ "$r" = 0 ] && awk -v w="$run_wall" -v t="$timeout_s" 'BEGIN { exit !(w > t / 4) }'; then
          rounds=1
        fi
      done
    done
    if [ -z "${state[${i}1]:-}" ]; then med[${i}1]=$(median "${walls_1[@]}"); fi
    if [ -z "${state[${i}d]:-}" ]; then med[${i}d]=$(median "${walls_d[@]}"); fi
    local c1 cd sp=""
    c1=${state[${i}1]:-$(secs "${med[${i}1]}")}
    cd=${state[${i}d]:-$(secs "${med[${i}d]}")}
    c1=${c1%% (*} cd=${cd%% (*}
    [ -n "${state[${i}1]:-}${state[${i}d]:-}" ] || sp="$(ratio "${med[${i}1]}" "${med[${i}d]}") x"
    seen=${seen_1:-${seen_d:--}}
    [ -z "$seen_1" ] || [ -z "$seen_d" ] || [ "$seen_1" = "$seen_d" ] || seen="$seen_1 vs $seen_d"
    printf '  %14s %16s %12s %12s %10s%s\n' "$n" "$seen" "$c1" "$cd" "$sp" \
      "$([ "$rounds" = "$gen_runs" ] || echo "   (1 run each)")"
    [ "$seen" = "${seen_1:-${seen_d:--}}" ] ||
      echo "  (the -j 1 pages show $seen_1, the default pages $seen_d; KIVRA_NO_JOBS=1 is for a binary without -j)"
    for mode in 1 d; do
      case ${state[$i$mode]:-} in
        "" | skipped | "timed out") ;;
        *) echo "  ($([ $mode = 1 ] && echo "-j 1" || echo default) at $n: ${state[$i$mode]})" ;;
      esac
    done
  done
  echo "  (goal: every exponent at most $goal_exponent)"
  local last=$((${#ns[@]} - 1)) what
  for mode in 1 d; do
    if [ $mode = 1 ]; then what="-j 1"; else what="default ($threads threads)"; fi
    printf '  exponent %s -> %s %s, %-22s ' "${ns[0]}" "${ns[last]}" "$unit" "$what:"
    if [ -n "${state[0$mode]:-}" ]; then
      echo "none (the first size did not finish: ${state[0$mode]})"
    elif [ -z "${state[$last$mode]:-}" ]; then
      awk -v t1="${med[0$mode]}" -v t2="${med[$last$mode]}" -v n1="${ns[0]}" -v n2="${ns[last]}" \
        'BEGIN { printf "%.2f\n", log(t2 / t1) / log(n2 / n1) }'
    else
      # The first size that did not finish bounds the exponent from below;
      # the sizes before it show the trend.
      local k
      for ((k = 1; k <= last; k++)); do [ -z "${state[$k$mode]:-}" ] || break; done
      awk -v t1="${med[0$mode]}" -v tk="$timeout_s" -v n1="${ns[0]}" -v nk="${ns[k]}" -v s="${state[$k$mode]}" \
        -v tm="${med[$((k - 1))$mode]}" -v nm="${ns[k - 1]}" 'BEGIN {
          if (s == "timed out")
            printf "more than %.2f (the run at %d timed out after %d s)", log(tk / t1) / log(nk / n1), nk, tk
          else
            printf "none (the run at %d %s)", nk, s
          if (nm > n1) printf "; %d -> %d: %.2f", n1, nm, log(tm / t1) / log(nm / n1)
          printf "\n" }'
    fi
  done
}

# page_phase JOBS DIR: runs kivra on DIR as kivra_run does and times its
# page writing alone, from its first "Writing:" line on standard error to
# its end. Sets phase_wall (seconds), phase_pages (the "Writing:" lines)
# and run_status.
page_phase() {
  local args=() out
  if [ -n "$1" ] && [ -z "${KIVRA_NO_JOBS:-}" ]; then
    args+=(-j "$1")
  fi
  out=$(timeout --foreground -k 5 "$timeout_s" "$kivra" "${args[@]}" "$2" 2>&1 >/dev/null | python3 -c '
import sys, time
first, n = None, 0
for line in sys.stdin.buffer:
    if line.startswith(b"Writing: "):
        n += 1
        if first is None:
            first = time.monotonic()
end = time.monotonic()
print("%.6f %d" % (end - first if first else 0, n), end="")
' ; echo " ${PIPESTATUS[0]}")
  read -r phase_wall phase_pages rc <<<"$out"
  case $rc in
    0) run_status=ok ;;
    124 | 137) run_status="timed out" ;;
    *) run_status="failed (exit $rc)" ;;
  esac
}

# pages_figure N: page writing alone on the distinct-tags tree of N tags.
pages_figure() {
  local n=$1 r one_w=() def_w=() pages=0
  echo
  echo "page writing alone: the distinct-tags tree of $n tags (a page each), from the first \"Writing:\" line to the end; $threads hardware threads; medians of $gen_runs runs, -j 1 and default interleaved:"
  rm -rf "$work/gen"
  gen_distinct "$work/gen" "$n"
  for ((r = 0; r < gen_runs; r++)); do
    fresh_out
    page_phase 1 ../gen
    [ "$run_status" = ok ] || { echo "  kivra -j 1: $run_status"; return; }
    one_w+=("$phase_wall") pages=$phase_pages
    fresh_out
    page_phase "" ../gen
    [ "$run_status" = ok ] || { echo "  kivra, default: $run_status"; return; }
    def_w+=("$phase_wall")
  done
  local o d
  o=$(median "${one_w[@]}") d=$(median "${def_w[@]}")
  pps() { awk -v p="$pages" -v s="$1" 'BEGIN { if (s > 0) printf "%.0f pages/s", p / s; else printf "n/a" }'; }
  printf '  pages written: %d\n' "$pages"
  printf '  %-30s %10s %20s   %s\n' "kivra -j 1" "$(secs "$o")" "$(range "${one_w[@]}")" "$(pps "$o")"
  printf '  %-30s %10s %20s   %s\n' "kivra, default ($threads threads)" "$(secs "$d")" "$(range "${def_w[@]}")" "$(pps "$d")"
  printf '  speedup of page writing (-j 1 time / default time): %s x with %d hardware threads\n' "$(ratio "$o" "$d")" "$threads"
  # The file system's own ceiling for as many pages of the same mean size
  # in one directory, with nothing rendered, in the same run: what writing
  # side by side can gain here at most.
  local bytes
  bytes=$(find "$work/out" -maxdepth 1 -name 't[0-9]*.htm' -printf '%s\n' | awk '{ s += $1 } END { print NR ? int(s / NR) : 1000 }')
  g++ -O2 -std=c++20 -pthread -o "$work/page_ceiling" "$top/bench/page_ceiling.cc"
  printf '  file system ceiling, %d pages of %d bytes written into one directory, nothing rendered: %s\n' \
    "$pages" "$bytes" "$("$work/page_ceiling" "$work/ceiling" "$pages" "$bytes" "$threads")"
}

# sized N: N divided by the scale, at least 1.
sized() { awk -v n="$1" -v s="$scale" 'BEGIN { v = int(n / s); print (v < 1 ? 1 : v) }'; }

if [ -n "$tree" ] && wants tree; then
  tree_figures
fi
if wants theme; then
  if [ -n "$tree" ]; then
    [ -e "$work/tree" ] || ln -s "$tree" "$work/tree"
    theme_figure "whole tree $tree, warm cache" ../tree "$tree_runs"
  fi
  rm -rf "$work/gen"
  gen_objects "$work/gen" "$(sized 64000)"
  theme_figure "one module of $(sized 64000) documented prototypes and #defines" ../gen "$gen_runs"
fi
if wants objects; then
  growth "objects per module: one header with documented prototypes and #defines" \
    objects gen_objects check_objects "on pages" \
    "$(sized 4000)" "$(sized 16000)" "$(sized 64000)"
fi
if wants tags; then
  growth "tags x objects: prototypes in modules of 72, each with one or two of the custom tags" \
    objects gen_tagged check_tagged "objects/tags" \
    "$(sized 1944):$(sized 20)" "$(sized 7776):$(sized 180)" "$(sized 31104):$(sized 1600)"
fi
if wants distinct; then
  growth "distinct tags: a tag page each, four tags to a documented prototype" \
    tags gen_distinct check_distinct "tag pages" \
    "$(sized 5000)" "$(sized 20000)" "$(sized 80000)"
fi
if wants blanks; then
  growth "blanks in one documented prototype's parameter list" \
    blanks gen_blanks check_blanks "on pages" \
    "$(sized 250000)" "$(sized 1000000)" "$(sized 4000000)"
fi
if wants pages; then
  pages_figure "$(sized 80000)"
fi

# With TREE, the kernel-doc mode's figures, from a script of their own.
if [ -n "$tree" ] && wants kerneldoc; then
  echo
  bash "$top/bench/kerneldoc_figures.sh" "$kivra" "$tree"
fi

# ---------------------------------------------------------------------------
# The cost of warnings: the kernel-doc form with every class on (-Wall,
# standard error into a file) against none (-Wnone), on the tree or, without
# one, on a generated tree of kernel-doc comments that each miss a
# parameter's text.
# ---------------------------------------------------------------------------
warning_figures() {
  local src what
  if [ -n "$tree" ]; then
    src=$tree what="tree $tree"
  else
    src=$work/kdoc what="generated tree of $(sized 4000) headers"
    local i
    mkdir -p "$src"
    for ((i = 0; i < $(sized 4000); i++)); do
      awk -v i="$i" 'BEGIN {
        for (f = 0; f < 8; f++)
          printf "/**\n * f%d_%d() - F.\n * @a: the a\n */\nint f%d_%d(int a, int b);\n\n", i, f, i, f
      }' >"$src/m$i.h"
    done
  fi
  local runs=$tree_runs all_w=() none_w=() r count
  echo
  echo "warnings: $what, kernel-doc form, $threads threads; medians of $runs runs, interleaved:"
  for ((r = 0; r < runs; r++)); do
    fresh_out
    timed "$kivra" -q -o . --comments=kernel-doc -Wnone "$src"
    [ "$run_status" = ok ] || { echo "  kivra -Wnone: $run_status"; return; }
    none_w+=("$run_wall")
    fresh_out
    timed "$kivra" -q -o . --comments=kernel-doc -Wall "$src"
    [ "$run_status" = ok ] || { echo "  kivra -Wall: $run_status"; return; }
    all_w+=("$run_wall")
    count=$(grep -c ': warning: ' "$work/err" || true)
  done
  local a n
  a=$(median "${all_w[@]}") n=$(median "${none_w[@]}")
  printf '  %-30s %10s %20s\n' "kivra -Wnone" "$(secs "$n")" "$(range "${none_w[@]}")"
  printf '  %-30s %10s %20s   %7s x -Wnone   %d warning lines\n' "kivra -Wall" "$(secs "$a")" \
    "$(range "${all_w[@]}")" "$(ratio "$a" "$n")" "$count"
  echo "  goal: -Wall at most 1.10 x -Wnone"
}

# Part of the default set of figures, and of ONLY=...,warnings.
if [ -z "${ONLY:-}" ] || wants warnings; then
  warning_figures
fi
