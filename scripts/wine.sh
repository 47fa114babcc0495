#!/usr/bin/env bash
# Runs the Windows build's programs under Wine with the project's Wine settings: the one set
# that the scripts, the README's commands and every test under Wine use.
#
#   bash scripts/wine.sh <program.exe> [arguments...]
#       runs the program, with its output shown once it has ended
#   bash scripts/wine.sh --start
#       makes the prefix if it is new, and starts two virtual X displays and the prefix's Wine
#       server, which serve every program run in the prefix until --stop
#   bash scripts/wine.sh --stop
#       ends them, and every program of the prefix
#
# WINEPREFIX names the prefix (by default build/wine-prefix in this tree; the tests give the one
# in their build folder). A program runs on the
# display of --start that has OpenGL (GLX), where Wine's Direct3D finds a graphics adapter
# through 32-bit Mesa; with HOLMDARVEN_GRAPHICS_ADAPTER=0 on the one without, where it finds
# none, as on a machine without 32-bit Mesa. Without --start, on the caller's DISPLAY.
set -euo pipefail

# Quiet; a crash ends the program at once instead of waiting in Wine's debugger; a new prefix
# gets no Mono or Gecko installers and writes no menu entries into the home folder.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;winemenubuilder.exe=d;mscoree,mshtml="
export WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "$0")/.." && pwd)/build/wine-prefix}

# The displays that --start made for the prefix: the number and the server's process of the
# one with GLX, then of the one without.
display_file=$WINEPREFIX.display
displays=()
if [ -f "$display_file" ]; then
  read -r -a displays <"$display_file" || true
fi
if ((${#displays[@]} == 4)); then
  if [ "${HOLMDARVEN_GRAPHICS_ADAPTER:-1}" = 0 ]; then
    export DISPLAY=:${displays[2]}
  else
    export DISPLAY=:${displays[0]}
  fi
fi

# Whether a display's server still runs: the process of that number is still it, and has not
# ended (as a zombie it would keep its name).
is_display_server() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  [[ $stat == *"(Xvfb) "* && $stat != *"(Xvfb) Z"* ]]
}

displays_running() {
  ((${#displays[@]} == 4)) && is_display_server "${displays[1]}" && is_display_server "${displays[3]}"
}

stop_displays() {
  local i
  for ((i = 1; i < ${#displays[@]}; i += 2)); do
    if is_display_server "${displays[i]}"; then
      kill "${displays[i]}"
    fi
  done
  displays=()
  rm -f "$display_file"
}

# start_display [Xvfb option...]: starts a display and adds its number and process to displays.
start_display() {
  local ready
  ready=$(mktemp)
  setsid Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp "$@" 3>"$ready" </dev/null >/dev/null 2>&1 &
  displays+=("" "$!")
  for _ in $(seq 100); do
    [ -s "$ready" ] && break
    sleep 0.1
  done
  displays[${#displays[@]} - 2]=$(cat "$ready")
  rm -f "$ready"
  if [ -z "${displays[${#displays[@]} - 2]}" ]; then
    stop_displays
    echo "wine.sh: a virtual X display (Xvfb${*:+ $*}) did not start" >&2
    exit 1
  fi
}

# The prefix's own settings, in its registry. A program in a new prefix (made by the first one
# that runs there) gets windows that no window manager manages: the virtual displays have none,
# and Wine would wait 2 s for one whenever a window closes.
configure_prefix() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >>"$WINEPREFIX.log" 2>&1
}

case ${1:-} in
  --start)
    mkdir -p "$WINEPREFIX"
    if ! displays_running; then
      # A Wine server left running from before keeps its desktop on a display that is gone.
      wineserver -k 2>/dev/null && wineserver -w || true
      stop_displays
      # One prefix for both: Wine's Direct3D looks for OpenGL on the display of the program
      # that asks, whatever display the prefix's desktop is on.
      start_display
      start_display -extension GLX
      echo "${displays[*]}" >"$display_file"
    fi
    # The prefix's own programs (services, devices, the desktop) on the display with GLX.
    export DISPLAY=:${displays[0]}
    # Started apart from any caller's output, as is everything Wine starts for the prefix
    # (services, devices, the desktop): they keep what output they are given open while they
    # run, and whoever reads it would wait for them.
    wineserver -p </dev/null >/dev/null 2>&1 || true # already running: it stays
    # The first program of a new server boots the prefix (making it if new) and starts its
    # services. (wineboot --init after that would start a second service manager, and every
    # service start, as OLE asks for in the desktop and in the DLL, would wait seconds for it.)
    rm -f "$WINEPREFIX.log"
    if ! configure_prefix; then
      cat "$WINEPREFIX.log" >&2
      echo "wine.sh: no Wine prefix in $WINEPREFIX" >&2
      exit 1
    fi
    # The desktop now: made by the first program that needs one, it would keep the programs
    # started meanwhile waiting for seconds. Wine's rundll32 opens a window before its call.
    wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >>"$WINEPREFIX.log" 2>&1
    ;;
  --stop)
    wineserver -k 2>/dev/null || true # none running
    stop_displays
    ;;
  "" | --*)
    sed -n '2,/^set /{/^set /d;s/^# \{0,1\}//;p}' "$0" >&2
    exit 2
    ;;
  *)
    # The program's output goes through files: what Wine starts for the prefix meanwhile would
    # keep a pipe open while it runs, and whoever reads the pipe would wait for it.
    output=$(mktemp) errors=$(mktemp)
    trap 'rm -f "$output" "$errors"' EXIT
    if [ ! -d "$WINEPREFIX/drive_c" ]; then
      configure_prefix || true # if Wine cannot make the prefix, the program's run says so
    fi
    status=0
    wine "$@" </dev/null >"$output" 2>"$errors" || status=$?
    cat "$output"
    cat "$errors" >&2
    exit "$status"
    ;;
esac
