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

# has_target DIR TARGET. grep reads the whole list: stopping at the first match would end ninja
# with SIGPIPE, which pipefail takes for a missing target.
has_target() { ninja -C "$1" -t targets all 2>/dev/null | grep -c "^$2:" >/dev/null; }

# What the Windows part needs that this machine lacks, named in one line (empty when nothing is
# missing): the DLL needs MinGW-w64 and the image libraries of scripts/mingw-deps.sh; its tests
# need Wine and a virtual X server (Xvfb) besides.
missing_for_windows_dll() {
  local missing=()
  command -v i686-w64-mingw32-g++-posix >/dev/null 2>&1 || missing+=("MinGW-w64 (i686-w64-mingw32-g++-posix)")
  [ -f "$HOLMDARVEN_MINGW_PREFIX/holmdarven-deps.stamp" ] || missing+=("the image libraries in $HOLMDARVEN_MINGW_PREFIX")
  (IFS=,; echo "${missing[*]}" | sed 's/,/ and /g')
}
missing_for_wine_tests() {
  local missing=() program
  for program in wine wineserver Xvfb; do
    command -v "$program" >/dev/null 2>&1 || missing+=("$program")
  done
  (IFS=,; echo "${missing[*]}" | sed 's/,/, /g')
}
