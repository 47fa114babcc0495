#!/usr/bin/env bash
# Builds the image libraries the 32-bit Windows DLL links statically: libpng and libjpeg-turbo
# from Debian's own source packages, with the MinGW-w64 toolchain, installed into
# $HOLMDARVEN_MINGW_PREFIX (see scripts/common.sh). zlib comes as a package
# (libz-mingw-w64-dev). Quick when the libraries are there already.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

prefix=$HOLMDARVEN_MINGW_PREFIX
toolchain=$PWD/cmake/toolchains/i686-w64-mingw32.cmake
stamp=$prefix/holmdarven-deps.stamp
sources=(libpng1.6 libjpeg-turbo)
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"

[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(cat "$toolchain" "$0" | sha256sum)" ] && exit 0

# apt-get source needs deb-src entries: one is derived from each archive entry apt has
# (same addresses, suites and keys), unless the machine has its own already.
has_deb_src() {
  grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}
if ! has_deb_src; then
  echo "mingw-deps: adding source entries derived from apt's archive entries"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && grep -q '^Types: deb$' "$f" || continue
    sed 's/^Types: deb$/Types: deb-src/' "$f" | $sudo_cmd tee "/etc/apt/sources.list.d/holmdarven-src-$(basename "$f")" >/dev/null
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo_cmd tee /etc/apt/sources.list.d/holmdarven-src.list >/dev/null
  fi
  $sudo_cmd apt-get update -qq
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The newest version whose files download: a security revision's files can be missing from
# the archive for a while after its index lists them.
fetch_source() {
  local package=$1 version
  for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -urV); do
    if (cd "$work" && apt-get source -qq "$package=$version" >"$work/$package.log" 2>&1); then
      echo "mingw-deps: $package $version"
      return 0
    fi
  done
  cat "$work/$package.log" >&2
  echo "mingw-deps: no version of $package downloads" >&2
  return 1
}

# cross_build <source dir> <cmake options...>
cross_build() {
  local dir=$1; shift
  cmake -S "$dir" -B "$dir/build-mingw" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DHOLMDARVEN_MINGW_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -Wno-dev "$@" >/dev/null
  cmake --build "$dir/build-mingw" --parallel "$jobs" >/dev/null
  $sudo_cmd cmake --install "$dir/build-mingw" >/dev/null
}

for package in "${sources[@]}"; do fetch_source "$package"; done

$sudo_cmd rm -rf "$prefix"
cross_build "$(echo "$work"/libpng1.6-*/)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
# Without the SIMD parts (they need NASM); the framework includes jpegint.h beside jpeglib.h.
jpeg_dir=$(echo "$work"/libjpeg-turbo-*/)
cross_build "$jpeg_dir" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
$sudo_cmd cp "$jpeg_dir/jpegint.h" "$prefix/include/"

cat "$toolchain" "$0" | sha256sum | $sudo_cmd tee "$stamp" >/dev/null
