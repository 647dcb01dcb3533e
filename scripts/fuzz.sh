#!/usr/bin/env bash
# Fuzzes the core with libFuzzer: builds the "fuzz" preset (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, build/fuzz), prepares each target's corpus and runs the
# targets one after another, each for its share of the time.
#
#   scripts/fuzz.sh [SECONDS]                        a short run (default 60 s in all)
#   scripts/fuzz.sh --long MINUTES [--corpus DIR]    a long run, corpus kept in DIR
#
# The short run keeps its corpus in build/fuzz/corpus/<target>. The long run keeps one
# per target in DIR/<target> (default $RQ62_FUZZ_CORPUS, else ~/.cache/rq62-fuzz), outside
# the repository, so that it grows from run to run; at the end each corpus is merged
# into its minimal form. A target that breaks a property is started again for the rest
# of its share, so one finding does not end the run.
#
# Prints a table per target: executions, executions per second, coverage (libFuzzer's
# "cov" edges and "ft" features) when the corpus was loaded and at the end, corpus size
# and findings, the files that hold an input that broke a property (build/fuzz/findings/).
# Exits non-zero on any finding or failure. A finding replays with
# build/fuzz/fuzz/<target>_replay FILE; keep it as a regression case in
# tests/data/fuzz/<target>/, which tests/fuzz_regressions_test.cpp runs.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/setup.sh

usage() {
  echo "usage: scripts/fuzz.sh [SECONDS] | --long MINUTES [--corpus DIR]" >&2
  exit 2
}
long=0
total=60
corpus_root=
while [ $# -gt 0 ]; do
  case "$1" in
    --long) [ $# -ge 2 ] || usage; long=1; total=$(( ${2//[^0-9]/} * 60 )); shift 2 ;;
    --corpus) [ $# -ge 2 ] || usage; corpus_root=$2; shift 2 ;;
    [0-9]*) total=$1; shift ;;
    *) usage ;;
  esac
done
[[ "$total" =~ ^[0-9]+$ ]] && [ "$total" -ge 1 ] || usage
targets=(reader roundtrip settings numbers tokenizer crossings headless headless_curves curves)
share=$((total / ${#targets[@]}))
[ "$share" -ge 1 ] || share=1

out=build/fuzz
if [ "$long" -eq 1 ]; then
  corpus_root=${corpus_root:-${RQ62_FUZZ_CORPUS:-${XDG_CACHE_HOME:-$HOME/.cache}/rq62-fuzz}}
else
  corpus_root=${corpus_root:-$out/corpus}
fi

rq62_install_packages cmake ninja-build clang || exit 1

echo "=== configure and build: fuzz"
if ! cmake --preset fuzz >/dev/null || ! cmake --build --preset fuzz -j "$(nproc)"; then
  echo "build failed: fuzz"
  exit 1
fi

rm -rf "$out/seeds" "$out/logs"  # findings stay until they are dealt with
mkdir -p "$out/seeds" "$out/findings" "$out/logs" "$corpus_root"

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
  seed roundtrip "fixture-$n" 000 "$f"
  seed headless "points-$n" 000 "$f"
  seed headless "markers-$n" 004 "$f"
  seed headless_curves "points-$n" 000 "$f"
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

# AddressSanitizer keeps 256 MB of freed blocks by default; the checks allocate and free
# whole documents many times a second, and fresh memory costs page faults each time.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"

# Largest input per target: the readers reach every rule within a few KiB, and a longer
# input only makes every execution slower.
max_len() {
  case "$1" in
    reader | roundtrip) echo 16384 ;;
    headless | headless_curves) echo 4096 ;;
    crossings) echo 321 ;;  # the selector byte and 64 segments of 5 bytes
    curves) echo 113 ;;  # the selector byte and 16 entities of 7 bytes
    *) echo 4096 ;;
  esac
}

# "cov: N ft: M" of a libFuzzer status line.
cov_of() { sed -nE 's/.* cov: ([0-9]+) ft: ([0-9]+).*/\1 \2/p' <<<"$1"; }

status=0
rows=()
findings_all=()
for t in "${targets[@]}"; do
  corpus="$corpus_root/$t"  # new inputs go here
  mkdir -p "$corpus" "$out/seeds/$t"
  args=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -max_len="$(max_len "$t")"
        -artifact_prefix="$out/findings/$t-")
  case "$t" in reader | roundtrip | headless*) args+=(-dict=fuzz/reader.dict) ;; esac
  echo "=== fuzzing $t for $share s (corpus $corpus)"
  start=$SECONDS
  deadline=$((SECONDS + share))
  execs=0 runs=0 cov_start= cov_end= found=()
  while :; do
    left=$((deadline - SECONDS))
    [ "$left" -ge 1 ] || break
    log="$out/logs/$t.$runs.log"
    UBSAN_OPTIONS=print_stacktrace=1 "$out/fuzz/${t}_fuzz" "${args[@]}" -max_total_time="$left" \
      "$corpus" fuzz/corpus/"$t" tests/data/fuzz/"$t" "$out/seeds/$t" >"$log" 2>&1
    rc=$?
    runs=$((runs + 1))
    e=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    [ -n "$e" ] || e=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')
    execs=$((execs + ${e:-0}))
    [ -n "$cov_start" ] || cov_start=$(cov_of "$(grep -m 1 -E 'INITED' "$log")")
    last=$(cov_of "$(grep -E '^#[0-9]+.* cov: ' "$log" | tail -n 1)")
    [ -n "$last" ] && cov_end=$last
    f=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | head -n 1)
    if [ "$rc" -ne 0 ] || [ -n "$f" ]; then
      status=1
      found+=("${f:-exit $rc without an input, log $log}")
      grep -E 'property violated|ERROR: |runtime error|SUMMARY' "$log" | head -n 5
      [ "$long" -eq 1 ] || break
      [ -n "$f" ] || break  # nothing to step past: do not spin
    else
      break
    fi
  done
  secs=$((SECONDS - start))
  [ "$secs" -ge 1 ] || secs=1
  if [ "$long" -eq 1 ]; then
    # Minimise: keep the smallest set of inputs that gives the same coverage.
    echo "=== merging the corpus of $t"
    merged="$corpus.merged"
    rm -rf "$merged" && mkdir -p "$merged"
    if "$out/fuzz/${t}_fuzz" -merge=1 -max_len="$(max_len "$t")" -timeout=10 -rss_limit_mb=2048 \
        "$merged" "$corpus" >"$out/logs/$t.merge.log" 2>&1; then
      rm -rf "$corpus" && mv "$merged" "$corpus"
    else
      echo "merge failed (log $out/logs/$t.merge.log); corpus kept as it was"
      rm -rf "$merged"
    fi
  fi
  size=$(find "$corpus" -type f | wc -l)
  read -r c0 f0 <<<"${cov_start:-- -}"
  read -r c1 f1 <<<"${cov_end:-- -}"
  rows+=("$(printf '%-15s %6d %11d %8d %8s %8s %8s %8s %7d %8d' "$t" "$secs" "$execs" $((execs / secs)) \
    "$c0" "$f0" "$c1" "$f1" "$size" "${#found[@]}")")
  for f in "${found[@]}"; do findings_all+=("$t: $f"); done
done

echo "=== fuzz summary ($total s in all; corpus $corpus_root)"
printf '%-15s %6s %11s %8s %8s %8s %8s %8s %7s %8s\n' target s executions exec/s "cov@0" "ft@0" cov ft corpus findings
printf '%s\n' "${rows[@]}"
if [ "${#findings_all[@]}" -gt 0 ]; then
  echo "findings:"
  printf '  %s\n' "${findings_all[@]}"
else
  echo "findings: none"
fi
exit "$status"
