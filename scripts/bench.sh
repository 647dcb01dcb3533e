#!/usr/bin/env bash
# Builds a Release tree in build/bench and runs every benchmark program: first the
# per-part ones (bench/*_bench.cpp, without arguments), then job_bench, the whole
# job through the headless driver beside its two peers (the same job with the literal
# pair loop, and a GEOS program), which prints the table of the run's targets, and its
# curve rows (a curve-heavy plan in curve and default mode beside a CGAL program).
#
#   scripts/bench.sh [job_bench options]
#
# job_bench options: --no-reference (skip the literal job), --no-geos, --sizes
# 1000,10000,..., --shapes plan,hatch-45deg,..., --geos-limit S, --curves-sizes N,...,
# --no-cgal, --cgal-limit S, --curves-limit S, --keep; see
# job_bench --help. The whole run takes about half an hour on two cores: the literal
# job needs two or three minutes per shape at 1e5 segments, and GEOS is stopped after
# 60 s on 45-degree hatching, where it tries most pairs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/setup.sh

# GEOS's C++ headers and library are in libgeos++-dev (with libgeos-dev, its C API);
# CGAL's (header-only, with GMP and MPFR) in libcgal-dev.
rq62_install_packages cmake ninja-build g++ libgeos-dev libgeos++-dev libcgal-dev
# The Release preset's settings in a tree of its own, without the tests.
cmake --preset linux-release -B build/bench -DBUILD_TESTING=OFF >/dev/null

benches=()
for src in bench/*_bench.cpp; do
  name=$(basename "$src" .cpp)
  [ "$name" = job_bench ] || benches+=("$name")
done
# The GEOS and CGAL peers are targets only where CMake found their libraries.
peers=(literal_job)
targets=$(cmake --build build/bench --target help)
if grep -q '^geos_peer:' <<<"$targets"; then peers+=(geos_peer); fi
if grep -q '^cgal_curves_peer:' <<<"$targets"; then peers+=(cgal_curves_peer); fi
cmake --build build/bench --target rq62-headless job_bench "${peers[@]}" "${benches[@]}" -j "$(nproc)"

for name in "${benches[@]}"; do
  echo "=== $name"
  "build/bench/bench/$name"
done
echo "=== job_bench"
build/bench/bench/job_bench --headless build/bench/app/rq62-headless "$@"
