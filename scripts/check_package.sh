#!/usr/bin/env bash
# Checks the download: makes both zips with scripts/package.sh, unpacks each and checks
# its files, their encodings and line ends, and runs the 64-bit program from its zip
# under Wine, pressing Enter in its dialog: as rq62.bat starts it on the bundled sample,
# and as rq62_curves.bat starts it (its program line's arguments) on a drawing with
# circles, arcs and an ellipse. Each answer must be byte for byte what the headless
# driver writes for the same files (with --curves for the second).
# Expects Wine ready (rq62_start_wine) and the native headless driver built
# (build/linux-release/app/rq62-headless). Exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
source scripts/lib/dialog.sh || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "package check failed: $*" >&2
  failures=$((failures + 1))
}

version=$(sed -nE 's/^project\(rq62 VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
scripts/package.sh "$work/zips" >"$work/package.log" 2>&1 || { cat "$work/package.log"; fail "package.sh"; exit 1; }

# Text for cmd.exe and the host's users: CP932 (no byte-order mark), CR LF after every line.
check_text() {
  local f=$1
  iconv -f CP932 -t UTF-8 "$f" >/dev/null 2>&1 || fail "$f is not CP932"
  [ "$(head -c 3 "$f" | od -An -tx1 | tr -d ' ')" != "efbbbf" ] || fail "$f has a byte-order mark"
  [ "$(tail -c 2 "$f" | od -An -tx1 | tr -d ' ')" = "0d0a" ] || fail "$f does not end with CR LF"
  if LC_ALL=C grep -q $'[^\r]$\|^$' "$f"; then fail "$f has a line without CR LF"; fi
}

check_text dist/readme.txt
# The host lists a launcher only with #jww; #cd puts JWC_TEMP.TXT beside the program;
# #zz and #bz ask for the attribute and paper-size lines the program reacts to. The host
# reads a directive only when its # stands before byte 10, and stops at #e. Both
# launchers ask the host for the same: the same directives in the same order.
directive_names() { sed -E 's/^@?REM #([a-z0-9]+).*/\1/' <<<"$1" | tr '\n' ' '; }
check_launcher() {
  local name=$1 program_line=$2 bat directives commands
  check_text "dist/$name"
  bat=$(iconv -f CP932 -t UTF-8 "dist/$name" | tr -d '\r')
  head -n 1 <<<"$bat" | grep -qE '^@?REM ' || fail "$name: the first line is no REM line for the host's list"
  directives=$(sed -n '1,/^REM #e$/p' <<<"$bat" | grep -E '^@?REM #')
  for d in jww cd zz bz e; do
    grep -qE "^@?REM #$d( |$)" <<<"$directives" || fail "$name: no REM #$d before REM #e"
  done
  while IFS= read -r line; do
    prefix=${line%%#*}
    [ "${#prefix}" -lt 9 ] || fail "$name: the # of '$line' stands too far right"
  done <<<"$directives"
  [ "$(directive_names "$directives")" = "$(directive_names "$rq62_directives")" ] ||
    fail "$name asks the host for other directives than rq62.bat"
  commands=$(grep -vE '^@?REM ' <<<"$bat")
  LC_ALL=C grep -q $'[\x80-\xff]' <<<"$commands" && fail "$name: Japanese outside REM lines"
  [ "$(tail -n 1 <<<"$bat")" = "$program_line" ] || fail "$name does not end with $program_line"
}
rq62_directives=$(iconv -f CP932 -t UTF-8 dist/rq62.bat | tr -d '\r' | sed -n '1,/^REM #e$/p' | grep -E '^@?REM #')
check_launcher rq62.bat '"%~dp0rq62.exe"'
check_launcher rq62_curves.bat '"%~dp0rq62.exe" /curves'
# What the second launcher passes to the program, taken from its own program line.
read -r -a curves_args <<<"$(iconv -f CP932 -t UTF-8 dist/rq62_curves.bat | tr -d '\r' | tail -n 1 |
  sed 's/^"%~dp0rq62\.exe"//')"
readme=$(iconv -f CP932 -t UTF-8 dist/readme.txt)
grep -q "バージョン $version" <<<"$readme" || fail "readme.txt does not name version $version"

for arch in win64 win32; do
  zip="$work/zips/rq62-$version-$arch.zip"
  [ -f "$zip" ] || { fail "no $zip"; continue; }
  listed=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
  [ "$listed" = "rq62/ rq62/readme.txt rq62/rq62.bat rq62/rq62.exe rq62/rq62_curves.bat " ] ||
    fail "$arch zip holds: $listed"
  mkdir -p "$work/$arch"
  unzip -q "$zip" -d "$work/$arch" || fail "$arch zip does not unpack"
  for f in rq62.bat rq62_curves.bat readme.txt; do
    cmp -s "dist/$f" "$work/$arch/rq62/$f" || fail "$arch zip: $f differs from dist/$f"
  done
  case $arch in
    win64) format=pei-x86-64 ;;
    win32) format=pei-i386 ;;
  esac
  header=$(LC_ALL=C x86_64-w64-mingw32-objdump -f "$work/$arch/rq62/rq62.exe" 2>&1)
  grep -q "file format $format" <<<"$header" || fail "$arch zip: rq62.exe is not $format"
done

# The 64-bit program from its zip, as a user runs it: OK on the bundled sample.
expected="$work/expected"
mkdir -p "$expected"
cp dist/sample/JWC_TEMP.TXT "$expected/"
build/linux-release/app/rq62-headless "$expected" 2>/dev/null || fail "the headless driver failed"
cp dist/sample/JWC_TEMP.TXT "$work/win64/rq62/"
if rq62_dialog_run "$work/win64/rq62" Return; then
  cmp -s "$expected/JWC_TEMP.TXT" "$work/win64/rq62/JWC_TEMP.TXT" ||
    fail "the answer of rq62.exe from the zip differs from the headless driver's"
  cmp -s "$expected/rq62.dat" "$work/win64/rq62/rq62.dat" || fail "rq62.exe from the zip saved other settings"
else
  fail "rq62.exe from the zip did not answer"
fi

# The same program from the zip as rq62_curves.bat starts it, on a drawing with circles,
# arcs and an ellipse (and its settings file: point markers).
curve_fixture=tests/data/app/curves-markers/in
expected="$work/expected-curves"
mkdir -p "$expected"
cp "$curve_fixture"/* "$expected/"
build/linux-release/app/rq62-headless --curves "$expected" 2>/dev/null || fail "the headless driver failed with --curves"
rm -f "$work/win64/rq62/rq62.dat"
cp "$curve_fixture"/* "$work/win64/rq62/"
if rq62_dialog_run "$work/win64/rq62" Return "" 600x340 "${curves_args[@]}"; then
  cmp -s "$expected/JWC_TEMP.TXT" "$work/win64/rq62/JWC_TEMP.TXT" ||
    fail "the answer of rq62.exe ${curves_args[*]} from the zip differs from rq62-headless --curves"
  cmp -s "$expected/rq62.dat" "$work/win64/rq62/rq62.dat" || fail "rq62.exe ${curves_args[*]} from the zip saved other settings"
else
  fail "rq62.exe ${curves_args[*]} from the zip did not answer"
fi

if [ "$failures" -eq 0 ]; then
  echo "package check: both zips and the program from the 64-bit zip (both launchers' command lines) are as they should be"
fi
exit $((failures > 0))
