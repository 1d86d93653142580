#!/bin/sh
# Builds and runs every test: a normal build, then one under AddressSanitizer
# and UndefinedBehaviorSanitizer, then each fuzz target for a minute
# (QUORVA_FUZZ_SECONDS; 0 skips fuzzing).
set -e
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh"
jobs=$(nproc 2>/dev/null || echo 2)
export QUORVA_JOBS=${QUORVA_JOBS:-$jobs}
"$top/scripts/build.sh" "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$top/build" --output-on-failure -j "$jobs"
"$top/scripts/build.sh" "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DQUORVA_SANITIZE=ON -DQUORVA_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs"

# The playground page in headless Chromium: every example and golden program
# against batch mode, graphs, Stop and readvalue (web/test/browser_test.mjs).
if command -v chromium >/dev/null 2>&1; then
  "$top/scripts/web.sh" "$top/build-web"
  node "$top/web/test/browser_test.mjs" "$top/build/app/quorva" "$top" "$top/build-web/site" \
    "$top/build-web/screenshots"
fi

fuzz_seconds=${QUORVA_FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" != 0 ]; then
  "$top/scripts/fuzz.sh" "$fuzz_seconds"
fi
