# Shared by the scripts: runs rq62.exe under Wine in a virtual desktop (Wine draws the
# window frame only there) on the current X display, optionally takes a picture of the
# dialog, and then presses one key in it as a user would. Needs rq62_prepare_wine and
# xdotool (and ImageMagick's import and convert for a picture).

# Runs "$@" until it succeeds, for at most $1 seconds.
rq62_poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# rq62_dialog_run DIR KEY [PICTURE [SIZE [ARG...]]]
# Starts DIR/rq62.exe with the ARGs (none: the default command; /curves: the curve mode)
# in a virtual desktop of SIZE (default 600x340: room for the dialog at its first place,
# 50, 50), waits for its dialog, saves PICTURE (PNG) once the dialog
# has settled, presses KEY (an xdotool key name: Return, Escape, ...) and waits for the
# program to end. Fails, and ends what it started, when any step misses its deadline.
rq62_dialog_run() {
  local dir=$1 key=$2 picture=${3:-} size=${4:-600x340} name="rq62-$$-$RANDOM"
  local launcher dialog desk status=0 args=()
  [ $# -le 4 ] || args=("${@:5}")
  (cd "$dir" && exec wine explorer "/desktop=$name,$size" rq62.exe "${args[@]}") >/dev/null 2>&1 &
  launcher=$!
  _rq62_dialog_shown() {
    dialog=$(xdotool search --onlyvisible --classname '^rq62\.exe$' 2>/dev/null | head -n 1)
    [ -n "$dialog" ]
  }
  if ! rq62_poll 30 _rq62_dialog_shown; then
    echo "the dialog did not appear within 30 s" >&2
    status=1
  fi
  if [ "$status" -eq 0 ]; then
    desk=$(xdotool search --name "^$name - " 2>/dev/null | head -n 1)
    # The keys go to the dialog; the pointer stays out of its way.
    xdotool mousemove --window "$desk" $((${size%x*} - 2)) $((${size#*x} - 2)) windowfocus --sync "$dialog" \
      2>/dev/null || true
    if [ -n "$picture" ] && ! _rq62_picture "$desk" "$picture"; then
      echo "the dialog kept changing for 15 s" >&2
      status=1
    fi
  fi
  [ "$status" -eq 0 ] && xdotool key --clearmodifiers "$key"
  _rq62_ended() { ! kill -0 "$launcher" 2>/dev/null; }
  if ! rq62_poll 60 _rq62_ended; then
    [ "$status" -eq 0 ] && echo "the program did not end within 60 s of $key" >&2
    status=1
    kill "$launcher" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    wineserver -p 2>/dev/null || true
  fi
  wait "$launcher" 2>/dev/null || true
  return "$status"
}

# The picture is taken when two captures in a row are the same; no time stamps in the
# file, so that an unchanged dialog gives the same bytes.
_rq62_picture() {
  local desk=$1 picture=$2 scratch
  scratch=$(mktemp -d)
  _rq62_settled() {
    import -window "$desk" "ppm:$scratch/now.ppm" 2>/dev/null || return 1
    if [ -f "$scratch/before.ppm" ] && cmp -s "$scratch/before.ppm" "$scratch/now.ppm"; then return 0; fi
    mv "$scratch/now.ppm" "$scratch/before.ppm"
    sleep 0.3
    return 1
  }
  local ok=0
  if rq62_poll 15 _rq62_settled; then
    mkdir -p "$(dirname "$picture")"
    convert "$scratch/now.ppm" -strip -define png:exclude-chunks=date,time "$picture" || ok=1
  else
    ok=1
  fi
  rm -rf "$scratch"
  return "$ok"
}
