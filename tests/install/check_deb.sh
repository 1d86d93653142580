#!/bin/sh
# Builds the Debian package and checks it: check_deb.sh CPACK BUILD_DIR SCRATCH EXPECTED_DIR
# Its fields and dependencies, its files, and then the package installed with
# dpkg into a scratch root (its own database, nothing of the system touched),
# where the installed program runs the installed tour.
# Exits 77 (skipped) when dpkg is not available.
cpack=$1
build=$2
scratch=$3
expected=$4
for tool in dpkg dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
rm -rf "$scratch"
mkdir -p "$scratch/package"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  echo "cpack could not build the package"
  exit 1
fi
deb=$(ls "$scratch"/package/quorva_*.deb)
failed=0
fail() { echo "$*"; failed=1; }

version=$("$build/app/quorva" --version | sed -n 's/^quorva //p')
[ "$(dpkg-deb -f "$deb" Package)" = quorva ] || fail "the package is not named quorva"
package_version=$(dpkg-deb -f "$deb" Version)
case "$package_version" in
  "$version"-[0-9]*) ;;
  *) fail "the package version $package_version is not $version with a Debian revision" ;;
esac
[ "$(dpkg-deb -f "$deb" Section)" = math ] || fail "the package's section is not math"
[ "$(dpkg-deb -f "$deb" Priority)" = optional ] || fail "the package's priority is not optional"
dpkg-deb -f "$deb" Installed-Size | grep -qx '[1-9][0-9]*' || fail "the package has no Installed-Size"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "the package is not built for $(dpkg --print-architecture)"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation libc6 libstdc++6; do
  printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$needed" ||
    fail "Depends does not name $needed: $depends"
done

dpkg-deb -c "$deb" | awk '{print $NF}' >"$scratch/contents"
for path in ./usr/bin/quorva ./usr/share/applications/quorva.desktop \
            ./usr/share/mime/packages/quorva.xml ./usr/share/man/man1/quorva.1.gz \
            ./usr/share/icons/hicolor/scalable/apps/quorva.svg \
            ./usr/share/icons/hicolor/48x48/apps/quorva.png \
            ./usr/share/quorva/examples/tour.qvi ./usr/share/doc/quorva/copyright \
            ./usr/share/doc/quorva/changelog.gz ./usr/share/doc/quorva/changelog.Debian.gz; do
  grep -qx "$path" "$scratch/contents" || fail "the package lacks $path"
done
grep -q '^\./usr/share/metainfo/.*\.metainfo\.xml$' "$scratch/contents" || fail "the package lacks its metainfo"
grep -q '^\./usr/lib/.*quorva/quorva-qt\.so$' "$scratch/contents" || fail "the package lacks the window module"
grep -v '^\./usr/' "$scratch/contents" | grep -v '^\./$' && fail "the package installs outside /usr"
# The caches of the desktop are renewed by the triggers of the packages that
# own them, and the package holds no library for ldconfig: no maintainer script.
mkdir -p "$scratch/control"
dpkg-deb -e "$deb" "$scratch/control"
for script in preinst postinst prerm postrm triggers; do
  [ -e "$scratch/control/$script" ] && fail "the package's control archive holds $script"
done
if command -v dpkg-parsechangelog >/dev/null; then
  mkdir -p "$scratch/doc"
  dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/quorva/changelog.Debian.gz |
    gzip -dc >"$scratch/doc/changelog.Debian"
  [ "$(dpkg-parsechangelog -l "$scratch/doc/changelog.Debian" -S Version 2>/dev/null)" = "$package_version" ] ||
    fail "changelog.Debian.gz does not open with the package's version $package_version"
fi

# dpkg into a scratch root with an empty database: the dependencies are not
# there, and no trigger of the system runs.
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
if dpkg --root="$root" --log=/dev/null --force-depends --force-not-root --force-script-chrootless \
        -i "$deb" >"$scratch/dpkg.log" 2>&1; then
  dpkg --root="$root" -s quorva 2>/dev/null | grep -q '^Status: install ok installed' ||
    fail "dpkg does not list quorva as installed in the scratch root"
else
  cat "$scratch/dpkg.log"
  fail "dpkg could not install the package into the scratch root"
fi
work="$scratch/elsewhere"
mkdir -p "$work"
if (cd "$work" && "$root/usr/bin/quorva" --run "$root/usr/share/quorva/examples/tour.qvi" \
      </dev/null >"$work/tour.stdout"); then
  diff -u "$expected/tour.out" "$work/tour.stdout" || fail "the packaged tour printed other output"
else
  fail "the packaged program did not complete the tour"
fi
exit $failed
