#!/usr/bin/env bash
# Fuzzes the data readers (levels, scenes and palettes, vehicles) and the tape reader with
# libFuzzer (clang, address and undefined-behaviour sanitizers), each from the game's own files.
#   scripts/fuzz-data.sh [RUNS] [FUZZER...]   (default 1000000 runs of each; CI runs a short smoke)
# FUZZER is level, scene, vehicle or tape (default all four), run side by side, one core each.
# Prints inputs, time and peak memory per fuzzer; exits non-zero on a crash, a leak, a sanitizer report or an input that runs too long.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000000}
shift || true
fuzzers=("$@")
[ ${#fuzzers[@]} -gt 0 ] || fuzzers=(level scene vehicle tape)
build=build/fuzz
mkdir -p "$build"
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  >"$build/configure.log" 2>&1 || { tail -n 30 "$build/configure.log"; echo "fuzz: configure failed"; exit 1; }
targets=()
for name in "${fuzzers[@]}"; do targets+=("${name}_fuzzer"); done
cmake --build "$build" -j"${FUZZ_JOBS:-4}" --target "${targets[@]}" >"$build/data-build.log" 2>&1 ||
  { tail -n 30 "$build/data-build.log"; echo "fuzz: build failed"; exit 1; }

seeds_of() {
  case $1 in
    level) echo assets/levels ;;
    scene) echo assets/scenes ;;
    vehicle) echo assets/vehicles ;;
    tape) echo fuzz/seeds-tape ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# One fuzzer a core, side by side; each says how it went once all have ended.
run_one() {  # name
  local name=$1 corpus="$build/corpus-$1" log="$build/$1.log" start
  mkdir -p "$corpus"
  start=$(date +%s)
  # Seeds up to 128 kB (the largest scene); the fuzzer's own inputs grow from small ones.
  if "$build/${name}_fuzzer" -runs="$runs" -max_len=131072 -len_control=100 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "$corpus" "$(seeds_of "$name")" 2>"$log"; then
    local inputs rss
    inputs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' "$log")
    rss=$(sed -nE 's/^stat::peak_rss_mb: *([0-9]+)/\1/p' "$log")
    echo "fuzz $name: ${inputs:-?} inputs in $(( $(date +%s) - start )) s, peak ${rss:-?} MB, no crash, leak or time-out" \
      >"$build/$name.result"
  else
    { tail -n 60 "$log"; echo "fuzz $name: FAILED after $(( $(date +%s) - start )) s (log: $log)"; } >"$build/$name.result"
    return 1
  fi
}

status=0
pids=()
for name in "${fuzzers[@]}"; do
  run_one "$name" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for name in "${fuzzers[@]}"; do cat "$build/$name.result"; done
exit $status
