#!/usr/bin/env bash
# Prints how many of the documented items that Doxygen finds in a header
# directory the C declaration reader finds too, by file and name, with the
# thread count of the reader's run (1).
# usage: bench/doxygen_agreement.sh DIR...   (e.g. /usr/include/git2 /usr/include/SDL2)
# Doxygen runs with its defaults and XML output, and with the export and
# calling-convention macros of libgit2 and SDL2 defined the way their own
# documentation builds define them (GIT_EXTERN(x)=x, DECLSPEC=, SDLCALL=...);
# without them it names those functions after the macro. Its items are the
# functions, macros, typedefs, enums, variables, structs and unions with a
# description. Environment: MISSED=1 prints the items the reader misses.
set -euo pipefail
export LC_ALL=C
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVRA_TESTS=OFF \
  -DKIVRA_BENCH=ON >/dev/null
cmake --build "$top/build-bench" --target c_scan >/dev/null
scan="$top/build-bench/bench/c_scan"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

predefined='MACRO_EXPANSION = YES
EXPAND_ONLY_PREDEF = YES
PREDEFINED = "GIT_EXTERN(x)=x" "GIT_CALLBACK(x)=(*x)" "GIT_DEPRECATED(x)=x" DECLSPEC= SDLCALL= \
  SDL_PRINTF_FORMAT_STRING= SDL_SCANF_FORMAT_STRING= "SDL_PRINTF_VARARG_FUNC(x)=" \
  "SDL_SCANF_VARARG_FUNC(x)=" SDL_FORCE_INLINE=static SDL_INLINE=inline SDL_DEPRECATED= SDL_MALLOC= \
  "SDL_ALLOC_SIZE(x)=" "SDL_ALLOC_SIZE2(x,y)=" SDL_NORETURN='
for dir in "$@"; do
  dir=$(cd "$dir" && pwd)
  out="$work/$(basename "$dir")"
  printf 'INPUT = %s\nFILE_PATTERNS = *.h *.c\nGENERATE_HTML = NO\nGENERATE_LATEX = NO\nGENERATE_XML = YES\nOUTPUT_DIRECTORY = %s\nQUIET = YES\nWARNINGS = NO\n%s\n' \
    "$dir" "$out" "$predefined" > "$out.doxyfile"
  doxygen "$out.doxyfile" >/dev/null 2>&1
  python3 - "$out/xml" >> "$work/peer" <<'PY'
import glob, os, sys
import xml.etree.ElementTree as ET
def described(e):
    return any(''.join(d.itertext()).strip() for d in (e.find('briefdescription'), e.find('detaileddescription')) if d is not None)
for path in glob.glob(os.path.join(sys.argv[1], '*.xml')):
    root = ET.parse(path).getroot()
    for c in root.iter('compounddef'):
        kind = c.get('kind')
        loc = c.find('location')
        if kind in ('struct', 'union') and described(c) and loc is not None:
            print(loc.get('file'), c.findtext('compoundname'))
        if kind != 'file':
            continue
        for m in c.iter('memberdef'):
            loc = m.find('location')
            if m.get('kind') in ('function', 'define', 'typedef', 'enum', 'variable') and described(m) and loc is not None:
                print(loc.get('file'), m.findtext('name'))
PY
  find "$dir" -name '*.[ch]' >> "$work/files"
done
sort -u "$work/peer" -o "$work/peer"
"$scan" --list $(cat "$work/files") | awk '$2 != "none" { sub(/:[0-9]+$/, "", $1); print $1, $3 }' |
  sort -u > "$work/ours"
peer=$(wc -l < "$work/peer")
found=$(comm -12 "$work/peer" "$work/ours" | wc -l)
echo "Doxygen items in $*: $peer; found by name with 1 thread: $found" \
  "($(awk -v f="$found" -v p="$peer" 'BEGIN { printf "%.2f", p ? 100 * f / p : 0 }')%)"
if [[ ${MISSED:-} ]]; then comm -23 "$work/peer" "$work/ours"; fi
