#!/usr/bin/env bash
# The long run of the headless monkey: random taps and presses on every screen, seed after seed,
# each seed in a process of its own so that an abort is told apart from a finding. Prints the
# table of every seed (actions, levels entered, vehicles unlocked, full-screen ads, actions with a
# banner on screen, ways home found, findings) and the findings; exits 1 when a seed aborted or
# found anything.
#
#   tools/monkey.sh [SEEDS] [ACTIONS] [BUILD-DIRECTORY] [PARALLEL]
#
# Defaults: 20 seeds of 10,000 actions in build/asan (the sanitizers' build), 4 at a time.
# It plays with banners and interstitials; MONKEY_ADS=off starts the game as bought without ads.
set -uo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-20}
actions=${2:-10000}
build=${3:-build/asan}
parallel=${4:-4}
program=$build/tests/app/app_tests
[ -x "$program" ] || { echo "no test program at $program (build it first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run_seed() {
  MONKEY_SEEDS=1 MONKEY_ACTIONS=$actions MONKEY_FIRST_SEED=$1 \
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
    LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tools/lsan-suppressions.txt} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    CARGO_TRUCK_DATA_DIR=$work/data-$1 \
    "$program" --gtest_filter='Monkey.*' >"$work/seed-$1.log" 2>&1
  echo $? >"$work/seed-$1.rc"
}
for ((seed = 1; seed <= seeds; seed++)); do
  run_seed "$seed" &
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n; done
done
wait

status=0
echo "| seed | actions | levels | unlocks | ads | with banners | ways home | findings | exit |"
echo "|---|---|---|---|---|---|---|---|---|"
for ((seed = 1; seed <= seeds; seed++)); do
  rc=$(cat "$work/seed-$seed.rc")
  row=$(grep -E "^\| $seed \|" "$work/seed-$seed.log" | head -1)
  if [ -z "$row" ]; then
    echo "| $seed | aborted | | | | | | | $rc |"
    status=1
  else
    echo "${row} ${rc} |"
  fi
  [ "$rc" = 0 ] || status=1
done
for ((seed = 1; seed <= seeds; seed++)); do
  grep -E "^seed $seed: |ERROR: AddressSanitizer|runtime error|assertion" "$work/seed-$seed.log" | head -5
done
exit $status
