#!/usr/bin/env bash
# Installs what the benchmarks compare with, when it is missing: IFEFFIT (the other program
# of tavro's comparison) and FFTW's development files (the other transform of four1's). For
# the benchmarks only: the programs never use them. As root it installs; otherwise it prints
# the apt-get line to run, and the benchmarks skip the comparisons that are missing.
set -eu

packages=(ifeffit libfftw3-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "The benchmarks compare with programs that are missing. Install them with:"
  echo "  sudo apt-get install ${missing[*]}"
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
echo "Installing for the benchmarks: ${missing[*]}"
if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}" || echo "Could not install ${missing[*]}; those comparisons are skipped."
fi
