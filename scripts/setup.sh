#!/usr/bin/env bash
# Installs every Debian package the game, its tests and its benchmarks need.
# Idempotent: quiet and quick when everything is already there; sudo only when not root.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git clang-format
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libepoxy-dev libglm-dev libstb-dev
  libbullet-dev libsqlite3-dev libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev
  libcli11-dev libcpp-httplib-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool x11-utils fonts-dejavu-core
  desktop-file-utils sqlite3
  lintian appstream man-db file dpkg-dev debootstrap
  emscripten node-acorn chromium chromium-driver python3-selenium
)

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive

# The browser build compiles its libraries from Debian's source packages: it needs deb-src lines
# for the system's Debian release beside its deb lines.
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "Adding Debian's source packages ($codename) to apt"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" "$codename" | "${as_root[@]}" tee /etc/apt/sources.list.d/cargo-truck-sources.sources >/dev/null
  "${as_root[@]}" apt-get update -qq
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
