#!/usr/bin/env bash
# The manual page renders without a warning, and its OPTIONS section names
# exactly the options that kivra --help names.
# usage: man_page.sh MANPAGE KIVRA
set -euo pipefail
page=$1 kivra=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

warnings=$(groff -ww -z -man "$page" 2>&1)
[ -z "$warnings" ] || fail "groff -ww -z -man $page warns:
$warnings"
text=$(MANWIDTH=200 man -l "$page" 2>&1) || fail "man -l $page failed: $text"

# options: the short and long option names in a text, one a line, sorted.
options() { { grep -Eo '(^|[ ,[])(-[A-Za-z]|--[a-z][a-z-]*)' || true; } | sed 's/^[ ,[]//' | sort -u; }
# The tag lines of the OPTIONS section are indented by 7 blanks, the text
# below them by more.
documented=$(sed -n '/^OPTIONS$/,/^[A-Z]/p' <<<"$text" | grep -E '^ {7}-' | options)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
help=$(cd "$scratch" && "$kivra" --help) || fail "kivra --help failed"
offered=$(options <<<"$help")
[ -n "$offered" ] || fail "kivra --help names no option: $help"
[ "$documented" = "$offered" ] || fail "the manual page documents the options
$documented
but kivra --help names
$offered"
echo "the manual page documents: $(tr '\n' ' ' <<<"$documented")"
