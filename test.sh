#!/bin/sh
# Builds everything and runs every test: the plain build (build/, the programs
# and the diskette, Release with warnings as errors, as users build it) and
# a sanitizer build (build-san/) in which CTest runs, then once more each test
# program whole in a shuffled order.
set -e
case "${1:-}" in
  -h|--help)
    echo "usage: ./test.sh   builds build/ (Release) and build-san/ (sanitizers), runs every test"
    exit 0 ;;
  "") ;;
  *) echo "test.sh: unknown option '$1' (try --help)" >&2; exit 64 ;;
esac
cd "$(dirname "$0")"
tools/ensure-packages.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMIBO_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DMIBO_SANITIZE=ON -DMIBO_WERROR=ON -DMIBO_BENCH=OFF >/dev/null
cmake --build build-san -j "$jobs"
cd build-san
# The cases that failed are run once more, one at a time, after the whole
# run, before the suite fails: on a fully loaded machine some cases (the
# window tests, and now and then a program that cannot be started) fail for
# the load alone. The first attempt's output stays above in the log.
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
ctest --output-on-failure -j "$jobs" --timeout 600 || {
  echo "test.sh: running the failed cases once more, one at a time"
  ctest --output-on-failure --rerun-failed --timeout 600
}
unset ASAN_OPTIONS UBSAN_OPTIONS
cd ..
# Once more, each test program whole with its cases in a shuffled order.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 tools/run-shuffled.sh build-san
# The fuzz targets (fuzz/), each for 20 s and side by side, where clang is.
if command -v clang++ >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DMIBO_FUZZ=ON -DMIBO_TESTS=OFF -DMIBO_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs"
  (cd build-fuzz && ctest --output-on-failure -j "$jobs")
fi
