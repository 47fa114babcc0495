#!/usr/bin/env bash
# Builds the image libraries the 32-bit Windows DLL links statically: libpng and libjpeg-turbo
# from Debian's own source packages, of the versions cmake/versions.env names, with the MinGW-w64
# toolchain, installed into $HOLMDARVEN_MINGW_PREFIX (see scripts/common.sh). zlib comes as a
# package (libz-mingw-w64-dev). Quick when the libraries are there already.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
source cmake/versions.env

prefix=$HOLMDARVEN_MINGW_PREFIX
toolchain=$PWD/cmake/toolchains/i686-w64-mingw32.cmake
stamp=$prefix/holmdarven-deps.stamp
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"

# The stamp names the source versions (the Windows build checks them) and the build's recipe.
stamp_text="HOLMDARVEN_LIBPNG_SOURCE_VERSION=$HOLMDARVEN_LIBPNG_SOURCE_VERSION
HOLMDARVEN_LIBJPEG_TURBO_SOURCE_VERSION=$HOLMDARVEN_LIBJPEG_TURBO_SOURCE_VERSION
recipe=$(cat "$toolchain" "$0" | sha256sum | cut -d' ' -f1)"
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$stamp_text" ] && exit 0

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

# fetch_source <package> <version> <name in cmake/versions.env>: exactly that version.
fetch_source() {
  local package=$1 version=$2 name=$3 listed
  listed=$(apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' | sort -urV | paste -sd, | sed 's/,/, /g' || true)
  if [[ ", $listed, " != *", $version, "* ]]; then
    echo "mingw-deps: cmake/versions.env pins $package $version ($name), but this machine's package archive" \
      "has ${listed:-no version of it}${listed:+ only}. Debian drops a source version from its archive when it" \
      "publishes an update of the package: pin a version the archive has, then run this again." >&2
    return 1
  fi
  if ! (cd "$work" && apt-get source -qq "$package=$version" >"$work/$package.log" 2>&1); then
    cat "$work/$package.log" >&2
    echo "mingw-deps: $package $version is in the archive's index but does not download (see above): the" \
      "archive may not carry its files yet, or any more. Try again later, or pin another version in cmake/versions.env." >&2
    return 1
  fi
  echo "mingw-deps: $package $version"
}

# cross_build <source dir> <cmake options...>; shows the build's output where it fails.
cross_build() {
  local dir=$1; shift
  quietly "$dir/build-mingw.log" cmake -S "$dir" -B "$dir/build-mingw" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DHOLMDARVEN_MINGW_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -Wno-dev "$@"
  quietly "$dir/build-mingw.log" cmake --build "$dir/build-mingw" --parallel "$jobs"
  quietly "$dir/build-mingw.log" $sudo_cmd cmake --install "$dir/build-mingw"
}

fetch_source libpng1.6 "$HOLMDARVEN_LIBPNG_SOURCE_VERSION" HOLMDARVEN_LIBPNG_SOURCE_VERSION
fetch_source libjpeg-turbo "$HOLMDARVEN_LIBJPEG_TURBO_SOURCE_VERSION" HOLMDARVEN_LIBJPEG_TURBO_SOURCE_VERSION

$sudo_cmd rm -rf "$prefix"
cross_build "$(echo "$work"/libpng1.6-*/)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
# Without the SIMD parts (they need NASM); the framework includes jpegint.h beside jpeglib.h.
jpeg_dir=$(echo "$work"/libjpeg-turbo-*/)
cross_build "$jpeg_dir" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
$sudo_cmd cp "$jpeg_dir/jpegint.h" "$prefix/include/"

echo "$stamp_text" | $sudo_cmd tee "$stamp" >/dev/null
