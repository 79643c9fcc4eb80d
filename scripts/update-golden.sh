#!/usr/bin/env bash
# Rewrites the expected pages of the golden test (tests/golden/) from the
# current build: documents each example tree and stores every page, with its footer
# time fixed, and the progress lines. Review the difference before
# committing it: every change in it is a change of the output.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" test
cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKIVRA_SANITIZE=ON >/dev/null
cmake --build "$top/build-test"
KIVRA_UPDATE_GOLDEN=1 "$top/build-test/kivra_tests" --gtest_filter='Golden.*'
git -C "$top" status --short -- tests/golden
