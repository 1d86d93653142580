#!/bin/sh
# Runs the seven workloads with Quorva and with every peer installed (GNU
# Octave, Lua 5.4, Python 3 with NumPy and SciPy), checks Quorva's output
# against FILE.expected, and prints the median wall time of RUNS runs (default
# 5, after one warm-up) and the ratio Quorva / peer for each.
# Usage: compare.sh [QUORVA] [RUNS]
top="$(cd "$(dirname "$0")/.." && pwd)"
quorva=${1:-$top/build/app/quorva}
runs=${2:-5}
case $quorva in
  /*) ;;
  */*) quorva="$(pwd)/$quorva" ;;
esac
cd "$top/bench/workloads" || exit 2

python=""
for p in /usr/bin/python3 $(which -a python3 2>/dev/null); do
  if "$p" -c 'import numpy, scipy' 2>/dev/null; then python=$p; break; fi
done

# median wall seconds of a command run $runs times
median() {
  "$@" >/dev/null 2>&1
  i=0
  times=""
  while [ $i -lt "$runs" ]; do
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    times="$times $(echo "$end - $start" | bc -l)"
    i=$((i + 1))
  done
  echo $times | tr ' ' '\n' | sort -g | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'
}

printf '%-18s %8s %8s %8s %8s %8s %8s %8s\n' workload quorva octave ratio lua ratio python ratio
status=0
for qvi in ?-*/*.qvi; do
  base=${qvi%.qvi}
  if ! "$quorva" --run "$qvi" | cmp -s - "$base.expected"; then
    echo "$qvi: output differs from $base.expected"
    status=1
  fi
  q=$(median "$quorva" --run "$qvi")
  line=$(printf '%-18s %8s' "$base" "$q")
  for peer in octave lua python; do
    case $peer in
      octave) prog=$base.m; cmd="octave-cli --no-history" ;;
      lua) prog=$base.lua; cmd=lua5.4 ;;
      python) prog=$base.py; cmd=$python ;;
    esac
    tool=${cmd%% *}
    if [ -f "$prog" ] && [ -n "$tool" ] && command -v "$tool" >/dev/null 2>&1; then
      # shellcheck disable=SC2086
      t=$(median $cmd "$prog")
      r=$(echo "$q / $t" | bc -l)
      line="$line $(printf '%8s %8.2f' "$t" "$r")"
    else
      line="$line $(printf '%8s %8s' - -)"
    fi
  done
  echo "$line"
done
exit $status
