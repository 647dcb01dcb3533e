#!/usr/bin/env bash
# Builds every preset and runs every test suite: native (sanitized Debug, Release) and
# the 64-bit Windows build under Wine on a private X server. Installs what is missing
# on Debian 12 first. Exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/lib/setup.sh

rq62_install_prerequisites || exit 1
rq62_start_wine || exit 1

status=0
for preset in linux-debug linux-release win64 win32; do
  echo "=== configure and build: $preset"
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset" -j "$(nproc)"; then
    echo "build failed: $preset"
    status=1
  fi
done

for preset in linux-debug linux-release win64; do
  echo "=== tests: $preset"
  ctest --preset "$preset" -j 2 || status=1
done

[ "$status" -eq 0 ] && echo "all builds and test suites passed" || echo "FAILED: see above"
exit "$status"
