#!/usr/bin/env bash
# Checks the exchange library as a package, as another external-transform command
# would use it: installs the linux-release tree into a scratch prefix, builds examples/
# on its own against that prefix (find_package(rq62), rq62::exchange), runs the example
# on its drawing and compares its answer byte for byte.
# Expects build/linux-release built. Exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "install check failed: $*" >&2
  exit 1
}

cmake --install build/linux-release --prefix "$work/prefix" >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install"; }
# Only the package: headers under include/rq62, the three libraries, the CMake files.
find "$work/prefix" -type f | sed "s|^$work/prefix/||" | sort
# A project of its own, outside this tree's presets, as a user's command is.
cmake -S examples -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configuring examples/ against the package"; }
cmake --build "$work/build" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "building examples/"; }
cmake -DEXE="$work/build/mark_circles" -DINPUT=examples/data/JWC_TEMP.TXT \
  -DEXPECTED=examples/data/mark_circles.answer.txt -DWORKDIR="$work/run" \
  -P examples/RunExample.cmake || fail "the example's answer"
echo "install check passed"
