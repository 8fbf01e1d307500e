#!/bin/sh
# Builds everything and runs every check, each failure failing the run (a
# case that fails is never run again to pass): the formatting of the sources; the plain build (build/,
# Release with warnings as errors, the programs, the diskette and the
# benchmarks as users build them, no tests); the sanitizer build (build-san/,
# gcc) in which CTest runs every case, the end-to-end ones on its programs,
# and then once more each test program of several cases whole in a shuffled
# order; and where clang is, the clang build (build-fuzz/, warnings as
# errors) whose fuzz targets run beside the cases.
set -e
case "${1:-}" in
  -h|--help)
    echo "usage: ./test.sh   builds build/ (Release), build-san/ (sanitizers) and build-fuzz/ (clang), runs every check"
    exit 0 ;;
  "") ;;
  *) echo "test.sh: unknown option '$1' (try --help)" >&2; exit 64 ;;
esac
cd "$(dirname "$0")"
tools/ensure-packages.sh
jobs=$(nproc 2>/dev/null || echo 2)
command -v clang++ >/dev/null 2>&1 && clang=yes || clang=no

# Every C++ source as .clang-format has it (tables marked clang-format off
# stay as written).
find . \( -name 'build*' -o -name .git \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print |
  xargs clang-format --dry-run --Werror

# The three builds configured side by side. The sanitizer build, which the
# cases need, is built first with every core; the other two are built beside
# it and beside the cases, at a lower priority.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMIBO_WERROR=ON -DMIBO_TESTS=OFF >/dev/null &
release=$!
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DMIBO_SANITIZE=ON -DMIBO_WERROR=ON -DMIBO_BENCH=OFF >/dev/null &
san=$!
if [ $clang = yes ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DMIBO_FUZZ=ON -DMIBO_WERROR=ON -DMIBO_TESTS=OFF -DMIBO_BENCH=OFF \
    >/dev/null &
  fuzz=$!
  wait $fuzz
fi
wait $release
wait $san
rm -f build-fuzz/fuzz.log
nice cmake --build build -j "$jobs" >build/build.log 2>&1 &
release=$!
if [ $clang = yes ]; then
  # Then the fuzz targets (fuzz/) for MIBO_FUZZ_SECONDS each, beside the
  # cases; a finding fails the run and stays in build-fuzz/fuzz-crashes/NAME/,
  # which every later run reads first (docs/testing.md: how it joins the seeds).
  (nice cmake --build build-fuzz -j "$jobs" >build-fuzz/build.log 2>&1 &&
    cd build-fuzz && ctest --output-on-failure -j "$jobs" >fuzz.log 2>&1) &
  fuzz=$!
fi
cmake --build build-san -j "$jobs" || { wait; exit 1; }

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
# Beside the cases too: each test program of several cases once more whole,
# its cases in a shuffled order.
tools/run-shuffled.sh build-san "" "$jobs" >build-san/shuffled.log 2>&1 &
shuffled=$!
status=0
(cd build-san && ctest --output-on-failure -j "$jobs" --timeout 600) || status=1
wait $shuffled || status=1
cat build-san/shuffled.log
unset ASAN_OPTIONS UBSAN_OPTIONS
if wait $release; then
  echo "test.sh: the Release build is built"
else
  cat build/build.log
  echo "test.sh: the Release build failed" >&2
  status=1
fi
if [ $clang = yes ]; then
  if wait $fuzz; then
    tail -n 3 build-fuzz/fuzz.log
  elif [ ! -f build-fuzz/fuzz.log ]; then
    cat build-fuzz/build.log
    echo "test.sh: the clang build failed" >&2
    status=1
  else
    cat build-fuzz/fuzz.log
    echo "test.sh: a fuzz target failed; its input is in build-fuzz/fuzz-crashes/NAME/" >&2
    echo "  (./bin/fuzz_NAME FILE in build-fuzz repeats it; with the fix it joins fuzz/corpus/NAME/)" >&2
    status=1
  fi
else
  echo "test.sh: no clang: the clang build and the fuzz targets were not run" >&2
fi
exit $status
