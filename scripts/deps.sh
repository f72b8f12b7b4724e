#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed.
# As root, installs what is missing with apt-get; otherwise prints the exact apt-get line and fails.
# Usage: scripts/deps.sh [build|test|fuzz]   (test adds Xvfb, which the window smoke test needs;
#        fuzz adds clang and its libFuzzer runtime)
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  nlohmann-json3-dev libpugixml-dev libfmt-dev libglm-dev
  libbox2d-dev librecast-dev
  libsdl2-dev libgl-dev libpng-dev libimgui-dev libstb-dev fonts-dejavu-core libcairo2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
if [[ "${1:-build}" == test ]]; then
  # x11-utils: xwininfo, with which a test looks for the game's message box; xfonts-base: the X
  # core fonts without which SDL cannot draw a message box on X11.
  packages+=(xvfb xauth mesa-utils libgl1-mesa-dri x11-utils xfonts-base)
fi
if [[ "${1:-build}" == fuzz ]]; then
  packages+=(clang libclang-rt-14-dev)  # the libFuzzer targets under fuzz/
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

line="apt-get install -y ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  echo "deps: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends ${missing[*]} >&2
else
  echo "deps: missing Debian packages. Install them as root with:" >&2
  echo "  sudo apt-get update && sudo $line" >&2
  exit 1
fi
