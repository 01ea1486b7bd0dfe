#!/usr/bin/env bash
# Builds the browser version: its libraries from Debian's source packages (cached under
# build/wasm-deps), the cross-promotion pictures and the page's icons with the desktop build's
# tools, then the page in build/wasm/page. Quiet when it works; the end of the failing log when not.
set -uo pipefail
cd "$(dirname "$0")/.."
log=build/wasm-logs
mkdir -p "$log"
bash scripts/wasm-deps.sh || exit 1
step() {  # name, command...
  local name=$1; shift
  "$@" >"$log/$name.log" 2>&1 || { tail -n 40 "$log/$name.log"; echo "browser build: $name failed (log: $log/$name.log)"; exit 1; }
}
step host-configure cmake --preset dev
step host-pictures cmake --build --preset dev --target cargo_cp_art cargo_page_icons -j"${JOBS:-4}"
step configure cmake --preset wasm
step build cmake --build --preset wasm -j"${JOBS:-4}"
echo "browser build: build/wasm/page"
