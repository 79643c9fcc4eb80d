#!/usr/bin/env bash
# Installs what is missing, builds kivra and its tests with AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs every test, among them a minute
# of the fuzz target, which its test builds with clang in a tree of its own;
# then builds them again with ThreadSanitizer and runs the tests of
# everything that runs side by side (the scans, the walk, whole runs of the
# binary, the pages written side by side, the forms read from C comments
# and their warnings, the JSON model made beside the pages).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" test
cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKIVRA_SANITIZE=ON >/dev/null
cmake --build "$top/build-test"
ctest --test-dir "$top/build-test" --output-on-failure -j "$(nproc)"
cmake -S "$top" -B "$top/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIVRA_TSAN=ON >/dev/null
cmake --build "$top/build-tsan"
ctest --test-dir "$top/build-tsan" --output-on-failure -j "$(nproc)" \
  -R '^(Collect|WalkTree|Walk|SpeedRules|CommandLine|HostileTrees|PagesEndToEnd|PagesTest|PageStore|Golden|Warnings|KernelDocRun|JsonModel)\.'
