# Shared by the scripts: install the toolchain on Debian 12 and run Wine headless.
# A script that starts Wine or the X server ends them itself (trap rq62_stop_wine EXIT):
# a function here must not take over the caller's traps.

rq62_sudo() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

RQ62_NATIVE_PACKAGES=(cmake ninja-build g++ googletest libgtest-dev)
# The 32-bit Linux build (linux-i686): the -m32 toolchain, and qemu-i386 to run it.
RQ62_I686_PACKAGES=(g++-multilib qemu-user)
RQ62_ALL_PACKAGES=("${RQ62_NATIVE_PACKAGES[@]}" "${RQ62_I686_PACKAGES[@]}" mingw-w64 wine wine64 xvfb xauth
  xdotool unzip locales fonts-ipafont-gothic)
# Pictures of the dialog (the demo without a display, the screenshot script).
RQ62_PICTURE_PACKAGES=(imagemagick)

# Installs the named Debian packages that are missing.
rq62_install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "=== installing: ${missing[*]}"
    rq62_sudo apt-get update -q || return 1
    DEBIAN_FRONTEND=noninteractive rq62_sudo apt-get install -y -q "${missing[@]}" || return 1
  fi
}

rq62_install_prerequisites() {
  rq62_install_packages "${RQ62_ALL_PACKAGES[@]}" || return 1
  # Wine takes its ANSI code page from the locale: ja_JP.UTF-8 makes it CP932.
  if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    echo "=== generating the ja_JP.UTF-8 locale"
    rq62_sudo sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | rq62_sudo tee -a /etc/locale.gen >/dev/null
    rq62_sudo locale-gen >/dev/null || return 1
  fi
}

# Ends the Wine server of this prefix and the X server that rq62_start_xvfb started.
rq62_stop_wine() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  if [ -n "${RQ62_XVFB_PID:-}" ]; then
    kill "$RQ62_XVFB_PID" 2>/dev/null || true
    local deadline=$((SECONDS + 5))
    while kill -0 "$RQ62_XVFB_PID" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
    RQ62_XVFB_PID=
  fi
}

# Starts Xvfb on a free display and points DISPLAY at it.
rq62_start_xvfb() {
  local n=90
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  Xvfb ":$n" -nolisten tcp -screen 0 1280x1024x24 >/dev/null 2>&1 &
  RQ62_XVFB_PID=$!
  export DISPLAY=":$n"
}

# Prepares a private Wine prefix (kept between runs) and starts one persistent Wine
# server for everything that follows. A server started on demand exits between
# programs, and a program that connects while it shuts down dies at once
# ("recvmsg: Connection reset by peer").
rq62_prepare_wine() {
  export LANG=ja_JP.UTF-8
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEPREFIX="${RQ62_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/rq62-wine}"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "=== preparing the Wine prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || return 1
    wineserver -w
  fi
  # Debian's Wine does not find the fonts it ships (Tahoma, Marlett for the caption
  # buttons, ...); from the prefix's font folder it loads them as Windows has them.
  if [ -d /usr/share/wine/fonts ]; then
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  wineserver -p || return 1
  # Japanese text in Tahoma comes from its linked font (MS UI Gothic) and, in edit
  # controls, from Uniscribe's fallback (SimSun): let IPA Gothic stand in for both.
  local face
  for face in "MS UI Gothic" SimSun; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d IPAGothic /f >/dev/null 2>&1 || true
  done
}

# Wine on a private X server, as the tests and a machine without a display need it.
rq62_start_wine() {
  rq62_start_xvfb
  rq62_prepare_wine
}
