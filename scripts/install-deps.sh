#!/usr/bin/env bash
# Installs every Debian package the project needs, only when one is missing;
# given package names, installs those instead (as the peer benchmarks do).
#   scripts/install-deps.sh --list   prints the project's packages, one a line
# CORVANE_NO_INSTALL=1 installs nothing: the missing packages are only named.
set -euo pipefail

list=0
if [ "${1:-}" = "--list" ]; then
  list=1
  shift
fi
packages=("$@")
[ ${#packages[@]} -gt 0 ] || packages=(
  build-essential cmake ninja-build pkg-config clang clang-format clang-tidy
  libclang-rt-14-dev valgrind
  libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev zlib1g-dev
  fonts-wine fonts-liberation
  xvfb xdotool x11-utils x11-apps xclip x11-xkb-utils
  libgtest-dev libgmock-dev libbenchmark-dev
)

if [ $list -eq 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "${CORVANE_NO_INSTALL:-}" = 1 ]; then
  echo "Not installing (CORVANE_NO_INSTALL=1), missing: ${missing[*]}"
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
