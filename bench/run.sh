#!/bin/sh
# Builds the benchmarks (-O2, as the programs ship) in build-bench and runs each of them.
# One benchmark that fails to build does not stop the others. bench_waits (the figures
# users wait for: printed listings, first screens, list moves, cataloguing, the lister's
# fixed cost) needs tmux; bench_catalog_read gives the catalog read pass.
cd "$(dirname "$0")/.." || exit 1
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTS=OFF -DBUILD_BENCH=ON \
    >/dev/null || exit 1
status=0
for source in bench/*.cpp; do
    target=$(basename "$source" .cpp)
    echo "== $target"
    if cmake --build build-bench -j2 --target "$target" >build-bench/"$target".log 2>&1; then
        "build-bench/bench/$target" || status=1
    else
        echo "build failed, see build-bench/$target.log"
        status=1
    fi
done
exit $status
