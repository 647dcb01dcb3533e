#!/usr/bin/env bash
# Makes what a user downloads: rq62-VERSION-win64.zip and rq62-VERSION-win32.zip, each
# holding one folder rq62/ with rq62.exe, the launchers rq62.bat and rq62_curves.bat
# (the curve mode) and readme.txt.
# Both programs are built from a clean build tree (build/package/).
#   scripts/package.sh [OUTDIR]     (default: build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/lib/setup.sh

rq62_install_packages cmake ninja-build mingw-w64
version=$(sed -nE 's/^project\(rq62 VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; exit 1; }
out=$(realpath -m "${1:-build/package}")
mkdir -p "$out"

for arch in win64 win32; do
  tree="$root/build/package/$arch-build"
  rm -rf "$tree"
  echo "=== building rq62.exe for $arch"
  cmake --preset "$arch" -B "$tree" -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$tree" --target rq62 -j "$(nproc)"

  stage=$(mktemp -d)
  mkdir "$stage/rq62"
  cp "$tree/app/rq62.exe" dist/rq62.bat dist/rq62_curves.bat dist/readme.txt "$stage/rq62/"
  zip="$out/rq62-$version-$arch.zip"
  rm -f "$zip"
  # Fixed times, so that the same program gives the same zip.
  (cd "$stage" && cmake -E tar cf "$zip" --format=zip --mtime="2000-01-01 00:00:00" rq62)
  rm -rf "$stage"
  echo "$zip"
done
