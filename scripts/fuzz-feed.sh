#!/usr/bin/env bash
# Fuzzes the cross-promotion feed reader and filter with libFuzzer (clang, address and
# undefined-behaviour sanitizers), starting from the real-looking feeds in fuzz/seeds.
#   scripts/fuzz-feed.sh [RUNS]   (default 1000000; CI runs a short smoke)
# Exits non-zero on a crash, a leak, a sanitizer report or an input that runs too long.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000000}
build=build/fuzz
mkdir -p "$build"
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  >"$build/configure.log" 2>&1 || { tail -n 30 "$build/configure.log"; echo "fuzz: configure failed"; exit 1; }
cmake --build "$build" --target feed_fuzzer >"$build/build.log" 2>&1 || { tail -n 30 "$build/build.log"; echo "fuzz: build failed"; exit 1; }
corpus="$build/corpus"
mkdir -p "$corpus"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$build/feed_fuzzer" -runs="$runs" -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  "$corpus" fuzz/seeds 2>"$build/fuzz.log" || { tail -n 60 "$build/fuzz.log"; exit 1; }
grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$build/fuzz.log" || true
echo "fuzz: $runs runs, no crash, leak or time-out"
