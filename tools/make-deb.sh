#!/bin/sh
# Builds the Debian package of mibo with cpack in the build folder given
# (build/ without one) and names the package file it made. The package's
# dependencies come from dpkg-shlibdeps; lintian checks it when installed.
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}"
rm -rf "$build/packages"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/packages" >/dev/null
deb=$(ls "$build"/packages/mibo_*.deb)
rm -rf "$build/packages/_CPack_Packages"
echo "$deb"
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb"
fi
