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
# The licence and the changes of each version, as a package carries them.
for file in copyright changelog.gz changelog.Debian.gz; do
  [ -f "$root/usr/share/doc/quorva/$file" ] || { echo "the tree lacks share/doc/quorva/$file"; exit 1; }
done
