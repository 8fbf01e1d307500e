#!/bin/sh
# Runs every GoogleTest program of a build that has more than one case whole,
# its cases in a shuffled order, the programs side by side: CTest gives each
# case a process of its own, so only this shows a case that passes only after
# another one. Usage: run-shuffled.sh BUILD_DIR [SEED [JOBS]] (a random seed
# by default; it is printed, to run a failing order again).
set -e
build=$1
seed=${2:-$(od -An -N2 -tu2 /dev/urandom | tr -d ' ')}
seed=$((seed % 99999 + 1))
jobs=${3:-$(nproc 2>/dev/null || echo 2)}
cd "$build"
# As under CTest, no case writes the user's log of standard error: its
# folder lies below a plain file of the build's, so it cannot be made.
XDG_STATE_HOME=$(pwd)/no-log/state
export XDG_STATE_HOME
echo "shuffled run, seed $seed"
for program in bin/*; do
  [ -x "$program" ] && grep -q -a gtest_shuffle "$program" || continue
  # A program of one case has no order to shuffle.
  [ "$("./$program" --gtest_list_tests 2>/dev/null | grep -c '^  ')" -gt 1 ] && echo "$program"
done | xargs -P "$jobs" -I PROGRAM sh -c '
  "./$1" --gtest_shuffle --gtest_random_seed="$2" --gtest_brief=1 >"$1.shuffled.log" 2>&1 && exit 0
  echo "FAILED: $1 --gtest_shuffle --gtest_random_seed=$2 (see $3/$1.shuffled.log)" >&2
  exit 1' sh PROGRAM "$seed" "$build" || exit 1
