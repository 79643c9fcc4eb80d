#!/usr/bin/env bash
# Prints the figures of kivra --comments kernel-doc, each measured side by
# side in one run, with the thread count beside each:
#   - on TREE at the default thread count, kivra's wall time over that of
#     cat reading the files kivra reads, and kivra's peak memory;
#   - at -j 1, kernel-doc's CPU time ("scripts/kernel-doc -none" over the
#     same files, batches of many files a process, a few processes side by
#     side) over kivra's, the two run in turns;
#   - the CPU time of reading those files and nothing else (the floor of
#     any reader of them);
#   - growth exponents of kivra's time on generated trees: items per file
#     (one file of N kernel-doc comments) and files (N files of a few).
# Nothing is judged: the script only prints.
#
# usage: bench/kerneldoc_figures.sh KIVRA TREE
#   KIVRA  the kivra binary (a Release build)
#   TREE   an unpacked kernel tree, whose scripts/kernel-doc is run
# Environment: RUNS=n runs of each timed kind, medians shown (default 3;
#   kernel-doc too runs n times, about 45 CPU seconds each on Linux);
#   KD_JOBS=n kernel-doc processes side by side (default 4); KD_BATCH=n
#   files a kernel-doc process (default 1000); NO_KERNELDOC=1 skips the
#   kernel-doc run, the slow one.
set -euo pipefail
export LC_ALL=C
kivra=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$2" && pwd)
runs=${RUNS:-3}
threads=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# wall_cpu_rss CMD...: runs CMD, its output dropped; prints "WALL CPU RSS_KB".
# The wall time is read to the microsecond (GNU time's is to the hundredth
# of a second, too coarse for the growth figures' shorter runs).
wall_cpu_rss() {
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" >/dev/null 2>"$work/err" || true
  end=$(date +%s.%N)
  awk -v w="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')" \
    '{ printf "%s %.2f %s\n", w, $1 + $2, $3 }' "$work/time"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

cd "$work"
ln -s "$tree" tree
# The files kivra reads in this mode, from its progress lines.
"$kivra" --comments kernel-doc -o pages tree 2>&1 >/dev/null | sed -n 's|^file: tree/||p' > files
count=$(wc -l < files)
bytes=$(cd tree && tr '\n' '\0' < "$work/files" | xargs -0 cat | wc -c)
echo "kernel-doc mode on $tree: $count files, $((bytes / 1000000)) MB read"

# Default threads: kivra against cat, taken in turns.
: > t_kivra; : > t_cat; : > rss
for _ in $(seq "$runs"); do
  read -r wall _ _ < <(cd tree && wall_cpu_rss sh -c "tr '\\n' '\\0' < '$work/files' | xargs -0 cat")
  echo "$wall" >> t_cat
  rm -rf pages
  read -r wall _ peak < <(wall_cpu_rss "$kivra" -q --comments kernel-doc -o pages tree)
  echo "$wall" >> t_kivra
  echo "$peak" >> rss
done
k=$(median < t_kivra) c=$(median < t_cat) m=$(median < rss)
echo "threads $threads (default): kivra ${k}s, cat ${c}s: kivra/cat $(awk -v k="$k" -v c="$c" 'BEGIN { printf "%.2f", k / c }')x" \
     "(goal at most 1.0x); peak memory $((m / 1024)) MB (goal at most 256 MB)"

# One thread: kivra's CPU time against kernel-doc's over the same files,
# taken in turns (kivra, kernel-doc, kivra, ...), so that both sample the
# same stretches of the host's load; the medians of each, and the spread
# of the ratios of the rounds.
: > c_kivra; : > c_kd; : > ratios
jobs=${KD_JOBS:-4} batch=${KD_BATCH:-1000}
for _ in $(seq "$runs"); do
  rm -rf pages
  read -r _ cpu _ < <(wall_cpu_rss "$kivra" -j 1 -q --comments kernel-doc -o pages tree)
  echo "$cpu" >> c_kivra
  [ -n "${NO_KERNELDOC:-}" ] && continue
  read -r _ kd _ < <(cd "$tree" && wall_cpu_rss sh -c \
    "tr '\\n' '\\0' < '$work/files' | xargs -0 -n $batch -P $jobs perl scripts/kernel-doc -none")
  echo "$kd" >> c_kd
  awk -v a="$kd" -v b="$cpu" 'BEGIN { printf "%.1f\n", a / b }' >> ratios
done
ck=$(median < c_kivra)
if [ -z "${NO_KERNELDOC:-}" ]; then
  kd=$(median < c_kd)
  spread=$(sort -g ratios | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s-%s", lo, hi }')
  echo "threads 1: kivra ${ck}s CPU, scripts/kernel-doc -none ${kd}s CPU ($jobs processes of up to $batch files;" \
       "medians of $runs runs each, in turns): kernel-doc/kivra $(awk -v a="$kd" -v b="$ck" 'BEGIN { printf "%.1f", a / b }')x" \
       "(rounds ${spread}x; goal at least 20x)"
else
  echo "threads 1: kivra ${ck}s CPU (kernel-doc not run)"
fi
# The floor: the CPU time of reading the same files and nothing else, in
# one thread; kd / floor is the most any reader of these files can reach.
g++ -O2 -std=c++20 -o "$work/read_floor" "$here/read_floor.cc"
floor=$(cd tree && "$work/read_floor" "$work/files")
echo "threads 1: reading the files alone (open, read into one buffer, close): $floor"

# Growth on generated trees, with one thread: time at N and at 8N.
item() {  # item I: one documented function and one struct
  printf '/**\n * f%d() - Do the %d thing.\n * @a: the a\n * @b: the b, over\n *      two lines\n *\n' "$1" "$1"
  printf ' * Uses %%NULL and &struct s%d.\n *\n * Return: zero.\n */\nint f%d(int a,\n\tlong b);\n\n' "$1" "$1"
  printf '/**\n * struct s%d - An s.\n * @x: the x\n * @y: the y\n */\nstruct s%d {\n\tint x;\n\tlong y;\n};\n\n' "$1" "$1"
}
gen_items() {  # DIR N: one module file of N items
  mkdir -p "$1"
  for i in $(seq "$2"); do item "$i"; done > "$1/one.h"
}
gen_files() {  # DIR N: N module files of 4 items each
  mkdir -p "$1"
  for f in $(seq "$2"); do
    for i in 1 2 3 4; do item "$((f * 4 + i))"; done > "$1/m$f.h"
  done
}
exponent() {  # KIND N
  local kind=$1 n=$2 t1 t8
  "gen_$kind" "g1" "$n"
  "gen_$kind" "g8" "$((n * 8))"
  : > a; : > b
  for _ in $(seq "$runs"); do
    rm -rf p; read -r t1 _ _ < <(wall_cpu_rss "$kivra" -j 1 -q --comments kernel-doc -o p g1); echo "$t1" >> a
    rm -rf p; read -r t8 _ _ < <(wall_cpu_rss "$kivra" -j 1 -q --comments kernel-doc -o p g8); echo "$t8" >> b
  done
  t1=$(median < a) t8=$(median < b)
  echo "threads 1: growth in $kind: ${n} -> $((n * 8)): ${t1}s -> ${t8}s, exponent" \
       "$(awk -v a="$t1" -v b="$t8" 'BEGIN { printf "%.2f", log(b / a) / log(8) }') (goal at most 1.1)"
  rm -rf g1 g8 p
}
exponent items 4000
exponent files 1000
