#!/usr/bin/env bash
# Makes docs/dialog.png: the dialog as a user sees it, frame included, on the bundled
# sample drawing with marker settings. Builds the 64-bit Windows program first, then runs
# it in a Wine virtual desktop (Wine draws no frames on a bare X server) on a private X
# server, captures the desktop once its picture has settled, and closes the dialog with
# Escape so that it writes nothing back.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/lib/setup.sh
# A signal ends the script through its exit trap, which cleans up.
trap 'exit 130' INT
trap 'exit 143' TERM HUP

desktop_size=520x270  # the dialog (473x206 client area plus frame) at 16,16 with a margin
out=docs/dialog.png

rq62_install_prerequisites
rq62_install_packages imagemagick xdotool
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target rq62

rq62_start_wine
work=$(mktemp -d)
launcher=
alive() { local p; for p in "$@"; do kill -0 "$p" 2>/dev/null && return 0; done; return 1; }
# Ends the given processes: asks first, and after 5 s no longer.
end_processes() {
  [ "$#" -gt 0 ] || return 0
  kill "$@" 2>/dev/null || true
  local deadline=$((SECONDS + 5))
  while alive "$@" && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.2; done
  kill -9 "$@" 2>/dev/null || true
}
# Ends whatever of ours still runs (by process id), then the Wine server and X server.
cleanup() {
  trap '' INT TERM HUP  # a second signal must not cut the cleanup short
  local pids=() w p
  # Every window on this private X server is ours.
  for w in $(xdotool search --classname '\.exe$' 2>/dev/null); do
    p=$(xdotool getwindowpid "$w" 2>/dev/null) && pids+=("$p")
  done
  [ -z "$launcher" ] || pids+=("$launcher")
  end_processes "${pids[@]}"
  rm -rf "$work"
  rq62_stop_wine
  end_processes "$RQ62_XVFB_PID"
}
trap cleanup EXIT

# Runs "$@" until it succeeds, for at most $1 seconds.
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

cp build/win64/app/rq62.exe scripts/demo/JWC_TEMP.TXT "$work/"
# left, top, point type (1: marker), marker kind, marker scale, colour
printf '%s\r\n' 16 16 1 3 2.5 0 >"$work/rq62.dat"

(cd "$work" && exec wine explorer "/desktop=rq62shot,$desktop_size" rq62.exe) >/dev/null 2>&1 &
launcher=$!

dialog_shown() { dialog=$(xdotool search --onlyvisible --classname '^rq62\.exe$' 2>/dev/null | head -n 1) && [ -n "$dialog" ]; }
poll 30 dialog_shown || { echo "the dialog did not appear within 30 s" >&2; exit 1; }
desk=$(xdotool search --name '^rq62shot - Wine desktop$' | head -n 1)

# Keys go to the dialog (as they would for a user who just started it); the pointer
# stays out of its way.
w=${desktop_size%x*} h=${desktop_size#*x}
xdotool mousemove --window "$desk" $((w - 2)) $((h - 2)) windowfocus --sync "$dialog"

# The picture is done when two captures in a row are the same.
settled() {
  import -window "$desk" "ppm:$work/now.ppm"
  if [ -f "$work/before.ppm" ] && cmp -s "$work/before.ppm" "$work/now.ppm"; then return 0; fi
  mv "$work/now.ppm" "$work/before.ppm"
  sleep 0.3
  return 1
}
poll 15 settled || { echo "the dialog kept changing for 15 s" >&2; exit 1; }
mkdir -p docs
# No time stamps in the file, so that an unchanged picture gives the same bytes.
convert "$work/now.ppm" -strip -define png:exclude-chunks=date,time "$out"

xdotool key Escape
launcher_done() { ! kill -0 "$launcher" 2>/dev/null; }
poll 10 launcher_done || echo "the dialog did not close on Escape; ending it" >&2
echo "$root/$out"
