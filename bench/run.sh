#!/bin/sh
# Builds the benchmarks optimised in build-bench and runs each of them.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF -DBUILD_BENCH=ON >/dev/null
targets=$(for f in bench/*.cpp; do basename "$f" .cpp; done)
for t in $targets; do cmake --build build-bench -j2 --target "$t"; done
for t in $targets; do echo "== $t"; "build-bench/bench/$t"; done
