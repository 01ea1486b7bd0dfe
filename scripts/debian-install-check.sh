#!/usr/bin/env bash
# Installs the Debian package with apt into a brand-new Debian 12 (a minimal chroot, as
# ../shared/tools/fresh-debian-check makes one), checks that a player finds cargo-truck on the
# PATH and in the menu, starts the installed headless game to the menu as that player, purges
# the package (and then every package its install brought) and lists every file left that was
# not there before, outside the player's home: none may be the package's own. Run as root from
# the project root.
#   scripts/debian-install-check.sh [PACKAGE.deb]   (default: builds it with scripts/package.sh)
set -uo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "run as root (it makes a chroot)"; exit 2; }
deb=${1:-}
if [ -z "$deb" ]; then
  bash scripts/package.sh --no-check || exit 1
  deb=$(ls build/package/package/cargo-truck_*.deb)
fi
deb=$(realpath "$deb")
base=/tmp/fresh-base/root
command -v debootstrap >/dev/null || bash scripts/setup.sh || exit 2
if [ ! -x "$base/bin/bash" ]; then
  mkdir -p /tmp/fresh-base
  mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null)
  debootstrap --variant=minbase bookworm "$base" ${mirror:+"$mirror"} >/tmp/fresh-base/log 2>&1 \
    || { echo "debootstrap failed; see /tmp/fresh-base/log"; exit 2; }
  cp /etc/apt/sources.list.d/debian.sources "$base/etc/apt/sources.list.d/" 2>/dev/null
  rm -f "$base/etc/apt/sources.list"
fi
work=$(mktemp -d /tmp/debian-install-check.XXXXXX)
root=$work/root
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/root/"
for m in proc sys dev dev/pts; do mkdir -p "$root/$m"; mount --bind "/$m" "$root/$m"; done
cleanup() {
  for m in dev/pts dev sys proc; do umount -l "$root/$m" 2>/dev/null; done
  for m in dev/pts dev sys proc; do mountpoint -q "$root/$m" && { echo "still mounted: $root/$m; left in place"; return; }; done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

cat >"$root/root/check.sh" <<'INSIDE'
set -uo pipefail
export DEBIAN_FRONTEND=noninteractive
fail() { echo "FAILED: $*"; exit 1; }
# Every file of the system but the package manager's own state, caches and logs.
files() { find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /root -o -path /var/cache \
            -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/log -o -path /run \) -prune -o -print | sort; }
apt-get update -qq || fail "apt-get update"
useradd --create-home --shell /bin/bash player || fail "useradd"
files >/root/before
dpkg-query -W -f='${Package}\n' | sort >/root/packages-before
deb=$(ls /root/cargo-truck_*.deb)
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort >/root/package-files
echo "== apt install ./$(basename "$deb")"
apt install -y "$deb" >/root/apt.log 2>&1 || { tail -n 20 /root/apt.log; fail "apt install"; }
grep -E '^(Setting up|[0-9]+ upgraded)' /root/apt.log | tail -n 2
echo "  installed: $(dpkg-query -W -f='${Package} ${Version} ${Installed-Size} KiB' cargo-truck)"
echo "== the player's PATH and menu"
where=$(su - player -c 'command -v cargo-truck') || fail "cargo-truck is not on the player's PATH"
echo "  cargo-truck on the PATH: $where"
entry=/usr/share/applications/cargo-truck.desktop
[ -f "$entry" ] || fail "no desktop entry"
exec_line=$(grep '^Exec=' "$entry"); icon=$(grep '^Icon=' "$entry")
echo "  menu entry $entry: $exec_line, $icon, $(grep '^Categories=' "$entry")"
su - player -c "command -v ${exec_line#Exec=}" >/dev/null || fail "the menu's Exec is not on the PATH"
[ -f /usr/share/icons/hicolor/256x256/apps/${icon#Icon=}.png ] || fail "the menu's icon is not in the theme"
su - player -c 'cargo-truck --version' | sed 's/^/  /'
echo "== the installed headless game, started by the player"
su - player -c 'cargo-truck-headless --seconds 15 --press PrivacyAcceptButton' >/root/run.out 2>/root/run.err ||
  { cat /root/run.err; fail "cargo-truck-headless failed"; }
sed 's/^/  /' /root/run.out | head -n 5
grep -q '^scene MainMenu' /root/run.out || fail "the game did not reach the menu"
su - player -c 'cargo-truck --headless --seconds 5' >/root/run2.out 2>&1 || { cat /root/run2.out; fail "cargo-truck --headless failed"; }
grep '^scene' /root/run2.out | sed 's/^/  cargo-truck --headless: /' | head -n 2
echo "  the player's files: $(cd /home/player && find . -type f | sort | tr '\n' ' ')"
echo "== apt purge --autoremove cargo-truck"
apt-get purge -y --autoremove cargo-truck >/root/purge.log 2>&1 || { tail -n 20 /root/purge.log; fail "purge"; }
grep -E '^[0-9]+ upgraded' /root/purge.log
dpkg -s cargo-truck >/dev/null 2>&1 && fail "cargo-truck is still installed"
# What apt keeps because another kept package recommends it: purged too, for a clean comparison.
extra=$(dpkg-query -W -f='${Package}\n' | sort | comm -13 /root/packages-before -)
echo "  packages the install brought that apt kept: $(echo $extra)"
[ -z "$extra" ] || apt-get purge -y $extra >/root/purge2.log 2>&1 || { tail -n 20 /root/purge2.log; fail "purge of the rest"; }
files >/root/after
comm -13 /root/before /root/after | grep -v '^/home/player\(/\|$\)' >/root/left
comm -23 /root/before /root/after >/root/gone
echo "  files left outside the player's home: $(wc -l </root/left)"
sed 's/^/    /' /root/left | head -n 20
echo "  files there before and gone now: $(wc -l </root/gone)"
sed 's/^/    /' /root/gone | head -n 20
comm -12 /root/left /root/package-files >/root/left-of-ours
grep -i cargo /root/left >>/root/left-of-ours
[ ! -s /root/left-of-ours ] || { cat /root/left-of-ours; fail "files of the game are left"; }
[ ! -s /root/left ] && echo "  nothing is left" || echo "  none of them the game's: left by the packages above as their purge leaves them"
echo "  the player's folders, kept as a purge keeps them: $(cd /home/player && find .local .config -type f 2>/dev/null | tr '\n' ' ')"
echo "debian install check: passed"
INSIDE
SECONDS=0
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  TERM=dumb LANG=C.UTF-8 bash /root/check.sh </dev/null
rc=$?
echo "exit $rc after ${SECONDS}s in a brand-new Debian 12 chroot"
exit $rc
