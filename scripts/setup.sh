#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the benchmarks and the tools
# need. Quick when everything is present already.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang libclang-rt-dev
  juce-modules-source
  zlib1g-dev libpng-dev libjpeg-dev libflac-dev libvorbis-dev libogg-dev
  libfreetype-dev libfontconfig1-dev fonts-liberation
  libx11-dev libxtst-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libasound2-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth python3 python3-pil python3-cairo
  binutils-mingw-w64-i686 g++-mingw-w64-i686-posix libz-mingw-w64-dev dpkg-dev
  wine wine32:i386
  # 32-bit OpenGL for Wine's Direct3D, as a desktop with Wine has it (wine32 recommends it):
  # the DLL's editor is tested with a graphics adapter and without one.
  libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386
  gobjc++ libgnustep-base-dev
  zam-plugins lsp-plugins-vst
  ardour
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Wine runs the 32-bit Windows build: its 32-bit half comes from the i386 architecture.
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo_cmd dpkg --add-architecture i386
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# libpng and libjpeg-turbo for the Windows build, from Debian's source packages.
bash "$(dirname "$0")/mingw-deps.sh"
