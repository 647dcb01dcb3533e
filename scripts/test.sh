#!/usr/bin/env bash
# Builds every preset (warnings as errors) and runs every test suite: native (sanitized
# Debug, Release), the 32-bit Linux build under qemu-i386, the 64-bit Windows build under
# Wine on a private X server (the dialog's tests one at a time), the checks of the 32-bit
# Windows build that need no Windows to run, the zips a user downloads, the exchange
# library installed as a package with a command built against it, and a short fuzzing
# run. Installs what is missing on Debian 12 first. Exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
source scripts/lib/setup.sh || exit 1

rq62_install_prerequisites || exit 1
trap rq62_stop_wine EXIT
rq62_start_wine || exit 1

status=0
for preset in linux-debug linux-release linux-i686 win64 win32; do
  echo "=== configure and build: $preset"
  if ! cmake --preset "$preset" -DRQ62_WERROR=ON >/dev/null || ! cmake --build --preset "$preset" -j "$(nproc)"; then
    echo "build failed: $preset"
    status=1
  fi
done

passed=0
failed=0
for preset in linux-debug linux-release linux-i686 win64 win32; do
  echo "=== tests: $preset"
  log=$(mktemp)
  started=$SECONDS
  ctest --preset "$preset" -j 2 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  echo "tests of $preset took $((SECONDS - started)) s"
  # "N% tests passed, F tests failed out of T"
  summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$summary" ]; then
    status=1
  else
    f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$summary")
    t=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$summary")
    passed=$((passed + t - f))
    failed=$((failed + f))
  fi
  rm -f "$log"
done

# A check outside CTest counts as one test.
check() {
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    status=1
  fi
}
echo "=== the download: both zips, and the program from the 64-bit zip under Wine"
check scripts/check_package.sh
echo "=== the exchange library installed as a package, and a command built against it"
check scripts/check_install.sh
echo "=== a short fuzzing run (about a minute in all)"
check scripts/fuzz.sh 60

[ "$status" -eq 0 ] || echo "FAILED: see above"
# One closing line over the five suites, the download and install checks and the fuzzing run.
echo "total: $passed passed, $failed failed"
exit "$status"
