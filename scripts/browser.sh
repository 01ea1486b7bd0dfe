#!/usr/bin/env bash
# Builds the browser version of the game (WebAssembly, WebGL 2) and serves it on this machine:
#   scripts/browser.sh [--network] [--port N]
# prints the address to open. --network serves it on the machine's network address too, for a
# phone on the same network. Ctrl+C stops the server.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080 bind=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --network) bind=0.0.0.0 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    *) echo "usage: scripts/browser.sh [--network] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
bash scripts/setup.sh
bash scripts/build-browser.sh
host=127.0.0.1
if [ "$bind" = 0.0.0.0 ]; then
  host=$(hostname -I 2>/dev/null | awk '{print $1}')
  [ -n "$host" ] || host=127.0.0.1
fi
echo "Cargo Truck in the browser: http://$host:$port/"
exec python3 -m http.server "$port" --bind "$bind" --directory build/wasm/page
