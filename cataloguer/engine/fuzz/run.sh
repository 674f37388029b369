#!/usr/bin/env bash
# Builds the archive- and image-reader fuzz targets with clang and runs each for a fixed time.
#   cataloguer/engine/fuzz/run.sh [SECONDS] [BUILD_DIR]
# A crash stops the script with the failing input left in BUILD_DIR/fuzz-work/TARGET/.
set -euo pipefail
seconds=${1:-20}
build=${2:-build-fuzz}
mkdir -p "$build" && build="$(cd "$build" && pwd)"
root="$(cd "$(dirname "$0")/../../.." && pwd)"
targets=(zip lzh lzs arc pak zoo dwc lbr zip_comment gif_resolution fat_image iso_image)

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DFUZZ=ON -DBUILD_TESTS=OFF \
    -DBUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"
for target in "${targets[@]}"; do
    work="$build/fuzz-work/$target"
    mkdir -p "$work/corpus"
    echo "fuzz_$target: ${seconds}s"
    seeds="$root/cataloguer/engine/fuzz/corpus/$target"
    [ -d "$seeds" ] || seeds="$root/platform/drives/fuzz/corpus/$target"
    (cd "$work" && "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=4096 \
        -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 corpus "$seeds" >log.txt 2>&1) || {
        tail -40 "$work/log.txt"
        exit 1
    }
done
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a crash"
