#!/bin/sh
# How Quorva's costs grow with the size of a program. Each of the four generates its
# programs in a temporary folder and runs them as whole processes, pinned to
# one core with taskset where it is available:
#
#   distinct  a for/next loop whose body has K distinct lines "x=p*3+J"
#             (J = 1 .. K): nanoseconds per executed line, from two pass
#             counts, at least 3 and 6 (the difference of their times over the
#             difference of their lines, so start-up and the first passes fall
#             out), and the fixed cost that remains (start-up, loading, the
#             first passes)
#   straight  one long straight program "x=0", "x=x+J*0.5" ..., "?x" against
#             the same program for Lua 5.4 (a global x, one statement a line):
#             wall time and peak resident memory, and the ratios
#   goto      P pairs "goto lJ" / "label lJ" in a row, and P subroutines
#             called in a row ("call sJ", each "label sJ" / "return"):
#             seconds and microseconds per jump
#   memory    bytes per line: quorva_line_memory (the bytes the engine asks
#             for, after loading and after the first run) and the peak
#             resident memory of the straight programs net of an empty one
#
# Usage: scaling.sh [QUORVA] [WHICH ...]   (default all four)
# Environment (defaults in brackets):
#   RUNS=N              rounds of each timing, the median is shown [3]
#   DISTINCT="10 100 ..." body sizes K [10 100 1000 10000 100000]
#   DISTINCT_LINES=N    lines executed by the shorter of the two runs [1000000]
#   STRAIGHT_LINES=N    lines of the straight program, at most 1000000 [1000000]
#   GOTO_PAIRS="..."    goto/label pair counts [12500 25000 50000]
#   CALL_PAIRS="..."    subroutine counts [50000]
#   LINE_MEMORY=PATH    the quorva_line_memory binary [beside QUORVA's build]
#   MEMORY_LINES=N      lines for quorva_line_memory [100000]
#   BENCH_CPU=N|none    the core to pin to [the last one allowed]
#   COUNT=instructions  distinct and goto count instructions under callgrind
#                       instead of timing (slow: lower the sizes)
top="$(cd "$(dirname "$0")/.." && pwd)"
quorva=${1:-$top/build/app/quorva}
[ $# -gt 0 ] && shift
wanted=${*:-distinct straight goto memory}
case $quorva in
  /*) ;;
  */*) quorva="$(pwd)/$quorva" ;;
esac
if [ ! -x "$quorva" ]; then
  echo "scaling.sh: no Quorva binary at $quorva" >&2
  exit 2
fi
runs=${RUNS:-3}
count=${COUNT:-time}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM

pin=""
cpu=${BENCH_CPU:-auto}
if [ "$cpu" != none ] && command -v taskset >/dev/null 2>&1; then
  [ "$cpu" = auto ] && cpu=$(taskset -pc $$ 2>/dev/null | sed 's/.*[:,-] *//')
  [ -n "$cpu" ] && taskset -c "$cpu" true 2>/dev/null && pin="taskset -c $cpu"
fi

cxx=${CXX:-g++}
timer=""
if command -v "$cxx" >/dev/null 2>&1 && "$cxx" -O2 -std=c++20 "$top/bench/runstat.cpp" -o "$tmp/runstat" 2>/dev/null; then
  timer=$tmp/runstat
fi
if [ -z "$timer" ]; then
  echo "scaling.sh: needs a C++ compiler ($cxx) to build bench/runstat.cpp" >&2
  exit 2
fi
if [ "$count" = instructions ] && ! command -v valgrind >/dev/null 2>&1; then
  echo "scaling.sh: COUNT=instructions needs valgrind" >&2
  exit 2
fi

# runstat's line for one run: "wall_ns=... maxrss_kib=... status=...".
stat_of() {
  out=$1
  shift
  # shellcheck disable=SC2086
  $pin "$timer" "$out" -- "$@"
}
field() { sed -n "s/.*$1=\([0-9]*\).*/\1/p"; }
median() {
  tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]}'
}

# The cost of one run: wall nanoseconds, or instructions under callgrind.
# A run that fails is reported and costs nothing.
cost() {
  out=$1
  shift
  if [ "$count" = instructions ]; then
    # shellcheck disable=SC2086
    $pin valgrind --tool=callgrind --callgrind-out-file="$tmp/callgrind.out" "$@" >"$out" 2>/dev/null </dev/null
    sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$tmp/callgrind.out"
    return
  fi
  s=$(stat_of "$out" "$@")
  if [ "$(echo "$s" | field status)" != 0 ]; then
    echo "scaling.sh: failed ($s): $*" >&2
  fi
  echo "$s" | field wall_ns
}
unit_name() { if [ "$count" = instructions ]; then echo "Ir"; else echo "ns"; fi; }

# A for/next loop of $2 passes over $1 distinct lines.
distinct_program() {
  awk -v k="$1" -v p="$2" 'BEGIN {
    print "x=0"
    print "for p=1 to " p
    for (j = 1; j <= k; j++) print "x=p*3+" j
    print "next p"
    print "?x"
  }'
}

run_distinct() {
  echo "== distinct: a for/next body of K distinct lines (cost per executed line, $(unit_name))"
  printf '%8s %8s %8s %12s %12s %14s\n' K passes1 passes2 "per-line" "fixed" "cliff-ratio"
  first=""
  for k in ${DISTINCT:-10 100 1000 10000 100000}; do
    lines=${DISTINCT_LINES:-1000000}
    p1=$(( (lines + k) / (k + 1) ))
    # A line gets its plan on its second run: the shorter run makes at least
    # three passes, so both runs have made every plan and the difference is
    # the steady pass.
    [ "$p1" -lt 3 ] && p1=3
    p2=$((2 * p1))
    distinct_program "$k" "$p1" >"$tmp/d1.qvi"
    distinct_program "$k" "$p2" >"$tmp/d2.qvi"
    per=""
    fixed=""
    round=0
    while [ $round -lt "$runs" ]; do
      t1=$(cost "$tmp/d1.out" "$quorva" --run "$tmp/d1.qvi")
      t2=$(cost "$tmp/d2.out" "$quorva" --run "$tmp/d2.qvi")
      # Lines executed by one pass: the body and next.
      r=$(awk -v a="$t1" -v b="$t2" -v k="$k" -v p1="$p1" -v p2="$p2" 'BEGIN {
        l = (k + 1) * (p2 - p1); n = (b - a) / l
        printf "%.3f %.0f", n, a - n * (k + 1) * p1 }')
      per="$per ${r% *}"
      fixed="$fixed ${r#* }"
      round=$((round + 1))
    done
    want=$(awk -v p="$p2" -v k="$k" 'BEGIN {printf "%28.20g", p * 3 + k}')
    if ! grep -qxF -- "$want" "$tmp/d2.out"; then
      echo "scaling.sh: distinct K=$k printed something else than $want" >&2
    fi
    pl=$(echo "$per" | median)
    [ -z "$first" ] && first=$pl
    if [ "$count" = instructions ]; then
      fx=$(echo "$fixed" | median)
    else
      fx="$(awk -v n="$(echo "$fixed" | median)" 'BEGIN {printf "%.1f ms", n / 1e6}')"
    fi
    printf '%8s %8s %8s %12s %12s %14s\n' "$k" "$p1" "$p2" "$pl" "$fx" \
      "$(awk -v a="$pl" -v b="$first" 'BEGIN {if (b > 0) printf "%.2f", a / b}')"
  done
  echo "(cliff-ratio: per-line cost against the first K; flat is 1.00)"
}

# The straight programs, Quorva's and Lua's, of $1 lines.
straight_programs() {
  awk -v n="$1" -v q="$2" -v l="$3" 'BEGIN {
    print "x=0" > q; print "x = 0" > l
    for (j = 1; j <= n - 2; j++) { print "x=x+" j "*0.5" > q; print "x = x + " j "*0.5" > l }
    print "?x" > q; print "print(string.format(\"%28.20g\", x))" > l
  }'
}

straight_done=""
run_straight() {
  n=${STRAIGHT_LINES:-1000000}
  straight_programs "$n" "$tmp/s.qvi" "$tmp/s.lua"
  straight_programs 2 "$tmp/e.qvi" "$tmp/e.lua"
  have_lua=0
  command -v lua5.4 >/dev/null 2>&1 && have_lua=1
  echo "== straight: a program of $n lines, loaded and run once (whole process)"
  qt=""; qr=""; lt=""; lr=""; eqt=""; eqr=""; elt=""; elr=""; ratio=""
  round=0
  while [ $round -lt "$runs" ]; do
    s=$(stat_of "$tmp/s.out" "$quorva" --run "$tmp/s.qvi")
    [ "$(echo "$s" | field status)" = 0 ] || echo "scaling.sh: the straight program failed: $s" >&2
    qt="$qt $(echo "$s" | field wall_ns)"; qr="$qr $(echo "$s" | field maxrss_kib)"
    s=$(stat_of /dev/null "$quorva" --run "$tmp/e.qvi")
    eqt="$eqt $(echo "$s" | field wall_ns)"; eqr="$eqr $(echo "$s" | field maxrss_kib)"
    if [ $have_lua = 1 ]; then
      s=$(stat_of "$tmp/s.lua.out" lua5.4 "$tmp/s.lua")
      lt="$lt $(echo "$s" | field wall_ns)"; lr="$lr $(echo "$s" | field maxrss_kib)"
      s=$(stat_of /dev/null lua5.4 "$tmp/e.lua")
      elt="$elt $(echo "$s" | field wall_ns)"; elr="$elr $(echo "$s" | field maxrss_kib)"
      ratio="$ratio $(awk -v a="${qt##* }" -v b="${lt##* }" 'BEGIN {printf "%.4f", a / b}')"
    fi
    round=$((round + 1))
  done
  if [ $have_lua = 1 ] && ! grep -qxF -- "$(head -n 1 "$tmp/s.lua.out")" "$tmp/s.out"; then
    echo "scaling.sh: Quorva and Lua printed different sums for the straight program" >&2
  fi
  qtm=$(echo "$qt" | median); qrm=$(echo "$qr" | median)
  eqtm=$(echo "$eqt" | median); eqrm=$(echo "$eqr" | median)
  printf '%-8s %10s %12s %14s %14s\n' "" "wall s" "peak MiB" "us/line net" "bytes/line net"
  row() {
    awk -v name="$1" -v t="$2" -v r="$3" -v et="$4" -v er="$5" -v n="$n" 'BEGIN {
      printf "%-8s %10.3f %12.1f %14.3f %14.1f\n", name, t / 1e9, r / 1024, (t - et) / n / 1e3, (r - er) * 1024 / n }'
  }
  row quorva "$qtm" "$qrm" "$eqtm" "$eqrm"
  straight_done="quorva $(awk -v r="$qrm" -v er="$eqrm" -v n="$n" 'BEGIN {printf "%.1f", (r - er) * 1024 / n}')"
  if [ $have_lua = 1 ]; then
    ltm=$(echo "$lt" | median); lrm=$(echo "$lr" | median)
    row lua5.4 "$ltm" "$lrm" "$(echo "$elt" | median)" "$(echo "$elr" | median)"
    straight_done="$straight_done lua5.4 $(awk -v r="$lrm" -v er="$(echo "$elr" | median)" -v n="$n" 'BEGIN {printf "%.1f", (r - er) * 1024 / n}')"
    awk -v t="$(echo "$ratio" | median)" -v a="$qrm" -v b="$lrm" 'BEGIN {
      printf "ratio Quorva / Lua 5.4: time %.2f (median of paired rounds), peak memory %.2f\n", t, a / b }'
  else
    echo "(lua5.4 is not installed: no Lua figures)"
  fi
}

jump_programs() {
  awk -v n="$1" -v g="$2" -v c="$3" 'BEGIN {
    print "n=0" > g
    for (j = 1; j <= n; j++) { print "goto l" j > g; print "label l" j > g }
    print "?n" > g
    print "n=0" > c
    for (j = 1; j <= n; j++) print "call s" j > c
    print "?n" > c
    print "stop" > c
    for (j = 1; j <= n; j++) { print "label s" j > c; print "n=n+1" > c; print "return" > c }
  }'
}

run_goto() {
  echo "== goto and call: label look-ups ($(unit_name))"
  printf '%-6s %8s %14s %14s\n' kind pairs total "per jump"
  show() {
    if [ "$count" = instructions ]; then
      awk -v k="$1" -v n="$2" -v t="$3" 'BEGIN {printf "%-6s %8d %14.0f %14.0f\n", k, n, t, t / n}'
    else
      awk -v k="$1" -v n="$2" -v t="$3" 'BEGIN {printf "%-6s %8d %12.3f s %11.3f us\n", k, n, t / 1e9, t / n / 1e3}'
    fi
  }
  for n in ${GOTO_PAIRS:-12500 25000 50000}; do
    jump_programs "$n" "$tmp/g.qvi" "$tmp/c.qvi"
    show goto "$n" "$(cost "$tmp/g.out" "$quorva" --run "$tmp/g.qvi")"
  done
  for n in ${CALL_PAIRS:-50000}; do
    jump_programs "$n" "$tmp/g.qvi" "$tmp/c.qvi"
    show call "$n" "$(cost "$tmp/c.out" "$quorva" --run "$tmp/c.qvi")"
    grep -q "^ *$n\$" "$tmp/c.out" || echo "scaling.sh: the calls did not all run" >&2
  done
  echo "(one run each; growing with the square of the pairs means every jump scans the program)"
}

run_memory() {
  echo "== memory: bytes per loaded line"
  lm=${LINE_MEMORY:-$(dirname "$quorva")/../bench/quorva_line_memory}
  if [ -x "$lm" ]; then
    "$lm" "${MEMORY_LINES:-100000}"
  else
    echo "(no quorva_line_memory at $lm: set LINE_MEMORY)"
  fi
  if [ -n "$straight_done" ]; then
    echo "$straight_done" | awk '{
      for (i = 1; i < NF; i += 2) printf "peak resident bytes per line, %s: %s\n", $i, $(i + 1) }'
  fi
}

for which in $wanted; do
  case $which in
    distinct | straight | goto | memory) "run_$which" ;;
    *) echo "scaling.sh: unknown benchmark: $which" >&2; exit 2 ;;
  esac
done
