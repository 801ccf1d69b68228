#!/usr/bin/env bash
# The whole-process benchmarks beside their floors, in the Release build, as the medians of
# five repetitions:   bash bench/process.sh [FILTER]
# VAXEL_RELEASE_BUILD names the build directory (build-release unless given).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VAXEL_RELEASE_BUILD:-$root/build-release}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVAXEL_TESTS=OFF -DVAXEL_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target process_bench >/dev/null
"$build/bin/process_bench" --benchmark_filter="${1:-.}" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_display_aggregates_only=true |
  grep -E '^Benchmark|_median'
