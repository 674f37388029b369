#!/usr/bin/env bash
# Builds every fuzz target with clang (-DFUZZ=ON) and runs each for a fixed time.
#   scripts/fuzz.sh [SECONDS] [BUILD_DIR] [TARGET...]
# Seeds: the committed ones beside each target (fuzz/corpus/NAME) and those that fuzz_seeds
# makes with the programs themselves (catalogs, listings, settings, qm.ini). A crash stops the
# script with the failing input left in BUILD_DIR/fuzz-work/TARGET/.
set -euo pipefail
seconds=${1:-15}
build=${2:-build-fuzz}
shift $(($# < 2 ? $# : 2))
mkdir -p "$build" && build="$(cd "$build" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DFUZZ=ON -DBUILD_TESTS=OFF \
    -DBUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"${FUZZ_JOBS:-2}" --target fuzz_all
rm -rf "$build/fuzz-seeds"
"$build/fuzz/fuzz_seeds" "$build/fuzz-seeds" "$root"

ran=0
while read -r name corpus; do
    if [ $# -gt 0 ] && [[ " $* " != *" ${name#fuzz_} "* ]]; then continue; fi
    target=${name#fuzz_}
    work="$build/fuzz-work/$target"
    mkdir -p "$work/corpus"
    seeds=()
    [ -n "$corpus" ] && [ -d "$corpus" ] && seeds+=("$corpus")
    [ -d "$build/fuzz-seeds/$target" ] && seeds+=("$build/fuzz-seeds/$target")
    echo "$name: ${seconds}s"
    (cd "$work" && "$build/fuzz/$name" -max_total_time="$seconds" -max_len=8192 \
        -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 corpus "${seeds[@]}" \
        >log.txt 2>&1) || {
        tail -40 "$work/log.txt"
        exit 1
    }
    grep -h 'stat::number_of_executed_units' "$work/log.txt" || true
    ran=$((ran + 1))
done <"$build/fuzz/targets.txt"
echo "fuzz: $ran targets ran ${seconds}s each without a crash"
