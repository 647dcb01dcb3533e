#!/usr/bin/env bash
# Builds a Release tree in build/bench and runs every benchmark program: first the
# per-part ones (bench/*_bench.cpp, without arguments), then job_bench, the whole
# job through the headless driver, which prints the table of the run's targets.
#
#   scripts/bench.sh [job_bench options]
#
# job_bench options: --no-reference (skip the literal nested loop), --sizes
# 1000,10000,..., --shapes plan,hatch-45deg,..., --keep; see job_bench --help.
# With the reference the run takes about ten minutes: the literal loop needs a
# minute or two per shape at 1e5 segments.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/setup.sh

rq62_install_packages cmake ninja-build g++
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null

benches=()
for src in bench/*_bench.cpp; do
  name=$(basename "$src" .cpp)
  [ "$name" = job_bench ] || benches+=("$name")
done
cmake --build build/bench --target rq62-headless job_bench "${benches[@]}" -j "$(nproc)"

for name in "${benches[@]}"; do
  echo "=== $name"
  "build/bench/bench/$name"
done
echo "=== job_bench"
build/bench/bench/job_bench --headless build/bench/app/rq62-headless "$@"
