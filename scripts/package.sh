#!/usr/bin/env bash
# Builds the Debian package (build/package/package/cargo-truck_VERSION_ARCH.deb) with CPack from
# the package preset, then checks it: its contents, lintian, appstreamcli validate,
# desktop-file-validate and man -l of each page. Exits non-zero on any failure.
#   scripts/package.sh [--no-check]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT
cmake --preset package >"$log/configure.log" 2>&1 || { cat "$log/configure.log"; exit 1; }
cmake --build --preset package -j"${JOBS:-$(nproc)}" >"$log/build.log" 2>&1 || { tail -n 60 "$log/build.log"; exit 1; }
rm -f build/package/package/cargo-truck_*.deb
cpack --preset package >"$log/cpack.log" 2>&1 || { cat "$log/cpack.log"; exit 1; }
deb=$(ls build/package/package/cargo-truck_*.deb)
echo "package: $deb"
[ "${1:-}" = --no-check ] && exit 0
exec bash tests/install/package-test.sh "$deb"
