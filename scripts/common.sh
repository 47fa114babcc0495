# Shared by the build and test scripts.
jobs=$(nproc)
# The static libraries that the 32-bit Windows build links (scripts/mingw-deps.sh).
HOLMDARVEN_MINGW_PREFIX=${HOLMDARVEN_MINGW_PREFIX:-/opt/holmdarven/mingw-i686}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD"
fi

# Warnings in the project's own code fail the build where HOLMDARVEN_WARNINGS_AS_ERRORS=ON (CI).
warnings_as_errors=${HOLMDARVEN_WARNINGS_AS_ERRORS:-OFF}

# quietly LOG COMMAND...: runs the command with its output in the log file, and shows that
# output where it fails.
quietly() {
  local log=$1; shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "failed: $*" >&2
    return 1
  fi
}

# configure DIR [cmake args...]
configure() {
  local dir=$1; shift
  mkdir -p "$dir"
  quietly "$dir/configure.log" cmake -S . -B "$dir" -G Ninja "${launcher[@]}" \
    -DHOLMDARVEN_WARNINGS_AS_ERRORS="$warnings_as_errors" "$@"
}

has_target() { ninja -C "$1" -t targets all 2>/dev/null | grep -q "^$2:"; }

# Wine, which runs the Windows build's programs: quiet, and a crash ends the program at once
# instead of waiting in Wine's debugger; no Mono or Gecko installers on a new prefix.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree,mshtml="
# Wine keeps its prefix in the home folder; without one, in the Windows build's folder.
[ -n "${HOME:-}" ] || [ -n "${WINEPREFIX:-}" ] || export WINEPREFIX="$PWD/build-win32/wine-prefix"

# Makes the Wine prefix (WINEPREFIX, else ~/.wine) if it is new: that takes a while once.
wine_prefix_ready() {
  wineboot --init >/dev/null 2>&1
  wineserver --wait
}
