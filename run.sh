#!/bin/sh
# Builds the system, installs the package from its diskette into a demo drive
# and starts the Menu program in a window through the installed loader:
# build/demo/ is drive C: with the package in c:\mibo, and Z: is the host's
# root, where the demo menu's programs live. What you change in the menu stays
# in build/demo/ for the next run.
set -e
case "${1:-}" in
  -h|--help)
    cat <<'HELP'
usage: ./run.sh
Builds mibo into build/, installs the package from build/diskette/ into the
demo drive build/demo/ (drive C:, the package in c:\mibo; Z: is the host's
root) and starts the menu there in a window through the installed loader.
What you change in the demo menu stays in build/demo/ for the next run.
Settings: the MIBO_* variables of README.md (MIBO_SCALE, MIBO_FULLSCREEN ...).
Exit status: the loader's (0 after a quit), 64 for an unknown option.
HELP
    exit 0 ;;
  "") ;;
  *) echo "run.sh: unknown option '$1' (try --help)" >&2; exit 64 ;;
esac
cd "$(dirname "$0")"
tools/ensure-packages.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"

# ---- The demo drive ----
# build/demo/ is drive C:. The Installer copies the diskette (build/diskette/,
# drive A:) into c:\mibo, its one question (the change to AUTOEXEC.BAT)
# answered "n" by a script, whenever the diskette's programs differ from the
# installed ones. What was done in the demo (items, options, icons, phone
# numbers) is put back after such an installation; the first one gets the
# demo menu, a few items and a group, in place of the diskette's empty one.
demo_root=$(mkdir -p build/demo && cd build/demo && pwd -P)
diskette=$(pwd -P)/build/diskette
menu_dir=$demo_root/mibo
kept=$(pwd -P)/build/demo-kept
install_needed() {
  for file in setup.exe mibomain.ovl miboback.whf; do
    cmp -s "$diskette/$file" "$menu_dir/$file" || return 0
  done
  return 1
}
if install_needed; then
  rm -rf "$kept" && mkdir -p "$kept"
  for file in mibo.def miboicon.whf mibooptn.dat mibophon.dat; do
    [ ! -f "$menu_dir/$file" ] || cp -p "$menu_dir/$file" "$kept/"
  done
  [ -f "$kept/mibo.def" ] || cp build/package/demo/mibo.def "$kept/"
  # The Installer keeps a picture already there; the demo shows the build's.
  rm -f "$menu_dir/miboback.whf"
  echo "Installing the demo from build/diskette into build/demo/mibo"
  printf 'key n\n' > build/demo-install.txt
  (cd "$diskette" && MIBO_HOST=script MIBO_SCRIPT=../demo-install.txt \
    MIBO_DRIVES="A=$diskette;C=$demo_root" ../bin/setup)
  cp -p "$kept"/* "$menu_dir/"
  rm -rf "$kept"
fi

# The menu through the installed loader, in a window; Z: is the host's root,
# where the demo menu's programs live.
cd "$menu_dir"
MIBO_DRIVES="C=$demo_root;Z=/" exec ./mibo.com
