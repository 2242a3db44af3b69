#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Installs what a fresh Debian 12 machine lacks to build, test, package and
# run the plug-in. Installing packages needs root: run it as root, or as a
# user with sudo, or else it asks for root's password through su.
# Pass --hosts to add the third-party plug-ins and host tools used by the
# compatibility tests.
set -euo pipefail
source "$(dirname "$0")/as-root.sh"

packages=(
  build-essential cmake pkg-config
  clang-14 clang-format-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsndfile1-dev libcairo2-dev libx11-dev libxtst-dev
  lv2-dev liblilv-dev
  xvfb xauth x11-utils
  python3 python3-cairo
  valgrind
  debhelper dpkg-dev lintian fakeroot devscripts
)
if [[ "${1:-}" == "--hosts" ]]; then
  packages+=(zam-plugins lsp-plugins-vst dragonfly-reverb-vst lilv-utils sordi jalv ardour)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing ${#missing[@]} Debian packages (needs root): ${missing[*]}" >&2
  # One root command, so that su asks for the password once; a second apt
  # (unattended upgrades) is waited for rather than failed on.
  as_root env DEBIAN_FRONTEND=noninteractive bash -c \
    'apt-get -o DPkg::Lock::Timeout=300 update -qq &&
     apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "$@"' \
    install-deps "${missing[@]}"
fi
