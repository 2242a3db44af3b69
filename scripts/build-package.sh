#!/usr/bin/env bash
# SPDX-License-Identifier: ISC
# Builds the Debian packages from this tree with Debian's own tools and checks
# them: dpkg-buildpackage -us -uc -b on a copy of the tree's files (the tree
# stays clean), lintian (no error, no warning: every one is fixed or
# overridden with its reason in debian/), the package's files against
# tests/install/installed-files.txt, and a system-wide install from the same
# build staged under another prefix.
# Usage: scripts/build-package.sh OUT_DIR   (the .deb files land in OUT_DIR)
set -euo pipefail
tree=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: build-package.sh OUT_DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)
version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
src="$out/vodrin-filter-$version"

rm -rf "$src"
mkdir -p "$src"
# The files git knows (committed or not) and new ones it does not ignore.
(cd "$tree" && git ls-files -z --cached --others --exclude-standard |
  tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$src"

start=$SECONDS
(cd "$src" && DEB_BUILD_OPTIONS="parallel=${PACKAGE_JOBS:-$(nproc)} ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -us -uc -b)
echo "package built in $((SECONDS - start)) s"

changes=$(ls "$out"/vodrin-filter_"$version"_*.changes)
lintian --fail-on error,warning --display-info "$changes"
echo "lintian: no error, no warning"

python3 "$tree/tests/install/installed_files.py" deb "$out/vodrin-filter_${version}_amd64.deb" \
  --tree "$src" --tree "$tree"
ls "$out/vodrin-filter-dbgsym_${version}_amd64.deb" >/dev/null
# Any prefix: the package's build tree installed for all users under /opt/vodrin.
python3 "$tree/tests/install/installed_files.py" stage "$src/obj-x86_64-linux-gnu" "$out/opt-stage" \
  --prefix /opt/vodrin
rm -rf "$out/opt-stage"
