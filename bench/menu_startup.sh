#!/bin/sh
# The Menu program from process start to its first complete menu screen with
# 20 items, under the script host (target: under 50 ms). The script's first
# step is only given once the menu waits for input, so a run of "ESC, y" is
# the start, the first screen, the quit and the exit: its wall time bounds
# the time to the first screen from above. Median and best of RUNS runs.
# Usage: bench/menu_startup.sh [BUILD_DIR] (default build-bench, made here as
# a Release build without sanitizers when it has no mibomain).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${RUNS:-30}

if [ ! -x "$build/bin/mibomain" ] || [ ! -f "$build/package/demo/mibo.def" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMIBO_TESTS=OFF >/dev/null
  cmake --build "$build" --target mibomain mibo_package_data -j "$(nproc)" >/dev/null
fi
build=$(cd "$build" && pwd)

work=$(mktemp -d)
# The programs' log lines go to a log of the run's own, never the user's.
XDG_STATE_HOME=$work/state
export XDG_STATE_HOME
trap 'rm -rf "$work"' EXIT
mkdir "$work/c"
cp "$build/package/miboback.whf" "$build/package/miboicon.whf" "$build/package/mibooptn.dat" "$work/c/"
"$root/tests/menu/make-twenty-items.sh" "$build/package" "$work/c/mibo.def"
printf 'key Esc\nkey y\n' >"$work/script.txt"

cd "$work/c"
i=0
while [ "$i" -lt "$runs" ]; do
  start=$(date +%s%N)
  status=0
  MIBO_HOST=script MIBO_SCRIPT="$work/script.txt" MIBO_DRIVES="C=$work/c" "$build/bin/mibomain" >/dev/null || status=$?
  end=$(date +%s%N)
  [ "$status" -eq 119 ] || { echo "mibomain ended with $status" >&2; exit 1; }
  echo $(((end - start) / 1000))
  i=$((i + 1))
done | sort -n | awk -v runs="$runs" '
  { t[NR] = $1 }
  END {
    median = t[int((NR + 1) / 2)] / 1000
    printf "menu start to first screen with 20 items (and quit), %d runs: median %.1f ms, best %.1f ms (target < 50 ms)\n", NR, median, t[1] / 1000
  }'
