#!/usr/bin/env bash
# The sanitizer-built kivra documents a large real tree, this machine's
# /usr/include: it must end with status 0, write the main page and the tag
# index, and print nothing on standard error but kivra's own lines (its
# warnings); any report of AddressSanitizer, LeakSanitizer or
# UndefinedBehaviorSanitizer fails the test.
# usage: usr_include.sh KIVRA TREE WORK
set -euo pipefail
kivra=$1 tree=$2 work=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

# A kivra without AddressSanitizer would pass without showing anything.
ldd "$kivra" | grep 'libasan' >/dev/null || fail "$kivra is not built with AddressSanitizer"
[ -n "$(find "$tree" -name '*.h' -print -quit)" ] || fail "$tree holds no header"

# Once with each theme: the modern pages render every entry anew and
# write an index of every object.
for theme in classic modern; do
  rm -rf "$work"
  mkdir -p "$work/pages"
  status=0
  "$kivra" -q --theme "$theme" -o "$work/pages" "$tree" >"$work/stdout" 2>"$work/stderr" || status=$?
  reports=$(grep -E 'AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:' "$work/stderr" || true)
  others=$(grep -v '^kivra: ' "$work/stderr" || true)
  if [ "$status" -ne 0 ] || [ -n "$reports" ] || [ -n "$others" ]; then
    head -c 20000 "$work/stderr" >&2
    fail "kivra -q --theme $theme -o PAGES $tree ended with status $status${reports:+, with a sanitizer report}${others:+, with lines not its own on standard error}"
  fi
  for page in kivra.htm tags.htm; do [ -s "$work/pages/$page" ] || fail "no $page written ($theme)"; done
  if [ "$theme" = modern ]; then
    for page in _kivra/az.htm _kivra/search.htm _kivra/search-index.js; do
      [ -s "$work/pages/$page" ] || fail "no $page written (modern)"
    done
  fi
  pages=$(find "$work/pages" -name '*.htm' | wc -l)
  echo "$tree documented ($theme): $pages pages, $(grep -c '^kivra: ' "$work/stderr" || true) warning lines"
done
rm -rf "$work"
