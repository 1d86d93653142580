#!/bin/sh
# Installs the build into a scratch root: install_tree.sh CMAKE BUILD_DIR ROOT
# The tree lands in ROOT/usr, as a package would lay it out.
set -e
cmake=$1
build=$2
root=$3
rm -rf "$root"
DESTDIR="$root" "$cmake" --install "$build" --prefix /usr >/dev/null
test -x "$root/usr/bin/quorva"
