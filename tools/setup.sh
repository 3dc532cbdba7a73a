#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Safe to run again: it only calls apt-get when something is absent.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config ccache git python3
  # engine: window, images, sound, text, GL ES 2 over EGL (Mesa, software rendering headless)
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  # data, settings, network, XML
  rapidjson-dev libsqlite3-dev libcurl4-openssl-dev libpugixml-dev zlib1g-dev libpng-dev
  ca-certificates
  # asset generators (sound encoding) and the shipped font
  libmp3lame-dev fonts-dejavu-core
  # the JNI host bridge tests
  openjdk-17-jdk-headless
  # the leaderboard server (its tests start a throwaway PostgreSQL from the packages)
  libcpp-httplib-dev libssl-dev libpq-dev postgresql
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the window tests: their own X server, real pointer input, the X screen read through Xlib
  xvfb xdotool libx11-dev
  # fuzz targets (libFuzzer and the sanitizer runtimes come with clang's runtime package)
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing missing Debian packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=sudo; else
    echo "setup: these packages are missing and this user cannot install them (not root, no sudo):" >&2
    echo "  ${missing[*]}" >&2
    exit 1
  fi
else
  SUDO=
fi
export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get update -q; then
  echo "setup: apt-get update failed; cannot install: ${missing[*]}" >&2
  exit 1
fi
if ! $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  echo "setup: apt-get install failed for: ${missing[*]}" >&2
  exit 1
fi
echo "setup: done"
