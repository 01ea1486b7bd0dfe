#!/usr/bin/env bash
# Installs the built game into a temporary prefix and starts the installed headless program
# from outside the source and build trees: it must find its data beside itself (also after the
# prefix is moved), reach the menu, and the desktop entry must pass desktop-file-validate.
#   install-test.sh BUILD-DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/usr" >/dev/null
for file in bin/cargo-truck bin/cargo-truck-headless share/cargo-truck/vehicles/truck1.json \
            share/applications/cargo-truck.desktop share/icons/hicolor/256x256/apps/cargo-truck.png; do
  [ -e "$work/usr/$file" ] || fail "$file was not installed"
done
entry=$work/usr/share/applications/cargo-truck.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate refused the entry"
grep -qx 'Exec=cargo-truck' "$entry" || fail "Exec is not the program's name: $(grep ^Exec= "$entry")"
grep -qx 'Icon=cargo-truck' "$entry" || fail "Icon is not the icon's name: $(grep ^Icon= "$entry")"

# Runs the installed headless game from $work; args: prefix, then the asset folder override.
play() {
  (cd "$work" && env -u CARGO_ASSET_DIR ${2:+CARGO_ASSET_DIR=$2} CARGO_TRUCK_DATA_DIR="$work/save" \
     "$1/bin/cargo-truck-headless" --seconds 15 --press PrivacyAcceptButton >"$work/out" 2>"$work/err") ||
    fail "the installed program failed: $(cat "$work/err")"
  grep -q '^scene MainMenu' "$work/out" || fail "the installed program did not reach the menu: $(cat "$work/out")"
}
play "$work/usr"
grep -q "game data in $work/usr/share/cargo-truck\$" "$work/err" || fail "data not found beside the program: $(cat "$work/err")"
! grep -qE '^\[(warning|error)\]' "$work/err" || fail "warnings from the installed game: $(cat "$work/err")"

mv "$work/usr" "$work/moved"
play "$work/moved"
grep -q "game data in $work/moved/share/cargo-truck\$" "$work/err" || fail "moved install lost its data: $(cat "$work/err")"

play "$work/moved" "$work/moved/share/cargo-truck"
grep -q "game data in $work/moved/share/cargo-truck\$" "$work/err" || fail "CARGO_ASSET_DIR was not used"
mkdir -p "$work/elsewhere" && cp -r "$work/moved/share/cargo-truck/." "$work/elsewhere"
play "$work/moved" "$work/elsewhere"
grep -q "game data in $work/elsewhere\$" "$work/err" || fail "CARGO_ASSET_DIR does not win: $(cat "$work/err")"
echo "install test: passed"
