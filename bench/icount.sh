#!/bin/sh
# Instruction counts of the workloads under callgrind: the same for the same
# binary and program whatever else the machine is doing, so two builds can be
# compared on a busy machine where wall times are not to be trusted.
#
# Usage: icount.sh QUORVA [QUORVA2 ...]
# Prints, for each workload, the instructions of each Quorva binary (whole
# process: start-up included; the first row is a program of one line, which
# is the start-up alone), then the ratio of each later binary to the first,
# and the ratio of the first and last binaries to each peer.
# Environment:
#   PEERS="cxx joff"  references counted too, of: cxx (the plain C++ port,
#                     g++ -O2), joff (luajit -joff), lua (lua5.4) [cxx]
#   WORKLOADS="a-loop ..."  only these folders [every one]
#   CXX=...           the compiler for the C++ ports [g++]
#   CXX_PORTS=DIR     where the C++ ports are when not beside the .qvi
# Under callgrind a program runs some 50 times slower: the whole set takes
# a few minutes per binary.
top="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 1 ]; then
  echo "usage: icount.sh QUORVA [QUORVA2 ...]" >&2
  exit 2
fi
if ! command -v valgrind >/dev/null 2>&1; then
  echo "icount.sh: needs valgrind" >&2
  exit 2
fi
bins=""
for b in "$@"; do
  case $b in
    /*) ;;
    *) b="$(pwd)/$b" ;;
  esac
  [ -x "$b" ] || { echo "icount.sh: no binary at $b" >&2; exit 2; }
  bins="$bins $b"
done
peers=${PEERS:-cxx}
cd "$top/bench/workloads" || exit 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
trap 'exit 130' INT TERM
cxx=${CXX:-g++}

instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.out" "$@" >"$tmp/run.out" 2>/dev/null </dev/null
  sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$tmp/cg.out"
}

peer_command() {
  base=${1%.qvi}
  case $2 in
    cxx)
      name=$(basename "$base")
      src=$base.cpp
      [ -f "$src" ] || src=${CXX_PORTS:-$top/../shared/bench}/$base.cpp
      [ -f "$src" ] && command -v "$cxx" >/dev/null 2>&1 || return
      [ -x "$tmp/cxx-$name" ] || "$cxx" -O2 -std=c++20 "$src" -o "$tmp/cxx-$name" 2>/dev/null || return
      echo "$tmp/cxx-$name" ;;
    joff) [ -f "$base.lua" ] && command -v luajit >/dev/null 2>&1 && echo "luajit -joff $base.lua" ;;
    lua) [ -f "$base.lua" ] && command -v lua5.4 >/dev/null 2>&1 && echo "lua5.4 $base.lua" ;;
  esac
}

nb=$#
header=$(printf '%-18s' workload)
i=0
for b in $bins; do
  i=$((i + 1))
  header="$header $(printf '%14s' "quorva$i")"
done
i=2
while [ $i -le $nb ]; do
  header="$header $(printf '%9s' "q$i/q1")"
  i=$((i + 1))
done
for peer in $peers; do
  header="$header $(printf '%14s %9s' "$peer" "q1/$peer")"
  [ $nb -gt 1 ] && header="$header $(printf '%9s' "q$nb/$peer")"
done
echo "$header"
i=0
for b in $bins; do
  i=$((i + 1))
  echo "(quorva$i = $b)"
done

echo "?1" >"$tmp/start.qvi"
for qvi in start ?-*/*.qvi; do
  if [ "$qvi" = start ]; then
    name=start-up
    prog=$tmp/start.qvi
  else
    folder=${qvi%%/*}
    if [ -n "$WORKLOADS" ]; then
      case " $WORKLOADS " in
        *" $folder "*) ;;
        *) continue ;;
      esac
    fi
    name=${qvi%.qvi}
    prog=$qvi
  fi
  line=$(printf '%-18s' "$name")
  counts=""
  for b in $bins; do
    n=$(instructions "$b" --run "$prog")
    if [ "$qvi" != start ] && ! cmp -s "$tmp/run.out" "${qvi%.qvi}.expected"; then
      echo "$qvi: output of $b differs from ${qvi%.qvi}.expected" >&2
    fi
    counts="$counts $n"
    line="$line $(printf '%14s' "$n")"
  done
  first=${counts# }
  first=${first%% *}
  last=${counts##* }
  for n in $(echo "$counts" | cut -d' ' -f3-); do
    line="$line $(awk -v a="$n" -v b="$first" 'BEGIN {printf "%9.3f", a / b}')"
  done
  for peer in $peers; do
    cmd=""
    [ "$qvi" != start ] && cmd=$(peer_command "$qvi" "$peer")
    if [ -n "$cmd" ]; then
      # shellcheck disable=SC2086
      p=$(instructions $cmd)
      line="$line $(printf '%14s' "$p") $(awk -v a="$first" -v b="$p" 'BEGIN {printf "%9.2f", a / b}')"
      [ $nb -gt 1 ] && line="$line $(awk -v a="$last" -v b="$p" 'BEGIN {printf "%9.2f", a / b}')"
    else
      line="$line $(printf '%14s %9s' - -)"
      [ $nb -gt 1 ] && line="$line $(printf '%9s' -)"
    fi
  done
  echo "$line"
done
