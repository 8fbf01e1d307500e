#!/bin/sh
# Writes a mibo.def of 20 items made from the package's demo menu (its four
# records five times over, with their group's block, each item with an icon
# of its own), for snapshots and benchmarks of a full menu screen.
# Usage: tests/menu/make-twenty-items.sh PACKAGE_DIR OUT_FILE
set -e
demo="$1/demo/mibo.def"
out="$2"
[ -f "$demo" ] || { echo "no $demo (build the target mibo_package_data)" >&2; exit 1; }
record=101
block=808
# Header: marks 1 and 5, 20 items, no group to reopen, no click sound.
printf '\001\005\024\000\000\000\000' >"$out"
for copy in 1 2 3 4 5; do
  dd if="$demo" bs=1 skip=7 count=$((4 * record)) status=none >>"$out"
done
for slot in $(seq 1 20); do
  if [ $((slot % 4)) -eq 0 ]; then
    dd if="$demo" bs=1 skip=$((1219 + block * 4)) count=$block status=none >>"$out"
  else
    head -c $block /dev/zero >>"$out"
  fi
done
# Icon k for item k (a 16-bit number; the high byte stays 0).
for slot in $(seq 1 20); do
  printf "\\$(printf %03o "$slot")" | dd of="$out" bs=1 seek=$((7 + (slot - 1) * record)) conv=notrunc status=none
done
