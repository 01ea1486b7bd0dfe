#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random moments of play, round after round, and checks
# after every kill that the saved game is still a sound database and that no choice the game had
# confirmed (a "pressed" line: the press and its save have happened) was lost.
# Odd rounds start from no saved game and accept the privacy consent at a random moment; even
# rounds go on with the save the previous kill left behind.
#
#   tools/kill-test.sh [ROUNDS] [HEADLESS-PROGRAM]
#
# Not part of CI: it runs for minutes. Needs sqlite3 (scripts/setup.sh installs it). Prints one
# line: rounds, kills, integrity-check failures, lost confirmed choices (and how many choices
# were confirmed before a kill, to show the test had something to lose). Exits 1 when either of
# the last two is not 0.
set -uo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-1000}
program=${2:-build/dev/src/app/cargo-truck-headless}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing: run scripts/setup.sh" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kills=0 broken=0 lost=0 confirmed=0 presses=0

consent() { # what the saved game holds for the consent, or nothing
  sqlite3 "$1/prefs.sqlite" "SELECT v FROM prefs WHERE k = 'IsPrivacyPolicyAccepted'" 2>/dev/null
}

for ((round = 1; round <= rounds; round++)); do
  save=$work/save
  if ((round % 2 == 1)); then
    rm -rf "$save"
    confirmed=0
  fi
  mkdir -p "$save"
  press_after=$(printf '%d.%02d' $((RANDOM % 3)) $((RANDOM % 100)))
  "$program" --seconds 0 --data-dir "$save" --press PrivacyAcceptButton --press-after "$press_after" \
    >"$work/out" 2>"$work/err" &
  pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 120)))"
  if kill -KILL "$pid" 2>/dev/null; then kills=$((kills + 1)); fi
  wait "$pid" 2>/dev/null
  if grep -q '^pressed PrivacyAcceptButton' "$work/out"; then
    confirmed=1
    presses=$((presses + 1))
  fi

  if [ -f "$save/prefs.sqlite" ]; then
    check=$(sqlite3 "$save/prefs.sqlite" 'PRAGMA integrity_check' 2>&1)
    if [ "$check" != ok ]; then
      broken=$((broken + 1))
      echo "round $round: integrity check: $check" >&2
    fi
  fi
  if compgen -G "$save/prefs.sqlite.damaged-*" >/dev/null; then
    broken=$((broken + 1))
    echo "round $round: the game found its save damaged" >&2
    rm -f "$save"/prefs.sqlite.damaged-*
  fi
  if ((confirmed)) && [ "$(consent "$save")" != Yes ]; then
    lost=$((lost + 1))
    confirmed=0
    echo "round $round: the accepted consent was lost" >&2
  fi
done

echo "rounds: $rounds, kills: $kills, integrity-check failures: $broken, lost confirmed choices: $lost" \
  "(choices confirmed before a kill: $presses)"
[ "$broken" -eq 0 ] && [ "$lost" -eq 0 ]
