#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60),
# all at once, on top of the seed corpora; fails on any crash, leak, timeout or sanitizer
# report. Inputs that once failed (fuzz/regressions/TARGET) are run first.
# The programs target makes valid programs from the fuzzer's bytes
# (fuzz/program_generator.h); its kept inputs are program texts.
# Usage: fuzz.sh [SECONDS] [TARGET ...]
set -e
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-"evaluate run load worksheet csv programs"}
build="$top/build-fuzz"
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVA_FUZZ=ON >/dev/null
fi
cmake --build "$build" --parallel "${QUORVA_JOBS:-4}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# fuzz_one TARGET: the regression inputs, then SECONDS of fuzzing; what it
# prints goes to $work/TARGET.out, a failure leaves $work/TARGET.failed.
fuzz_one() {
  t=$1
  bin="$build/fuzz/fuzz_$t"
  case $t in
    evaluate) seeds="$top/fuzz/seeds/evaluate" ;;
    run) seeds="$top/examples $top/fuzz/seeds/run $(find "$top/tests/golden" -mindepth 1 -maxdepth 1 -type d | tr '\n' ' ')" ;;
    load) seeds="$top/examples $top/tests/golden/regression" ;;
    worksheet) seeds="$top/tests/data/wk1" ;;
    csv) seeds="$top/tests/data/csv $top/fuzz/seeds/csv" ;;
    programs) seeds="$top/fuzz/seeds/programs" ;;
    *) echo "unknown fuzz target: $t" >&2; return 2 ;;
  esac
  # Whole runs may hold bounded but long numerical searches (an eigenvalue
  # search on a 90 x 90 matrix takes minutes with the fuzzing instrumentation).
  timeout=60
  [ "$t" = run ] && timeout=300
  # The generator's choices are bytes, not words: no dictionary, and inputs of
  # any length from the start (long inputs are long programs).
  options="-dict=$top/fuzz/quorva.dict -max_len=8192"
  [ "$t" = programs ] && options="-len_control=0 -max_len=4096"
  regressions="$top/fuzz/regressions/$t"
  if [ -n "$(ls -A "$regressions" 2>/dev/null)" ]; then
    echo "== fuzz_$t: regression inputs"
    "$bin" -runs=0 -timeout="$timeout" "$regressions"/* >"$work/$t-regressions.log" 2>&1 ||
      { cat "$work/$t-regressions.log"; return 1; }
  fi
  mkdir -p "$work/$t"
  echo "== fuzz_$t: $seconds seconds"
  # shellcheck disable=SC2086
  if ! "$bin" "$work/$t" $seeds $options -max_total_time="$seconds" \
      -timeout="$timeout" -rss_limit_mb=2048 -artifact_prefix="$work/$t-" \
      -print_final_stats=1 >"$work/$t.log" 2>&1; then
    tail -n 60 "$work/$t.log"
    for f in "$work/$t"-crash-* "$work/$t"-leak-* "$work/$t"-timeout-* "$work/$t"-oom-*; do
      [ -e "$f" ] && echo "failing input: $f ($(wc -c <"$f") bytes)" && base64 "$f" | head -n 20
      if [ -e "$f" ] && [ "$t" = programs ]; then
        # The program the input makes, in the form fuzz/regressions/programs keeps.
        QUORVA_FUZZ_PROGRAM="$f.program" "$bin" -runs=1 "$f" >/dev/null 2>&1 || true
        echo "its program:" && cat "$f.program"
      fi
    done
    return 1
  fi
  grep -E "stat::number_of_executed_units|Done" "$work/$t.log" | tail -n 2
}

# The targets run side by side, each on its own corpus; their reports are
# printed in order once all have ended.
for t in $targets; do
  (fuzz_one "$t" >"$work/$t.out" 2>&1 || touch "$work/$t.failed") &
done
wait
failed=0
for t in $targets; do
  cat "$work/$t.out"
  [ -e "$work/$t.failed" ] && failed=1
done
exit $failed
