#!/usr/bin/env bash
# Installs, on Debian 12, whatever the build and the tests need and is not
# there yet. Run as root (or with sudo available).
set -euo pipefail

want=(cmake ninja-build g++ libgtest-dev libgmock-dev ccache clang libfuzzer-14-dev ghostscript gnuplot-nox hp2xx
      openmpi-bin libopenmpi-dev)
missing=()
for pkg in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
