#!/usr/bin/env bash
# Makes docs/dialog.png: the dialog as a user sees it, frame included, on the bundled
# sample drawing with marker settings. Builds the 64-bit Windows program, runs it in a
# Wine virtual desktop on a private X server, takes the picture once the dialog has
# settled and closes it with Escape, so that it writes nothing back.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/lib/setup.sh
source scripts/lib/dialog.sh

rq62_install_prerequisites
rq62_install_packages "${RQ62_PICTURE_PACKAGES[@]}"
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target rq62

work=$(mktemp -d)
trap 'rm -rf "$work"; rq62_stop_wine' EXIT
rq62_start_wine
cp build/win64/app/rq62.exe dist/sample/JWC_TEMP.TXT "$work/"
# left, top, drawing type (1: marker), marker kind, magnification, colour
printf '%s\r\n' 16 16 1 3 2.5 0 >"$work/rq62.dat"
# The desktop just holds the dialog (473 x 206 inside its frame) at 16, 16.
rq62_dialog_run "$work" Escape "$root/docs/dialog.png" 520x270
echo "$root/docs/dialog.png"
