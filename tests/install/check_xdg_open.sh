#!/bin/sh
# Opening a .qvi file the way a file manager does starts the installed Quorva
# on it: check_xdg_open.sh PREFIX
# The installed menu entry and file types go into a scratch data folder that
# stands first in XDG_DATA_DIRS; xdg-open then runs under Xvfb, and the test
# waits for the installed program to run with the file and map its window.
# Exits 77 (skipped) when xdg-open, xvfb-run or a database tool is missing.
prefix=$(cd "$1" && pwd) || exit 1
for tool in xdg-open xdg-mime mimetype xvfb-run xwininfo update-mime-database update-desktop-database; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/share/mime/packages" "$work/share/applications" "$work/home" "$work/config" \
         "$work/some folder"
cp "$prefix/share/mime/packages/quorva.xml" "$work/share/mime/packages/"
cp "$prefix/share/applications/quorva.desktop" "$work/share/applications/"
update-mime-database "$work/share/mime" >/dev/null 2>&1 || { echo "update-mime-database failed"; exit 1; }
update-desktop-database "$work/share/applications" || { echo "update-desktop-database failed"; exit 1; }
file="$work/some folder/answer.qvi"
printf 'start\r\nx = 6*7\r\n?x\r\nstop\r\n' >"$file"

cat >"$work/open.sh" <<'SCRIPT'
# Runs inside the X server: xdg-open, then up to 20 s for the program and 20 s for its window.
xdg-open "$QVFILE" >"$QVWORK/xdg-open.log" 2>&1 &
opener=$!
found=""
i=0
while [ $i -lt 200 ] && [ -z "$found" ]; do
  for pid in $(ps -o pid= --ppid "$opener" 2>/dev/null); do
    { tr '\0' '\n' <"/proc/$pid/cmdline"; } >"$QVWORK/cmdline" 2>/dev/null || continue
    [ "$(sed -n 1p "$QVWORK/cmdline")" = "$QVPREFIX/bin/quorva" ] && { found=$pid; break; }
  done
  [ -n "$found" ] || { sleep 0.1; i=$((i + 1)); }
done
status=0
if [ -z "$found" ]; then
  echo "xdg-open started no quorva"; cat "$QVWORK/xdg-open.log"; status=1
else
  [ "$(readlink "/proc/$found/exe")" = "$(readlink -f "$QVPREFIX/bin/quorva")" ] ||
    { echo "xdg-open started $(readlink "/proc/$found/exe"), not the installed quorva"; status=1; }
  [ "$(sed -n 2p "$QVWORK/cmdline")" = "$QVFILE" ] ||
    { echo "quorva was started with '$(sed -n 2p "$QVWORK/cmdline")'"; status=1; }
  # The welcome window first, for 6 s; then the main window is shown, titled
  # with the file's name: "answer.qvi - Quorva".
  shown() {
    for id in $(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "answer.qvi - Quorva".*/\1/p'); do
      xwininfo -id "$id" >"$QVWORK/window" 2>/dev/null || continue
      # The welcome window is a small box; the main window is wider than 400 pixels.
      grep -q 'Map State: IsViewable' "$QVWORK/window" &&
        [ "$(sed -n 's/^ *Width: //p' "$QVWORK/window")" -gt 400 ] && return 0
    done
    return 1
  }
  i=0
  until shown; do
    i=$((i + 1))
    if [ $i -ge 200 ] || ! kill -0 "$found" 2>/dev/null; then
      echo "no Quorva window appeared"; status=1; break
    fi
    sleep 0.1
  done
  kill "$found" 2>/dev/null
fi
kill "$opener" 2>/dev/null
wait "$opener" 2>/dev/null
exit $status
SCRIPT
cd "$work/some folder" || exit 1
env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY \
  HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_DIRS="$work/share:/usr/share" PATH="$prefix/bin:$PATH" \
  QVFILE="$file" QVWORK="$work" QVPREFIX="$prefix" \
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" sh "$work/open.sh"
