#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, when they are missing
# (or the packages named as arguments).
# As root it installs them; otherwise it prints the apt-get line to run.
set -eu

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev zlib1g-dev libpng-dev libeigen3-dev
  console-setup-linux hershey-fonts-data
  man-db parallel gnuplot-nox jq
  libhdf5-dev openssh-server rsync
  nlohmann-json3-dev
  lintian dpkg-dev
  xvfb xdotool libx11-dev
)
# `make fuzz` alone needs clang with its fuzzer runtime: `deps.sh fuzz`.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-dev python3)
fi
# Packages named on the command line instead (scripts/bench_deps.sh names its own).
if [ $# -gt 0 ] && [ "$1" != fuzz ]; then
  packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
