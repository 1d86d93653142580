#!/bin/sh
# The editor on a real X server, driven by the keyboard as a user drives it:
# check_editor_on_x11.sh QUORVA
# Under Xvfb it types a program, selects two lines and copies them, pastes
# them at the end, saves with Ctrl+S, undoes the paste, saves again, and
# checks the file after each save (CR LF line ends); then it leaves with
# File, Exit and checks that the program ends with its window. Then it runs
# a long statement, stops it with Escape and saves the output.
# Exits 77 (skipped) when Xvfb or xdotool is not installed.
quorva=$1
for tool in xvfb-run Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
[ -x "$quorva" ] || { echo "no program at $quorva"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
: >"$work/typed.qvi"

cat >"$work/drive.sh" <<'SCRIPT'
# Runs inside the X server.
fail() { echo "$*"; [ -n "$pid" ] && kill "$pid" 2>/dev/null; exit 1; }
# Waits up to 10 s for the file to hold exactly the expected bytes (printf format).
expect_file() {
  printf "$1" >"$QVWORK/expected"
  i=0
  until cmp -s "$QVWORK/expected" "$QVWORK/typed.qvi"; do
    i=$((i + 1))
    [ $i -ge 100 ] && { echo "typed.qvi holds:"; od -c "$QVWORK/typed.qvi"; fail "$2"; }
    sleep 0.1
  done
}
# Waits up to 5 s for quorva to end after Exit, with status 0.
expect_exit() {
  i=0
  while kill -0 "$pid" 2>/dev/null; do
    i=$((i + 1))
    [ $i -ge 50 ] && fail "quorva went on running 5 s after Exit"
    sleep 0.1
  done
  wait "$pid" || fail "quorva ended with status $?"
}
# Starts quorva on the program NAME.qvi and waits for its window, focused.
open_window() {
  "$QVPROGRAM" --no-welcome "$QVWORK/$1.qvi" >"$QVWORK/$1.log" 2>&1 &
  pid=$!
  window=""
  i=0
  while [ -z "$window" ]; do
    window=$(xdotool search --onlyvisible --name "^$1\\.qvi - Quorva\$" 2>/dev/null | head -n 1)
    i=$((i + 1))
    [ $i -ge 200 ] && { cat "$QVWORK/$1.log"; fail "no window titled '$1.qvi - Quorva' appeared"; }
    [ -z "$window" ] && sleep 0.1
  done
  xdotool windowfocus --sync "$window" || fail "the window takes no focus"
  sleep 0.3
}
open_window typed
# A program of four lines, typed.
for line in 'a=1' '?a' 'b=2'; do
  xdotool type --delay 30 "$line"
  xdotool key Return
done
xdotool type --delay 30 '?b'
# The first two lines, selected with Shift and Down and copied.
xdotool key --delay 50 ctrl+Home shift+Down shift+Down ctrl+c
# Pasted after the last line: the program now has six lines.
xdotool key --delay 50 ctrl+End Return ctrl+v ctrl+s
expect_file 'a=1\r\n?a\r\nb=2\r\n?b\r\na=1\r\n?a\r\n' "the paste was not saved"
# Undo takes the paste back; the empty last line is not written.
xdotool key --delay 50 ctrl+z ctrl+s
expect_file 'a=1\r\n?a\r\nb=2\r\n?b\r\n' "the undone paste was saved"
# The title shows no unsaved changes; File, Exit ends the program.
xdotool search --name '^typed\.qvi - Quorva$' >/dev/null || fail "the title marks changes after saving"
xdotool key --delay 100 alt+f x
expect_exit

# A long statement stopped from the keyboard: a 90 x 90 mateigen runs for
# seconds; Escape ends it, the output (saved with File, Save output) reports
# the stop at its line, and the edited program keeps its mark of changes.
open_window long
# A comment line typed first: mateigen moves to line 13.
xdotool key --delay 50 ctrl+Home
xdotool type --delay 30 'c edited'
xdotool key --delay 100 Return alt+r
sleep 1.5
xdotool search --name '^long\.qvi\* - Quorva$' >/dev/null || fail "the running window lost its mark of changes"
xdotool key Escape
sleep 0.5
xdotool key --delay 150 alt+f o
sleep 1
xdotool type --delay 20 "$QVWORK/long.out"
xdotool key Return
i=0
until grep -q 'User terminated program execution' "$QVWORK/long.out" 2>/dev/null; do
  i=$((i + 1))
  [ $i -ge 100 ] && { cat "$QVWORK/long.out" 2>/dev/null | tail -5; fail "the saved output reports no stop"; }
  sleep 0.1
done
tr -d '\r' <"$QVWORK/long.out" >"$QVWORK/long.lines"
grep -q '^ *13$' "$QVWORK/long.lines" || { od -c "$QVWORK/long.lines" | tail -12; fail "the stop is not reported at the line of mateigen"; }
grep -q '^ *3$' "$QVWORK/long.lines" && fail "the program went on after mateigen"
xdotool search --name '^long\.qvi\* - Quorva$' >/dev/null || fail "the stopped run lost the mark of changes"
cmp -s "$QVWORK/long.qvi" "$QVWORK/long.orig" || fail "the program file changed"
# Exit asks to save the changes: No.
xdotool key --delay 150 alt+f x
sleep 0.5
xdotool key n
expect_exit
exit 0
SCRIPT
printf '?1\nmakemat a\n:rows 90\n:cols 90\nfor i=1 to 90\nfor j=1 to 90\na[i][j]=sin(i*j)+1/(i+2*j)\nnext j\nnext i\netol = 0\nc the long statement\nmateigen a\n?3\n' >"$work/long.qvi"
cp "$work/long.qvi" "$work/long.orig"

# In a sanitizer build, what the system's libraries keep is not reported.
LSAN_OPTIONS="suppressions=$(dirname "$0")/x11_leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION \
  HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  QVPROGRAM="$quorva" QVWORK="$work" \
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" sh "$work/drive.sh"
