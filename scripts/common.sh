# Shared by the build and test scripts.
jobs=$(nproc)
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD"
fi

# Warnings in the project's own code fail the build where HOLMDARVEN_WARNINGS_AS_ERRORS=ON (CI).
warnings_as_errors=${HOLMDARVEN_WARNINGS_AS_ERRORS:-OFF}

# configure DIR [cmake args...]
configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" -DHOLMDARVEN_WARNINGS_AS_ERRORS="$warnings_as_errors" "$@" >/dev/null
}

has_target() { ninja -C "$1" -t targets all 2>/dev/null | grep -q "^$2:"; }
