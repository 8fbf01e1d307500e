#!/bin/sh
# From the end of a program started from the menu to the menu's first
# complete screen again, under the script host (target: under 100 ms). The
# loader starts the Menu program with 20 items; Enter starts item 1, a host
# script that notes the time as its last act and ends; the loader starts the
# menu again, and the script's next step, ESC, is only given once that menu
# waits for input, so the time from the note to the loader's end after
# "ESC, y" bounds the return to the first screen from above (it also holds
# the quit question, the shutdown and the loader's end). Median and best of
# RUNS runs.
# Usage: bench/launch_return.sh [BUILD_DIR] (default build-bench, made here as
# a Release build without sanitizers when it has no diskette).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${RUNS:-30}

if [ ! -x "$build/diskette/mibomain.ovl" ] || [ ! -f "$build/package/demo/mibo.def" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMIBO_TESTS=OFF >/dev/null
  cmake --build "$build" --target diskette mibo_package_data -j "$(nproc)" >/dev/null
fi
build=$(cd "$build" && pwd)

work=$(mktemp -d)
# The programs' log lines go to a log of the run's own, never the user's.
XDG_STATE_HOME=$work/state
export XDG_STATE_HOME
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c/mibo" "$work/c/job"
for file in mibo.com mibomain.ovl miboback.whf miboicon.whf mibooptn.dat; do
  cp "$build/diskette/$file" "$work/c/mibo/"
done
def=$work/c/mibo/mibo.def
"$root/tests/menu/make-twenty-items.sh" "$build/package" "$def"
# Item 1 starts c:\job\stamp: its working directory and program fields.
field() {  # offset text: the text and zeros up to the field's 41 bytes
  { printf '%s' "$2"; head -c $((41 - ${#2})) /dev/zero; } | dd of="$def" bs=1 seek="$1" conv=notrunc status=none
}
field $((7 + 16)) 'c:\job'
field $((7 + 57)) 'stamp'
cat >"$work/c/job/stamp" <<'STAMP'
#!/bin/sh
date +%s%N >"$BENCH_END"
STAMP
chmod +x "$work/c/job/stamp"
printf 'key Enter\nkey Esc\nkey y\n' >"$work/script.txt"

cd "$work/c/mibo"
i=0
while [ "$i" -lt "$runs" ]; do
  rm -f "$work/end"
  status=0
  BENCH_END=$work/end MIBO_HOST=script MIBO_SCRIPT="$work/script.txt" MIBO_DRIVES="C=$work/c" ./mibo.com \
    >/dev/null || status=$?
  done_at=$(date +%s%N)
  [ "$status" -eq 0 ] && [ -s "$work/end" ] || { echo "the loader ended with $status, or nothing was started" >&2; exit 1; }
  echo $(((done_at - $(cat "$work/end")) / 1000))
  i=$((i + 1))
done | sort -n | awk -v runs="$runs" '
  { t[NR] = $1 }
  END {
    median = t[int((NR + 1) / 2)] / 1000
    printf "launched program end to the menu'"'"'s first screen again (20 items, then quit), %d runs: median %.1f ms, best %.1f ms (target < 100 ms)\n", NR, median, t[1] / 1000
  }'
