#!/bin/sh
# Builds the system and starts the demonstration in a window.
set -e
cd "$(dirname "$0")"
tools/ensure-packages.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
exec build/bin/pcdemo "$@"
