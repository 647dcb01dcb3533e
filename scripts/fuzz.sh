#!/usr/bin/env bash
# Fuzzes the core with libFuzzer: builds the "fuzz" preset (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, build/fuzz), prepares each target's corpus and runs the
# targets one after another, each for its share of the given seconds.
#
#   scripts/fuzz.sh [SECONDS]    (default 60 in all)
#
# Prints per target the executions run and "clean", or the file that holds the input
# that broke a property (build/fuzz/findings/). Exits non-zero on any finding or failure.
# A finding replays with build/fuzz/fuzz/<target>_replay FILE; keep it as a regression
# case in tests/data/fuzz/<target>/, which tests/fuzz_regressions_test.cpp runs.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/setup.sh

total=${1:-60}
if ! [[ "$total" =~ ^[0-9]+$ ]] || [ "$total" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
targets=(reader settings numbers tokenizer crossings headless)
share=$((total / ${#targets[@]}))
[ "$share" -ge 1 ] || share=1

rq62_install_packages cmake ninja-build clang || exit 1

echo "=== configure and build: fuzz"
if ! cmake --preset fuzz >/dev/null || ! cmake --build --preset fuzz -j "$(nproc)"; then
  echo "build failed: fuzz"
  exit 1
fi

out=build/fuzz
rm -rf "$out/seeds" "$out/logs"  # findings stay until they are dealt with
mkdir -p "$out/seeds" "$out/findings" "$out/logs"

# Seeds made from the test fixtures: each input begins with the byte that the target's
# check reads first (fuzz/<target>_check.h); the rest is the fixture.
seed() {  # seed TARGET NAME FIRST-BYTE-OCTAL FILE [FILTER]
  local dir="$out/seeds/$1"
  mkdir -p "$dir"
  { printf "\\$3"; if [ -n "${5:-}" ]; then "$5" <"$4"; else cat "$4"; fi; } >"$dir/$2"
}
tokens_per_line() { tr ' \r' '\n\n'; }
lines_as_0xff() { tr '\r\n' '\377\377'; }
n=0
for f in tests/data/reader/*.txt tests/data/entall/*.txt tests/data/app/*/*/JWC_TEMP.TXT dist/sample/JWC_TEMP.TXT; do
  [ -f "$f" ] || continue
  n=$((n + 1))
  seed reader "fixture-$n" 000 "$f"
  seed headless "points-$n" 000 "$f"
  seed headless "markers-$n" 004 "$f"
  seed tokenizer "fixture-$n" 001 "$f" lines_as_0xff
  seed numbers "fixture-$n" 000 "$f" tokens_per_line
done
for f in tests/data/app/*/*/rq62.dat; do
  [ -f "$f" ] || continue
  n=$((n + 1))
  seed settings "fixture-$n" 000 "$f"
done

# The checks write small files thousands of times a second: a memory file system keeps
# that from dominating (the checks take their folder from the system's temporary folder).
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

status=0
summary=()
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t"  # grows from run to run; new inputs go here
  mkdir -p "$corpus" "$out/seeds/$t"
  args=(-max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$out/findings/$t-")
  case "$t" in reader | headless) args+=(-dict=fuzz/reader.dict) ;; esac
  log="$out/logs/$t.log"
  echo "=== fuzzing $t for $share s"
  UBSAN_OPTIONS=print_stacktrace=1 "$out/fuzz/${t}_fuzz" "${args[@]}" \
    "$corpus" fuzz/corpus/"$t" tests/data/fuzz/"$t" "$out/seeds/$t" >"$log" 2>&1
  rc=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  [ -n "$execs" ] || execs=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')
  finding=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | head -n 1)
  if [ "$rc" -eq 0 ] && [ -z "$finding" ]; then
    line="$t: ${execs:-0} executions, clean"
  else
    status=1
    line="$t: ${execs:-0} executions, FINDING ${finding:-(exit $rc, no input written)}; log $log"
    grep -E 'property violated|ERROR: |runtime error|SUMMARY' "$log" | head -n 5
  fi
  echo "$line"
  summary+=("$line")
done

echo "=== fuzz summary ($total s)"
printf '%s\n' "${summary[@]}"
exit "$status"
