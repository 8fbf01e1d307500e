#!/bin/sh
# The Debian package made by cpack from a staged install of the build (the
# build is only read: cpack's own install would first bring the whole build
# up to date while other tests run its programs): it holds the installed tree (the programs under their mibo- names, the diskette, the desktop
# entry, the icons, the manual pages, the documents), its dependencies come
# from dpkg-shlibdeps, and lintian finds no error in it. Skipped (77) without cpack's Debian tools.
# Usage: package_test.sh BUILD_DIR VERSION
set -u
build=$1
version=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: no $tool (install dpkg-dev)"; exit 77; }
done
base=$(mktemp -d "${TMPDIR:-/tmp}/package_test.XXXXXX")
trap 'rm -rf "$base"' EXIT
# cpack, dpkg and lintian keep their own temporary files in the test's folder.
mkdir "$base/tmp"
TMPDIR=$base/tmp
export TMPDIR
. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/staged.sh"

# The tree as cpack would install it (stripped, under the package's prefix),
# then packed with the build's own package settings, compressed with gzip:
# the contents are what is checked here, and xz takes several times longer
# over the sanitizer build's programs (tools/make-deb.sh makes the xz one).
stage_install "$build" /usr --strip
cat >"$base/cpack.cmake" <<EOF
include("$build/CPackConfig.cmake")
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALLED_DIRECTORIES "$base/stage;/")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
EOF
cpack -G DEB --config "$base/cpack.cmake" -B "$base/out" >"$base/cpack.log" 2>&1 ||
  { cat "$base/cpack.log" >&2; echo "FAILED: cpack -G DEB" >&2; exit 1; }
deb=$(ls "$base"/out/mibo_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAILED: no mibo_${version}_*.deb made" >&2; exit 1; }

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||' > "$base/files"
for file in usr/bin/mibo usr/bin/mibo-setup usr/bin/mibo-path usr/bin/mibo-png2icon usr/bin/mibo-png2back \
    usr/bin/mibo-whf2png usr/lib/mibo/mibomain.ovl \
    usr/share/mibo/diskette/setup.exe usr/share/mibo/diskette/mibo.com usr/share/mibo/diskette/mibo.def \
    usr/share/mibo/diskette/miboback.whf usr/share/mibo/diskette/miboicon.whf \
    usr/share/mibo/diskette/mibomain.ovl usr/share/mibo/diskette/mibooptn.dat \
    usr/share/mibo/diskette/mibophon.dat usr/share/applications/mibo.desktop \
    usr/share/icons/hicolor/48x48/apps/mibo.png usr/share/icons/hicolor/64x64/apps/mibo.png \
    usr/share/icons/hicolor/128x128/apps/mibo.png usr/share/man/man1/mibo.1.gz \
    usr/share/man/man1/mibo-setup.1.gz usr/share/man/man1/mibo-path.1.gz usr/share/man/man5/mibo.conf.5.gz \
    usr/share/doc/mibo/copyright usr/share/doc/mibo/changelog.gz usr/share/doc/mibo/README.md \
    usr/share/doc/mibo/LICENSE; do
  grep -q -x -F "$file" "$base/files" || fail "the package lacks $file"
done

depends=$(dpkg-deb -f "$deb" Depends)
case $depends in *libsdl2*libx11*) ;; *) fail "Depends does not name the libraries found by dpkg-shlibdeps: $depends" ;; esac
case $(dpkg-deb -f "$deb" Suggests) in *dosbox*) ;; *) fail "the package does not suggest dosbox" ;; esac

dpkg-deb -x "$deb" "$base/root"
root=$base/root
desktop=$root/usr/share/applications/mibo.desktop
for line in "Name=미보" "Name[en]=mibo" "Exec=mibo %u" "MimeType=x-scheme-handler/tel;" "Icon=mibo" "StartupWMClass=mibo" "Terminal=false"; do
  grep -q -x -F "$line" "$desktop" || fail "mibo.desktop lacks $line"
done
grep -q "^Comment=" "$desktop" && grep -q "^Comment\[ko\]=" "$desktop" || fail "mibo.desktop lacks a Korean and an English comment"
grep -q "^Categories=.*;$" "$desktop" || fail "mibo.desktop has no Categories"
if command -v desktop-file-validate >/dev/null 2>&1; then
  problems=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $problems"
  [ -z "$problems" ] || fail "desktop-file-validate has hints: $problems"
fi
for size in 48 64 128; do
  # The PNG header: the width and the height as 32-bit words at byte 16.
  dimensions=$(od -An -tu1 -j16 -N8 "$root/usr/share/icons/hicolor/${size}x$size/apps/mibo.png" |
    awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
  [ "$dimensions" = "${size}x$size" ] || fail "the ${size}x$size icon is $dimensions"
done
for link in setup.exe mibomain.ovl; do
  target=$(readlink "$root/usr/share/mibo/diskette/$link")
  case $target in ../*) ;; *) fail "diskette/$link is not a relative link: [$target]" ;; esac
  [ -f "$root/usr/share/mibo/diskette/$link" ] || fail "diskette/$link leads nowhere: $target"
done
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb" >"$base/lintian.log" 2>&1 || { cat "$base/lintian.log" >&2; fail "lintian finds errors"; }
else
  echo "lintian is not installed: the package was not checked with it (apt-get install lintian)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "package test passed"
