#!/usr/bin/env bash
# Kills the headless game with SIGKILL in play, round after round, on a real saved game, and
# checks after every kill and restart that the saved game is still a sound database, that no
# action is torn (only the states before and after each whole action may be left) and that no
# choice the game had confirmed was lost. A choice is confirmed by its line: "pressed NAME" (the
# press and its save have happened), "completed LEVEL" or "skipped LEVEL" (the outcome's progress
# is saved).
#
# The actions, each from a fresh saved game with 5,000 coins (but the consent rounds):
#   consent     accept the privacy consent (every other consent round goes on with the save the
#               previous kill left behind)
#   purchase    buy truck 2 for 4,000 coins: the coins go exactly when the truck is unlocked
#   completion  drive hill level 2 to its parking zone with the route driver, then close the
#               complete screen's reward offer: the reward comes with the next level's unlock and
#               the passed flag, and the plain reward is paid once on top
#   skip        drive hill level 3 into its water, then skip it from the failure panel with the
#               rewarded video: the next level's unlock with the passed flag, no coins
# First a pass over every commit boundary of each action (--kill-at-commit 1, 2, ... until a run
# ends on its own), then ROUNDS rounds killed at a random moment (a round not killed is checked
# all the same): every other round on the last fifth of the way from the line that says the run
# comes to the action to its first confirmation, the others from that confirmation's line to a
# little past the run's end, where a kill finds the choices confirmed (each timed by a whole run
# from those lines, so that a machine's changing load moves them little).
#
#   tools/kill-test.sh [ROUNDS] [HEADLESS-PROGRAM]
#
# Not part of CI: 1,000 rounds take minutes (the suite's KillTestInPlay covers every commit of a
# purchase, a completion, a reward and a skip). Needs sqlite3 (scripts/setup.sh installs it).
# Prints a table: rounds, kills, integrity-check failures, torn actions, lost confirmed choices,
# and how many choices of each kind were confirmed before a kill (to show the test had something
# to lose). Exits 1 when any failure, torn action or lost choice was found.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
rounds=${1:-1000}
program=${2:-build/dev/src/app/cargo-truck-headless}
[ -x "$program" ] || { echo "no program at $program (build it first)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing: run scripts/setup.sh" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
save=$work/save
kinds=(consent purchase completion skip)
declare -A kills=() broken=() torn=() lost=() confirmed=() boundaries=() way=() after=()
for kind in "${kinds[@]}"; do
  kills[$kind]=0 broken[$kind]=0 torn[$kind]=0 lost[$kind]=0 confirmed[$kind]=0 boundaries[$kind]=0
done
confirmed[reward]=0
reward=0        # coins hill level 2 pays with the driver's cargo, read off a whole run
consent_kept=0  # a consent round's save holds a confirmed consent

value() { # a key's value in the saved game, or - when it has none
  local v
  v=$(sqlite3 "$save/prefs.sqlite" "SELECT v FROM prefs WHERE k = '$1'" 2>/dev/null)
  echo "${v:--}"
}

seed() { # a fresh saved game with 5,000 coins, the consent given and these more rows
  rm -rf "$save" && mkdir -p "$save"
  sqlite3 "$save/prefs.sqlite" "CREATE TABLE prefs(k TEXT PRIMARY KEY, v) WITHOUT ROWID;
    INSERT INTO prefs VALUES('Currency', 5000), ('IsPrivacyPolicyAccepted', 'Yes')$1;"
}

prepare() { # the saved game a round of this kind starts from
  case $1 in
    consent) if [ "$2" = fresh ]; then rm -rf "$save"; consent_kept=0; fi; mkdir -p "$save" ;;
    purchase) seed "" ;;
    completion) seed ", ('Level2IsLocked', 0)" ;;
    skip) seed ", ('Level2IsLocked', 0), ('Level3IsLocked', 0)" ;;
  esac
}

arguments() { # the headless command line of a round of this kind
  case $1 in
    consent) echo "--seconds 30 --press PrivacyAcceptButton --press-after $(printf '%d.%02d' $((RANDOM % 3)) $((RANDOM % 100)))" ;;
    purchase) echo "--seconds 60 --press PlayButton --press TruckRightArrow --press BuyButtonOnTruckSelection --press BWCBtnOnTruckBOP --press-gap 1" ;;
    completion) echo "--seconds 1000 --fps 50 --drive hill2 --press CloseDoubleRewardButton" ;;
    skip) echo "--seconds 70 --fps 50 --drive hill3 --drive-into-water --press SkipLevelButtonOnLevelFailed --press SkipLevelPanelYesButton" ;;
  esac
}

# The states a kill may leave, one line each of the watched values, in the order they are reached.
watched() {
  case $1 in
    consent) value IsPrivacyPolicyAccepted ;;
    purchase) echo "$(value Currency) $(value Truck2IsLocked)" ;;
    completion) echo "$(value Currency) $(value Level3IsLocked) $(value Level2IsPassed)" ;;
    skip) echo "$(value Currency) $(value Level4IsLocked) $(value Level3IsPassed)" ;;
  esac
}
whole() { # $1 kind, $2 how many of its confirmations are in: the whole states from there on
  case $1 in
    consent) printf '%s\n' - Yes | tail -n +$(($2 + 1)) ;;
    purchase) printf '%s\n' "5000 -" "1000 0" | tail -n +$(($2 + 1)) ;;
    completion) printf '%s\n' "5000 - -" "$((5000 + reward)) 0 1" "$((5000 + 2 * reward)) 0 1" | tail -n +$(($2 + 1)) ;;
    skip) printf '%s\n' "5000 - -" "5000 0 1" | tail -n +$(($2 + 1)) ;;
  esac
}

confirmations() { # how many of this kind's confirmations the round printed, in order
  local n=0
  case $1 in
    consent) grep -q '^pressed PrivacyAcceptButton' "$work/out" && n=1 ;;
    purchase) grep -q '^pressed BWCBtnOnTruckBOP' "$work/out" && n=1 ;;
    completion)
      grep -q '^completed hill2' "$work/out" && n=1
      grep -q '^pressed CloseDoubleRewardButton' "$work/out" && n=2 ;;
    skip) grep -q '^skipped hill3' "$work/out" && n=1 ;;
  esac
  echo $n
}

integrity() { # the saved game is a sound database that the game does not find damaged
  local check
  if [ -f "$save/prefs.sqlite" ]; then
    check=$(sqlite3 "$save/prefs.sqlite" 'PRAGMA integrity_check' 2>&1)
    [ "$check" = ok ] || { echo "integrity check: $check"; return 1; }
  fi
  if compgen -G "$save/prefs.sqlite.damaged-*" >/dev/null; then
    rm -f "$save"/prefs.sqlite.damaged-*
    echo "the game found its save damaged"
    return 1
  fi
}

# Checks what a kill of this round left, after a restart of the game on it: the file, the
# watched values against the whole states, and the confirmed choices.
check() { # kind, round label, killed (1 or 0)
  local kind=$1 label=$2 killed=$3 problem state this reached
  this=$(confirmations "$kind")
  reached=$this
  if [ "$kind" = consent ]; then
    ((this)) && consent_kept=1
    reached=$consent_kept
  fi
  if ((killed)); then
    kills[$kind]=$((kills[$kind] + 1))
    if [ "$kind" = completion ]; then
      ((this >= 1)) && confirmed[completion]=$((confirmed[completion] + 1))
      ((this >= 2)) && confirmed[reward]=$((confirmed[reward] + 1))
    else
      ((this)) && confirmed[$kind]=$((confirmed[$kind] + 1))
    fi
  fi
  if ! problem=$(integrity); then
    broken[$kind]=$((broken[$kind] + 1)); echo "$label: $problem" >&2
  fi
  if ! "$program" --seconds 1 --data-dir "$save" >"$work/restart" 2>&1; then
    broken[$kind]=$((broken[$kind] + 1)); echo "$label: the restart failed: $(tail -n 1 "$work/restart")" >&2
  fi
  if ! problem=$(integrity); then
    broken[$kind]=$((broken[$kind] + 1)); echo "$label: after the restart, $problem" >&2
  fi
  state=$(watched "$kind")
  if ! whole "$kind" 0 | grep -qxF -- "$state"; then
    torn[$kind]=$((torn[$kind] + 1)); echo "$label: torn $kind: $state" >&2
  elif ! whole "$kind" "$reached" | grep -qxF -- "$state"; then
    lost[$kind]=$((lost[$kind] + 1)); echo "$label: a confirmed $kind was lost: $state" >&2
    [ "$kind" = consent ] && consent_kept=0
  fi
}

# The line a run of this kind prints as it comes to the action, and its first confirmation's.
started() {
  case $1 in
    consent) echo '^scene Loading' ;;
    purchase) echo '^scene MainMenu' ;;
    completion | skip) echo '^scene GamePlay' ;;
  esac
}
confirmation() {
  case $1 in
    consent) echo '^pressed PrivacyAcceptButton' ;;
    purchase) echo '^pressed BWCBtnOnTruckBOP' ;;
    completion) echo '^completed hill2' ;;
    skip) echo '^skipped hill3' ;;
  esac
}
wait_for() { # pid, line: until the run prints the line or ends
  while kill -0 "$1" 2>/dev/null && ! grep -q "$2" "$work/out"; do sleep 0.005; done
}

# Plays one round; killed at commit $3 when given, else at a random moment (see below). Returns 0
# when the run was killed, 1 when it ended on its own.
play() { # kind, round label, [commit]
  local kind=$1 label=$2 commit=${3:-} args pid rc ms
  args=$(arguments "$kind")
  [ -n "$commit" ] && args+=" --kill-at-commit $commit"
  # shellcheck disable=SC2086
  "$program" --data-dir "$save" $args >"$work/out" 2>"$work/err" &
  pid=$!
  if [ -z "$commit" ]; then
    if ((RANDOM % 2)); then
      wait_for "$pid" "$(confirmation "$kind")"
      ms=$((after[$kind] * RANDOM / 32768))
    else
      wait_for "$pid" "$(started "$kind")"
      ms=$((way[$kind] * 4 / 5 + way[$kind] / 5 * RANDOM / 32768))
    fi
    sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
    kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid" 2>/dev/null
  rc=$?
  check "$kind" "$label" $((rc == 137))
  ((rc == 137))
}

# A whole run of each kind: the wall time from the line that says it comes to the action to its
# first confirmation, and from there to its end, for the random kills (the boundary pass covers
# the start-up, and every run goes on a while after its last confirmation); hill level 2's reward
# comes from its line. A whole run must end in the action's last whole state: a press that was
# confirmed without storing its purchase (say, fired before the garage took presses) stops the
# test here, and in a round it counts as a lost choice.
for kind in "${kinds[@]}"; do
  prepare "$kind" fresh
  : >"$work/out"
  # shellcheck disable=SC2046
  "$program" --data-dir "$save" $(arguments "$kind") >"$work/out" 2>"$work/err" &
  pid=$!
  wait_for "$pid" "$(started "$kind")"
  started_at=$(date +%s%N)
  wait_for "$pid" "$(confirmation "$kind")"
  confirmed_at=$(date +%s%N)
  while kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
  end=$(date +%s%N)
  wait "$pid"
  if [ "$(confirmations "$kind")" = 0 ] || { [ "$kind" = completion ] && [ "$(confirmations "$kind")" != 2 ]; }; then
    echo "a whole $kind run confirmed nothing: the test cannot work" >&2
    cat "$work/out" "$work/err" >&2
    exit 2
  fi
  if [ "$kind" = completion ]; then
    reward=$(sed -nE 's/^completed hill2 .*: reward ([0-9]+) coins$/\1/p' "$work/out")
  fi
  if [ "$(watched "$kind")" != "$(whole "$kind" 0 | tail -n 1)" ]; then
    echo "a whole $kind run ended in $(watched "$kind"), not in $(whole "$kind" 0 | tail -n 1): the test cannot work" >&2
    cat "$work/out" "$work/err" >&2
    exit 2
  fi
  way[$kind]=$(((confirmed_at - started_at) / 1000000))
  after[$kind]=$(((end - confirmed_at) / 1000000 * 11 / 10))
done

for kind in "${kinds[@]}"; do
  for ((commit = 1; ; commit++)); do
    prepare "$kind" fresh
    play "$kind" "$kind, kill at commit $commit" "$commit" || break
    boundaries[$kind]=$commit
  done
done

for ((round = 1; round <= rounds; round++)); do
  case $((round % 6)) in
    1) kind=consent mode=fresh ;;
    4) kind=consent mode=continue ;;
    2 | 0) kind=completion mode=fresh ;;
    3) kind=purchase mode=fresh ;;
    5) kind=skip mode=fresh ;;
  esac
  prepare "$kind" "$mode"
  play "$kind" "round $round ($kind)"
done

failures=0
printf '%-11s %8s %6s %10s %5s %5s %10s\n' action commits kills integrity torn lost confirmed
for kind in "${kinds[@]}"; do
  extra=""
  [ "$kind" = completion ] && extra=" (+${confirmed[reward]} rewards)"
  printf '%-11s %8s %6s %10s %5s %5s %10s%s\n' "$kind" "${boundaries[$kind]}" "${kills[$kind]}" \
    "${broken[$kind]}" "${torn[$kind]}" "${lost[$kind]}" "${confirmed[$kind]}" "$extra"
  failures=$((failures + broken[$kind] + torn[$kind] + lost[$kind]))
done
total() { # the sum of one of the tables over the actions
  local -n table=$1
  local n=0 kind
  for kind in "${kinds[@]}"; do n=$((n + table[$kind])); done
  echo "$n"
}
echo "rounds: $rounds and $(total boundaries) commit boundaries, kills: $(total kills)," \
  "integrity-check failures: $(total broken), torn actions: $(total torn), lost confirmed choices: $(total lost)" \
  "(confirmed before a kill: ${confirmed[consent]} consents, ${confirmed[purchase]} purchases," \
  "${confirmed[completion]} completions, ${confirmed[reward]} rewards, ${confirmed[skip]} skips)"
[ "$failures" -eq 0 ]
