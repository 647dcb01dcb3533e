#!/usr/bin/env bash
# Runs the program's job on the bundled sample drawing: builds the headless driver,
# copies the sample's JWC_TEMP.TXT into a scratch folder, runs the driver there as a
# user pressing OK with the default choices, and shows what the host would read back.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/setup.sh

rq62_install_packages "${RQ62_NATIVE_PACKAGES[@]}"
cmake --preset linux-release >/dev/null
cmake --build --preset linux-release --target rq62-headless

work=$(mktemp -d)
cp scripts/demo/JWC_TEMP.TXT "$work/"
echo "=== the host's selection: $(grep -c '^ ' "$work/JWC_TEMP.TXT") segments (scripts/demo/JWC_TEMP.TXT)"
echo "=== status texts of the run"
build/linux-release/app/rq62-headless "$work"
echo "=== JWC_TEMP.TXT as the host reads it back (CP932 shown as UTF-8)"
iconv -f CP932 -t UTF-8 "$work/JWC_TEMP.TXT"
echo "=== $(grep -c '^pt ' "$work/JWC_TEMP.TXT") points; settings saved in $work/rq62.dat:"
cat "$work/rq62.dat"
