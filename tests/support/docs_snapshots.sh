# Sourced by the scripts that remake the pictures in docs/ from a build
# (their one argument, default build/): root (the source tree), build, work
# (a temporary folder, removed at the end) and run_menu.
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run_menu MIBO_DEF: the Menu program under the script host, on a fresh
# drive C: ($work/c) with the package's picture, icons and options and the
# menu MIBO_DEF, driven by $work/script.txt from its start; its snapshots
# land in $work. The status of the quit (119) is a success.
run_menu() {
  rm -rf "$work/c" && mkdir -p "$work/c"
  cp "$build/package/miboback.whf" "$build/package/miboicon.whf" "$build/package/mibooptn.dat" "$work/c/"
  cp "$1" "$work/c/mibo.def"
  rm -f "$work/script.txt.pos"
  (cd "$work/c" && MIBO_HOST=script MIBO_SCRIPT="$work/script.txt" MIBO_DRIVES="C=$work/c;Z=/" \
    "$build/bin/mibomain" >/dev/null) || [ $? -eq 119 ]
}
