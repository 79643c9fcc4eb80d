#!/usr/bin/env bash
# Prints the scanner's throughput (MB/s) on generated C trees of growing size
# and, when directories are given, on the .c and .h files below them.
# usage: bench/scanner_throughput.sh [DIR...]
# Builds a Release scan_tree in build-bench/ first. The generated trees hold
# documented functions, prototypes, typedefs with members, defines, macros,
# globals, licence comments and function bodies; the figure per tree size
# stays level when the scan time is linear in the input.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVRA_TESTS=OFF \
  -DKIVRA_BENCH=ON >/dev/null
cmake --build "$top/build-bench" --target scan_tree >/dev/null
scan="$top/build-bench/bench/scan_tree"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# generate DIR FILES UNITS: FILES files of UNITS blocks each.
generate() {
  mkdir -p "$1"
  awk -v dir="$1" -v files="$2" -v units="$3" 'BEGIN {
    for (f = 0; f < files; f++) {
      out = sprintf("%s/mod%d.c", dir, f)
      print "/*\n * Copyright notice of the generated module.\n * Permission is granted to use it.\n */" > out
      for (u = 0; u < units; u++) {
        n = f * units + u
        printf "\n/** !Returns the value %d.\n    Reads the table and adds the offset. */\n", n > out
        printf "int get_%d(const struct table *t, int offset)\n{\n", n > out
        printf "  int i, sum = 0;\n  for (i = 0; i < t->len; i++) {\n    sum += t->v[i] * %d;\n  }\n", n > out
        printf "  /* plain comment in the body */\n  return sum + offset;\n}\n" > out
        printf "\n/** Prototype %d. */\nvoid set_%d(struct table *t, int value);\n", n, n > out
        printf "\n/** The record %d. */\ntypedef struct {\n  int x; /** x of %d */\n", n, n > out
        printf "  /** y of %d */\n  int y;\n  char name[16];\n} rec_%d;\n", n, n > out
        printf "\n/** Limit %d */\n#define LIMIT_%d 100\n", n, n > out
        printf "\n/** Square %d */\n#define SQR_%d(x) ((x) * (x))\n", n, n > out
        printf "\n/** Counter %d */\nextern int counter_%d;\n", n, n > out
        printf "static const char *names_%d[] = {\n  \"alpha\", \"beta\", \"gamma\",\n};\n", n > out
      }
      close(out)
    }
  }'
}

# one_file_rows TITLE LINES AWK: one row per size for a file of size x
# LINES lines, written by the awk program AWK (which reads `lines`).
one_file_rows() {
  echo "$1"
  for size in 1 4; do
    awk -v lines=$(($2 * size)) "$3" >"$work/one$size.c"
    printf '  %2d x: ' "$size"
    echo "$work/one$size.c" | "$scan" | head -1
  done
}

one_file_rows "one file of undocumented code:" 20000 'BEGIN {
  for (n = 0; n < lines; n++) {
    printf "\n/* Helper %d: adds the table up. */\nstatic int sum_%d(const int *v, int len)\n{\n", n, n
    printf "  int i, s = 0;\n  for (i = 0; i < len; i++) {\n    s += v[i];\n  }\n  return s;\n}\n"
    printf "\nint use_%d(int x);\n#define BIT_%d (1u << %d)\nstatic const char *tag_%d = \"{\";\n", n, n, n % 32, n
    printf "enum e_%d { E%d_A, E%d_B };\n", n, n, n
  } }'
one_file_rows "one file with one long comment:" 100000 'BEGIN {
  print "/*"; for (i = 0; i < lines; i++) print " * line " i " of a very long licence or manual text"
  print " */\n/** Doc */\nint f(void);" }'
# Stretches without punctuation between declarations: blank lines, runs
# of blanks and lines of plain words. Each blank and newline could begin a
# typedef or function match that runs to the end of the stretch; the
# scanner takes such stretches whole, so the figure stays level as the
# size grows (were it quadratic, doubling the size would halve it).
one_file_rows "one file of blank lines, blanks and plain words (no punctuation):" 100000 'BEGIN {
  for (i = 0; i < lines; i++) print (i % 3 == 0 ? "" : i % 3 == 1 ? "        " : "word") }'
one_file_rows "one file with one long typedef enum body:" 50000 'BEGIN {
  print "/** Registers */\ntypedef enum {"
  for (i = 0; i < lines; i++) printf "  REG_%d = 0x%x,\n", i, i
  print "} regs;" }'
echo "generated trees:"
for size in 1 4 16; do
  generate "$work/gen$size" $((size * 80)) 25
  printf '  %2d x: ' "$size"
  find "$work/gen$size" -type f | "$scan" | head -1
done
for dir in "$@"; do
  echo "$dir:"
  find "$dir" -type f \( -name '*.c' -o -name '*.h' \) | "$scan" | sed 's/^/  /'
done
