#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Installs what a fresh Debian 12 machine lacks to build, test and run the plug-in.
# Pass --hosts to add the third-party plug-ins and host tools used by the
# compatibility tests.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  clang-14 clang-format-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsndfile1-dev libcairo2-dev libx11-dev libxtst-dev
  lv2-dev liblilv-dev
  libjack-jackd2-dev libasound2-dev
  xvfb xauth x11-utils
  python3 python3-cairo
  valgrind
)
if [[ "${1:-}" == "--hosts" ]]; then
  packages+=(zam-plugins lsp-plugins-vst dragonfly-reverb-vst lilv-utils sordi jalv ardour qtractor jackd2 xdotool)
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
