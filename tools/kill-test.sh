#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random moments of play, round after round, and checks
# after every kill that the saved game is still a sound database and that no choice the game had
# confirmed (a "pressed" line: the press and its save have happened) was lost.
# Every fourth round buys truck 2 with coins on a fresh saved game holding 5,000 coins: after the
# kill the coins must have gone exactly when the truck is unlocked (a purchase is one save), and a
# confirmed purchase must be kept. Of the other rounds, odd ones start from no saved game and
# accept the privacy consent at a random moment; even ones go on with the save the previous
# kill left behind.
#
#   tools/kill-test.sh [ROUNDS] [HEADLESS-PROGRAM]
#
# Not part of CI: it runs for minutes (the suite's KillTestInPlay covers every commit of a
# purchase, a completion, a reward and a skip). Needs sqlite3 (scripts/setup.sh installs it).
# Prints one line: rounds, kills, integrity-check failures, torn purchases, lost confirmed choices
# (and how many choices were confirmed before a kill, to show the test had something to lose).
# Exits 1 when any of the last three is not 0.
set -uo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-1000}
program=${2:-build/dev/src/app/cargo-truck-headless}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing: run scripts/setup.sh" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kills=0 broken=0 lost=0 torn=0 confirmed=0 presses=0 purchases=0

consent() { # what the saved game holds for the consent, or nothing
  sqlite3 "$1/prefs.sqlite" "SELECT v FROM prefs WHERE k = 'IsPrivacyPolicyAccepted'" 2>/dev/null
}

value() { # a key's value in the saved game, or nothing
  sqlite3 "$1/prefs.sqlite" "SELECT v FROM prefs WHERE k = '$2'" 2>/dev/null
}

check_file() { # integrity of the saved game in $1 after round $2
  if [ -f "$1/prefs.sqlite" ]; then
    check=$(sqlite3 "$1/prefs.sqlite" 'PRAGMA integrity_check' 2>&1)
    if [ "$check" != ok ]; then
      broken=$((broken + 1))
      echo "round $2: integrity check: $check" >&2
    fi
  fi
  if compgen -G "$1/prefs.sqlite.damaged-*" >/dev/null; then
    broken=$((broken + 1))
    echo "round $2: the game found its save damaged" >&2
    rm -f "$1"/prefs.sqlite.damaged-*
  fi
}

purchase_round() { # round $1: buy truck 2 for 4,000 of 5,000 coins, killed at a random moment
  local buy=$work/buy
  rm -rf "$buy" && mkdir -p "$buy"
  sqlite3 "$buy/prefs.sqlite" "CREATE TABLE prefs(k TEXT PRIMARY KEY, v) WITHOUT ROWID;
    INSERT INTO prefs VALUES('Currency', 5000), ('IsPrivacyPolicyAccepted', 'Yes');"
  "$program" --seconds 0 --data-dir "$buy" --press PlayButton --press TruckRightArrow \
    --press BuyButtonOnTruckSelection --press BWCBtnOnTruckBOP --press-after 7 >"$work/out" 2>"$work/err" &
  local pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 250)))"
  if kill -KILL "$pid" 2>/dev/null; then kills=$((kills + 1)); fi
  wait "$pid" 2>/dev/null
  check_file "$buy" "$1"
  local coins locked
  coins=$(value "$buy" Currency)
  locked=$(value "$buy" Truck2IsLocked)
  if { [ "$coins" = 1000 ] && [ "$locked" != 0 ]; } || { [ "$coins" != 1000 ] && [ "$locked" = 0 ]; }; then
    torn=$((torn + 1))
    echo "round $1: torn purchase: coins $coins, truck 2 locked '$locked'" >&2
  fi
  if grep -q '^pressed BWCBtnOnTruckBOP' "$work/out"; then
    purchases=$((purchases + 1))
    if [ "$locked" != 0 ]; then
      lost=$((lost + 1))
      echo "round $1: the confirmed purchase was lost" >&2
    fi
  fi
}

for ((round = 1; round <= rounds; round++)); do
  if ((round % 4 == 0)); then
    purchase_round "$round"
    continue
  fi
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

  check_file "$save" "$round"
  if ((confirmed)) && [ "$(consent "$save")" != Yes ]; then
    lost=$((lost + 1))
    confirmed=0
    echo "round $round: the accepted consent was lost" >&2
  fi
done

echo "rounds: $rounds, kills: $kills, integrity-check failures: $broken, torn purchases: $torn," \
  "lost confirmed choices: $lost (confirmed before a kill: $presses consents, $purchases purchases)"
[ "$broken" -eq 0 ] && [ "$torn" -eq 0 ] && [ "$lost" -eq 0 ]
