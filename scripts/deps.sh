#!/bin/sh
# Installs the Debian packages the build and the tests need, when missing.
set -e
packages="cmake ninja-build g++ clang libgtest-dev libgmock-dev libbenchmark-dev gnumeric"
# Graphs: Qt GUI for the painter canvas, Qt SVG for vector pictures, and the
# fixed-pitch font it draws text in.
packages="$packages qt6-base-dev qt6-svg-dev fonts-liberation"
# Vector graph pictures checked: SVG as XML, PDF drawn as pixels.
packages="$packages libxml2-utils poppler-utils"
# CSV files checked with LibreOffice as well as Gnumeric (its cells read through UNO).
packages="$packages libreoffice-calc-nogui python3-uno"
# Matrix tests: LAPACK as an independent reference (tests only).
packages="$packages liblapack-dev"
# The window: Qt widgets, and Xvfb for screenshots of the window without a display.
packages="$packages xvfb xauth"
# The editor driven from the keyboard on Xvfb (tests/qt/check_editor_on_x11.sh).
packages="$packages xdotool"
# Installing: icons rendered from the drawing, the gzipped manual page, the Debian
# package's library dependencies, the validators of the desktop files, and
# Debian's checks of the package.
packages="$packages librsvg2-bin gzip dpkg-dev file groff-base desktop-file-utils appstream shared-mime-info lintian"
# Opening a .qvi as a file manager does, under Xvfb: xdg-open and what it asks.
packages="$packages xdg-utils libfile-mimeinfo-perl x11-utils procps"
# Fuzzing: clang's libFuzzer and sanitizer runtimes.
packages="$packages libclang-rt-14-dev"
# The playground page: emscripten for the engine as WebAssembly, node and npm
# for the page's packages, Chromium for its browser test. A node that brings
# its own npm keeps it (Debian's npm would conflict with it).
packages="$packages emscripten nodejs chromium chromium-driver"
command -v npm >/dev/null 2>&1 || packages="$packages npm"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" = 0 ]; then
  apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
else
  sudo apt-get update -qq || true
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
fi
