#!/bin/sh
# Runs a widget test program on a real X server (Xvfb) with Qt's X11
# platform, where the X11 selection exists: run_under_x11.sh PROGRAM [ARGS...]
# Exits 77 (skipped) when Xvfb is not installed.
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed: skipped"; exit 77; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
# In a sanitizer build, what the system's libraries keep is not reported.
LSAN_OPTIONS="suppressions=$(dirname "$0")/x11_leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime" \
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$@"
