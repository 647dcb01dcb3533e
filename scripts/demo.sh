#!/usr/bin/env bash
# Runs the program as a user of the host would: builds rq62.exe, lays out a fresh
# folder like a user's installation (rq62.exe and rq62.bat) with the bundled sample
# drawing as the host's JWC_TEMP.TXT, and runs the program there under Wine. With a
# display you see the dialog and decide; without one, a private X server shows it, a
# picture of the dialog is saved beside the answer and OK is pressed for you. Ends by
# printing the answer the host would read back.
#   scripts/demo.sh              the real program (Wine)
#   scripts/demo.sh --headless   the same job through the headless driver, no Wine
#   scripts/demo.sh [--headless] --curves
#                                the curve mode (rq62.exe /curves, as rq62_curves.bat
#                                starts it; rq62-headless --curves): the crossings with
#                                the sample's round column and door swings follow
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/setup.sh
source scripts/lib/dialog.sh

headless=0
curves=()
for arg in "$@"; do
  case $arg in
    --headless) headless=1 ;;
    --curves) curves=(--curves) ;;
    *) echo "usage: scripts/demo.sh [--headless] [--curves]" >&2; exit 2 ;;
  esac
done

sample=dist/sample/JWC_TEMP.TXT
work=$(mktemp -d)
selection="$(grep -c '^ ' "$sample") segments"
[ ${#curves[@]} -eq 0 ] || selection+=", $(grep -c '^ci ' "$sample") circles and arcs (curve mode)"
echo "=== the host's selection: $selection ($sample), in $work"
cp "$sample" "$work/"

if [ "$headless" -eq 1 ]; then
  rq62_install_packages "${RQ62_NATIVE_PACKAGES[@]}"
  cmake --preset linux-release >/dev/null
  cmake --build --preset linux-release --target rq62-headless
  echo "=== status texts of the run"
  build/linux-release/app/rq62-headless "${curves[@]}" "$work"
else
  rq62_install_prerequisites
  rq62_install_packages "${RQ62_PICTURE_PACKAGES[@]}"
  cmake --preset win64 >/dev/null
  cmake --build --preset win64 --target rq62
  cp build/win64/app/rq62.exe dist/rq62.bat dist/rq62_curves.bat "$work/"
  program_args=()
  [ ${#curves[@]} -eq 0 ] || program_args=(/curves)
  if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
    trap rq62_stop_wine EXIT
    rq62_prepare_wine
    echo "=== the dialog is open on your display: choose, then OK or Cancel"
    (cd "$work" && wine rq62.exe "${program_args[@]}")
  else
    trap rq62_stop_wine EXIT
    rq62_start_wine
    echo "=== no display: the dialog runs on a private X server and OK is pressed for you"
    rq62_dialog_run "$work" Return "$work/dialog.png" 600x340 "${program_args[@]}"
    echo "=== the dialog as it was shown: $work/dialog.png"
  fi
fi

if [ "$(head -c 2 "$work/JWC_TEMP.TXT")" = "hq" ]; then
  echo "=== cancelled: JWC_TEMP.TXT is as the host wrote it, nothing is drawn"
  exit 0
fi
echo "=== JWC_TEMP.TXT as the host reads it back (shown as UTF-8)"
if [ "$(head -c 3 "$work/JWC_TEMP.TXT")" = $'\xef\xbb\xbf' ]; then cat "$work/JWC_TEMP.TXT"; else iconv -f CP932 -t UTF-8 "$work/JWC_TEMP.TXT"; fi
echo "=== $(grep -c '^pt ' "$work/JWC_TEMP.TXT") points drawn; settings saved in $work/rq62.dat:"
sed '1s/^\xEF\xBB\xBF//' "$work/rq62.dat" | tr -d '\r'
[ ! -f "$work/dialog.png" ] || echo "=== picture of the dialog: $work/dialog.png"
