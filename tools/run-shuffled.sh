#!/bin/sh
# Runs every GoogleTest program of a build whole, its cases in a shuffled
# order: CTest gives each case a process of its own, so only this shows a case
# that passes only after another one. Usage: run-shuffled.sh BUILD_DIR [SEED]
# (a random seed by default; it is printed, to run a failing order again).
set -e
build=$1
seed=${2:-$(od -An -N2 -tu2 /dev/urandom | tr -d ' ')}
seed=$((seed % 99999 + 1))
cd "$build"
echo "shuffled run, seed $seed"
status=0
for program in bin/*; do
  [ -x "$program" ] && grep -q -a gtest_shuffle "$program" || continue
  if ! "./$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 >"$program.shuffled.log" 2>&1; then
    echo "FAILED: $program --gtest_shuffle --gtest_random_seed=$seed (see $build/$program.shuffled.log)" >&2
    status=1
  fi
done
exit $status
