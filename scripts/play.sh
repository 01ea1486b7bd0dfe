#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
if [ -x build/release/src/app/cargo-truck ]; then
  exec build/release/src/app/cargo-truck "$@"
fi
exec build/release/src/app/cargo-truck-headless "$@"
