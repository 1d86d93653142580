#!/bin/sh
# Runs the seven workloads with Quorva and with every peer installed (GNU
# Octave, Lua 5.4, Python 3 with NumPy and SciPy, LuaJIT's interpreter alone
# as "luajit -joff", and the plain C++ ports built once with g++ -O2), checks
# Quorva's output against FILE.expected, and prints the median wall time of
# RUNS runs (default 5, after one warm-up) and the ratio Quorva / peer for each.
#
# The runs are paired: each round runs Quorva and then every peer once, one
# after the other, so that a slow moment of the machine falls on both sides;
# a ratio is the median of the rounds' ratios. Every run is the whole process
# (start-up included), timed from fork to exit, pinned to one core with
# taskset where it is available.
#
# Usage: compare.sh [QUORVA] [RUNS]
# Environment:
#   RUNS=N        rounds when the second argument is not given (default 5)
#   PEERS="..."   peers to run, of: octave lua python joff jit cxx base
#                 (default "octave lua python joff cxx"; jit is LuaJIT with its
#                 compiler, not run unless named)
#   BASELINE=PATH another Quorva binary, run as the peer "base" (added to the
#                 peers when not named): its ratio compares two builds in the
#                 same rounds
#   WORKLOADS="a-loop d-rk4 ..."  only these folders (default every one)
#   BENCH_CPU=N   the core to pin to (default the last one this process may
#                 use; "none" runs unpinned)
#   CXX=...       the compiler for the C++ ports (default g++)
#   CXX_PORTS=DIR where the C++ ports are when not beside the .qvi
# A peer that is not installed (or a port that does not build) shows "-".
# Exit status 1 when an output of Quorva differs from its .expected.
top="$(cd "$(dirname "$0")/.." && pwd)"
quorva=${1:-$top/build/app/quorva}
runs=${2:-${RUNS:-5}}
peers=${PEERS:-octave lua python joff cxx}
if [ -n "$BASELINE" ]; then
  case $BASELINE in
    /*) ;;
    *) BASELINE="$(pwd)/$BASELINE" ;;
  esac
  case " $peers " in
    *" base "*) ;;
    *) peers="base $peers" ;;
  esac
fi
case $quorva in
  /*) ;;
  */*) quorva="$(pwd)/$quorva" ;;
esac
if [ ! -x "$quorva" ]; then
  echo "compare.sh: no Quorva binary at $quorva" >&2
  exit 2
fi
cd "$top/bench/workloads" || exit 2

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM

python=""
for p in /usr/bin/python3 $(which -a python3 2>/dev/null); do
  if "$p" -c 'import numpy, scipy' 2>/dev/null; then python=$p; break; fi
done

# One core for every run, so that the peers and Quorva meet the same cache and clock.
pin=""
cpu=${BENCH_CPU:-auto}
if [ "$cpu" != none ] && command -v taskset >/dev/null 2>&1; then
  if [ "$cpu" = auto ]; then
    cpu=$(taskset -pc $$ 2>/dev/null | sed 's/.*[:,-] *//')
  fi
  [ -n "$cpu" ] && taskset -c "$cpu" true 2>/dev/null && pin="taskset -c $cpu"
fi

cxx=${CXX:-g++}
have_cxx=0
command -v "$cxx" >/dev/null 2>&1 && have_cxx=1
# The timer: fork to exit on the monotonic clock; without a compiler, date.
timer=""
if [ $have_cxx = 1 ] && "$cxx" -O2 -std=c++20 "$top/bench/runstat.cpp" -o "$tmp/runstat" 2>/dev/null; then
  timer=$tmp/runstat
fi

# Wall nanoseconds of one run of a command, its standard output to file $1.
timed() {
  out=$1
  shift
  if [ -n "$timer" ]; then
    # shellcheck disable=SC2086
    $pin "$timer" "$out" -- "$@" | sed -n 's/^wall_ns=\([0-9]*\).*/\1/p'
  else
    s=$(date +%s%N)
    # shellcheck disable=SC2086
    $pin "$@" >"$out" 2>/dev/null </dev/null
    e=$(date +%s%N)
    echo $((e - s))
  fi
}

# The C++ port of a program: built once, beside the other temporary files.
cxx_port() {
  name=$(basename "$1" .qvi)
  src=${1%.qvi}.cpp
  [ -f "$src" ] || src=${CXX_PORTS:-$top/../shared/bench}/${1%.qvi}.cpp
  [ $have_cxx = 1 ] && [ -f "$src" ] || return 1
  bin=$tmp/cxx-$name
  [ -x "$bin" ] || "$cxx" -O2 -std=c++20 "$src" -o "$bin" 2>"$tmp/cxx-$name.log" || return 1
  echo "$bin"
}

# The command that runs a peer on one workload, or nothing.
peer_command() {
  base=${1%.qvi}
  case $2 in
    octave) [ -f "$base.m" ] && command -v octave-cli >/dev/null 2>&1 && echo "octave-cli --no-history $base.m" ;;
    lua) [ -f "$base.lua" ] && command -v lua5.4 >/dev/null 2>&1 && echo "lua5.4 $base.lua" ;;
    python) [ -f "$base.py" ] && [ -n "$python" ] && echo "$python $base.py" ;;
    joff) [ -f "$base.lua" ] && command -v luajit >/dev/null 2>&1 && echo "luajit -joff $base.lua" ;;
    jit) [ -f "$base.lua" ] && command -v luajit >/dev/null 2>&1 && echo "luajit $base.lua" ;;
    cxx) cxx_port "$1" ;;
    base) [ -x "$BASELINE" ] && echo "$BASELINE --run $1" ;;
  esac
}

heading() {
  case $1 in
    joff) echo "joff" ;;
    cxx) echo "c++" ;;
    *) echo "$1" ;;
  esac
}

median() {
  tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]}'
}

header=$(printf '%-18s %5s %8s' workload check quorva)
for peer in $peers; do
  header="$header $(printf '%8s %8s' "$(heading "$peer")" ratio)"
done
echo "$header"

status=0
for qvi in ?-*/*.qvi; do
  folder=${qvi%%/*}
  if [ -n "$WORKLOADS" ]; then
    case " $WORKLOADS " in
      *" $folder "*) ;;
      *) continue ;;
    esac
  fi
  base=${qvi%.qvi}
  # The warm-up run of Quorva is the one whose output is checked.
  timed "$tmp/quorva.out" "$quorva" --run "$qvi" >/dev/null
  check=ok
  if ! cmp -s "$tmp/quorva.out" "$base.expected"; then
    echo "$qvi: output differs from $base.expected"
    check=DIFF
    status=1
  fi
  n=0
  for peer in $peers; do
    n=$((n + 1))
    cmd=$(peer_command "$qvi" "$peer")
    eval "cmd_$n=\$cmd"
    eval "times_$n=''; ratios_$n=''"
    if [ -n "$cmd" ]; then
      # shellcheck disable=SC2086
      timed "$tmp/peer.out" $cmd >/dev/null
      if [ "$peer" = base ] && ! cmp -s "$tmp/peer.out" "$base.expected"; then
        echo "$qvi: the output of $BASELINE differs from $base.expected" >&2
      fi
      # A C++ port prints the key figures of the run: each must be in .expected.
      if [ "$peer" = cxx ]; then
        while IFS= read -r figure; do
          grep -qxF -- "$figure" "$base.expected" || {
            echo "$qvi: the C++ port printed a line that is not in $base.expected: $figure" >&2
            break
          }
        done <"$tmp/peer.out"
      fi
    fi
  done
  qtimes=""
  round=0
  while [ $round -lt "$runs" ]; do
    q=$(timed /dev/null "$quorva" --run "$qvi")
    qtimes="$qtimes $q"
    i=0
    for peer in $peers; do
      i=$((i + 1))
      eval "cmd=\$cmd_$i"
      [ -n "$cmd" ] || continue
      # shellcheck disable=SC2086
      t=$(timed /dev/null $cmd)
      r=$(awk -v q="$q" -v t="$t" 'BEGIN {if (t > 0) printf "%.6f", q / t}')
      eval "times_$i=\"\$times_$i $t\"; ratios_$i=\"\$ratios_$i $r\""
    done
    round=$((round + 1))
  done
  qmed=$(echo "$qtimes" | median)
  line=$(printf '%-18s %5s %8.4f' "$base" "$check" "$(awk -v n="$qmed" 'BEGIN {print n / 1e9}')")
  i=0
  for peer in $peers; do
    i=$((i + 1))
    times=""
    ratios=""
    eval "cmd=\$cmd_$i; times=\$times_$i; ratios=\$ratios_$i"
    if [ -n "$cmd" ] && [ -n "$times" ]; then
      t=$(echo "$times" | median)
      r=$(echo "$ratios" | median)
      line="$line $(printf '%8.4f %8.2f' "$(awk -v n="$t" 'BEGIN {print n / 1e9}')" "$r")"
    else
      line="$line $(printf '%8s %8s' - -)"
    fi
  done
  echo "$line"
done
echo "(seconds, median of $runs paired rounds; ratio = Quorva / peer; ${pin:-not pinned})"
exit $status
