#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Installs the built package on this machine with apt, uses the installed
# copies as a user would (Ardour's VST 2.4 and VST3 scanners, a render through
# the VST 2.4 plug-in found by the installed tool on its own, one through the
# LV2 bundle with lv2apply, the validator with its installed probe), then
# removes the package and checks that nothing of it is left. Needs root (see
# scripts/as-root.sh) and `install-deps.sh --hosts` (Ardour, lilv-utils, Xvfb).
# Usage: scripts/test-package.sh OUT_DIR   (where build-package.sh put the .deb)
set -euo pipefail
tree=$(cd "$(dirname "$0")/.." && pwd)
source "$tree/scripts/as-root.sh"
out=$(cd "${1:?usage: test-package.sh OUT_DIR}" && pwd)
version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
deb="$out/vodrin-filter_${version}_amd64.deb"
files="$tree/tests/install/installed_files.py"

if dpkg-query -W -f='${Status}' vodrin-filter 2>/dev/null | grep -q "install ok installed"; then
  echo "error: vodrin-filter is already installed here; remove it first (apt-get remove vodrin-filter)" >&2
  exit 1
fi
work=$(mktemp -d)
remove() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 purge -y -qq vodrin-filter
}
cleanup() {
  if dpkg-query -W -f='${Status}' vodrin-filter 2>/dev/null | grep -q "install ok installed"; then remove; fi
  rm -rf "$work"
}
trap cleanup EXIT

as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq "$deb"
python3 "$files" installed vodrin-filter

# A user with nothing of their own installed: a fresh home folder.
export HOME="$work/home"
mkdir -p "$HOME"
scan() {
  local scanner=$1 plugin=$2 log
  log=$(LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 120 "/usr/lib/ardour7/$scanner" "$plugin" 2>&1)
  echo "$log"
  grep -q "Found Plugin: .*vodrin filter" <<<"$log" || {
    echo "error: $scanner did not find vodrin filter in $plugin" >&2
    exit 1
  }
}
scan ardour-vst-scanner /usr/lib/vst/vodrin-filter.so
scan ardour-vst3-scanner /usr/lib/vst3/vodrin-filter.vst3

# No plug-in named: the installed tool finds the system-wide copy itself.
(cd "$work" && vodrin-render -o demo.wav && vodrin-render info | grep -q '^plug-in: */usr/lib/vst/vodrin-filter.so ')
[[ -s "$work/demo.wav" ]]
lv2apply -i "$work/demo.wav" -o "$work/demo-lv2.wav" urn:zorvan:vodrin-filter
[[ -s "$work/demo-lv2.wav" ]]
xvfb-run -a vodrin-render validate /usr/lib/vst/vodrin-filter.so --only alloc --no-alloc |
  tee "$work/validate.txt"
grep -q '^PASS alloc' "$work/validate.txt"

remove
python3 "$files" removed
echo "package installed, scanned, used and removed"
