#!/bin/sh
# The program needs no GUI library of its own, and loads its window module
# for graph pictures: check_gui_loaded_on_demand.sh QUORVA SOURCE_DIR
bin=$1
examples=$2/examples
fail() { echo "$*"; exit 1; }
needed=$(readelf -d "$bin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
printf '%s\n' "$needed" | grep -qi 'qt' && fail "the program itself needs $(printf '%s' "$needed" | tr '\n' ' ')"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A run without graphs loads no Qt library at all.
LD_DEBUG=libs "$bin" --run "$examples/tour.qvi" </dev/null >/dev/null 2>"$work/libs" ||
  fail "the tour did not complete"
grep -q 'libQt6' "$work/libs" && fail "a run without graphs loaded Qt"
# A run with graphs writes its pictures through the module.
"$bin" --run "$examples/graphxy.qvi" --graphs "$work/pictures" </dev/null >/dev/null 2>"$work/stderr" ||
  fail "graphxy.qvi did not complete"
[ -s "$work/stderr" ] && fail "graphxy.qvi wrote to standard error: $(cat "$work/stderr")"
[ "$(head -c 4 "$work/pictures/graph-1.png" | tail -c 3)" = PNG ] || fail "no picture was written"
exit 0
