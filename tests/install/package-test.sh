#!/usr/bin/env bash
# Checks a built Debian package of the game: the files a Debian game carries are in it (programs
# in /usr/games, data, desktop entry, AppStream metadata, icons 16 to 512 px and a scalable one,
# manual pages, changelog and copyright), its dependencies were computed from the programs,
# lintian finds no error, the metadata and the desktop entry validate, the manual pages render,
# and the unpacked programs answer --version.
#   package-test.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # name, command...
  local name=$1; shift
  if "$@" >"$work/out" 2>&1; then echo "  ok: $name"; else echo "  FAILED: $name"; sed 's/^/    /' "$work/out" | head -n 30; failures=$((failures + 1)); fi
}

dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
dpkg-deb --field "$deb" >"$work/control"
dpkg-deb --extract "$deb" "$work/root"
version=$(dpkg-deb --field "$deb" Version)

has_files() {
  local missing=0
  for f in /usr/games/cargo-truck /usr/games/cargo-truck-headless /usr/share/games/cargo-truck/vehicles/truck1.json \
           /usr/share/games/cargo-truck/crosspromo/offline-feed.xml /usr/share/applications/cargo-truck.desktop \
           /usr/share/metainfo/com.example.cargotruck.metainfo.xml /usr/share/icons/hicolor/scalable/apps/cargo-truck.svg \
           /usr/share/man/man6/cargo-truck.6.gz /usr/share/man/man6/cargo-truck-headless.6.gz \
           /usr/share/doc/cargo-truck/changelog.gz /usr/share/doc/cargo-truck/copyright; do
    grep -qx "$f" "$work/files" || { echo "missing: $f"; missing=1; }
  done
  for size in 16 22 24 32 48 64 128 256 512; do
    grep -qx "/usr/share/icons/hicolor/${size}x${size}/apps/cargo-truck.png" "$work/files" || { echo "missing icon $size"; missing=1; }
  done
  return $missing
}
icons_are_their_size() {
  for size in 16 22 24 32 48 64 128 256 512; do
    file "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/cargo-truck.png" | grep -q "$size x $size" ||
      { file "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/cargo-truck.png"; return 1; }
  done
}
only_usr() { ! grep -vE '^/$|^/usr(/|$)' "$work/files"; }
depends_computed() {
  cat "$work/control"
  grep -q '^Depends:.*libsdl2-2.0-0' "$work/control" && grep -q '^Depends:.*libbullet' "$work/control" &&
    grep -q '^Depends:.*libc6 (>=' "$work/control" && grep -q '^Depends:.*fonts-dejavu-core' "$work/control"
}
changelog_matches() { zcat "$work/root/usr/share/doc/cargo-truck/changelog.gz" | head -n 1 | grep -q "^cargo-truck ($version)"; }
no_lintian_error() {
  lintian --display-info --tag-display-limit 0 "$deb" | tee "$work/lintian" >&2 || true
  ! grep -q '^E: ' "$work/lintian"
}
pages_render() {
  for page in cargo-truck cargo-truck-headless; do
    MANWIDTH=80 man -l "$work/root/usr/share/man/man6/$page.6.gz" >"$work/$page.txt" 2>"$work/$page.err"
    [ ! -s "$work/$page.err" ] || { cat "$work/$page.err"; return 1; }
    grep -q '^OPTIONS' "$work/$page.txt" && grep -q -- '--data-dir' "$work/$page.txt" || return 1
  done
}
# Every option the program's --help lists is in its manual page, and no other.
pages_match_help() {
  for page in cargo-truck cargo-truck-headless; do
    "$work/root/usr/games/$page" --help | grep -oE '^  -[-a-zA-Z,!]+' | tr -d ' ' | sort >"$work/help-$page"
    zcat "$work/root/usr/share/man/man6/$page.6.gz" | sed 's/\\-/-/g' | awk 'prev == ".TP" {print} {prev = $0}' |
      grep -oE '^\\fB-[-a-zA-Z,!]+' | sed 's/^\\fB//' | sort >"$work/man-$page"
    diff "$work/help-$page" "$work/man-$page" || return 1
  done
}
versions() {
  CARGO_ASSET_DIR= "$work/root/usr/games/cargo-truck" --version | grep -qx "cargo-truck $version" &&
    "$work/root/usr/games/cargo-truck-headless" --version | grep -qx "cargo-truck-headless $version"
}

echo "package test: $deb"
check "the files a Debian game carries" has_files
check "icons are the size their folder says" icons_are_their_size
check "nothing outside /usr" only_usr
check "dependencies computed from the programs" depends_computed
check "the changelog's version is the package's" changelog_matches
check "lintian finds no error" no_lintian_error
check "appstreamcli validate" appstreamcli validate --no-net --explain "$work/root/usr/share/metainfo/com.example.cargotruck.metainfo.xml"
check "desktop-file-validate" desktop-file-validate "$work/root/usr/share/applications/cargo-truck.desktop"
check "man -l renders each page without a warning" pages_render
check "each page lists the options --help prints" pages_match_help
check "--version on both programs" versions
echo "lintian said:"; sed 's/^/  /' "$work/lintian"
[ $failures -eq 0 ] && echo "package test: passed" || { echo "package test: $failures checks failed"; exit 1; }
