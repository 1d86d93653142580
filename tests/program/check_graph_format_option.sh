#!/bin/sh
# --graph-format: each graph as DIR/graph-N.png, .svg or .pdf, the same
# output whatever the format, and wrong uses refused with status 2.
# check_graph_format_option.sh QUORVA SOURCE_DIR
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
fail() { echo "$*"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
printf 'graphxy\n:vary x\n:xl 0\n:xr 1\n:yl 0\n:yh 1\n:detail\n:eq x\ngraph3d\n:eq x*y\n:nohide\n:x1 0\n:x2 1\n:y1 0\n:y2 1\n:z1 0\n:z2 1\n:x x\n:y y\n:ax pi/3\n:ay -pi/12\n:az pi/2\n' >graphs.qvi

"$bin" --run graphs.qvi --graphs png </dev/null >png.out 2>err || fail "png: $(cat err)"
for f in png svg pdf; do
  "$bin" --run graphs.qvi --graphs "$f" --graph-format "$f" </dev/null >"$f.out" 2>err ||
    fail "--graph-format $f: $(cat err)"
  [ -s err ] && fail "--graph-format $f wrote to standard error: $(cat err)"
  cmp -s png.out "$f.out" || fail "--graph-format $f changed the output"
  [ "$(ls "$f")" = "$(printf 'graph-1.%s\ngraph-2.%s' "$f" "$f")" ] || fail "$f: $(ls "$f")"
done
[ "$(head -c 4 png/graph-2.png | tail -c 3)" = PNG ] || fail "graph-2.png is no PNG"
[ "$(head -c 5 pdf/graph-2.pdf)" = %PDF- ] || fail "graph-2.pdf is no PDF"
grep -q '<svg' svg/graph-2.svg || fail "graph-2.svg is no SVG"
# Upper case names the same formats.
"$bin" --run graphs.qvi --graphs upper --graph-format SVG </dev/null >/dev/null 2>err &&
  [ -f upper/graph-1.svg ] || fail "--graph-format SVG: $(cat err)"

# refused ARGS...: status 2 and the reason on standard error, nothing written.
refused() {
  "$bin" "$@" </dev/null >out 2>err
  status=$?
  [ "$status" = 2 ] || fail "$*: status $status"
  grep -q '^quorva: ' err || fail "$*: $(cat err)"
}
refused --run graphs.qvi --graphs bad --graph-format jpeg
grep -q 'needs png, svg or pdf' err || fail "--graph-format jpeg: $(cat err)"
refused --run graphs.qvi --graphs bad --graph-format
refused --graph-format svg graphs.qvi
grep -q 'need --run' err || fail "--graph-format without --run: $(cat err)"
[ -e bad ] && fail "a refused run wrote pictures"
exit 0
