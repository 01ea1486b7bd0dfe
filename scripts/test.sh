#!/usr/bin/env bash
# Installs what is missing, builds the game and runs every test: the debug build (with the
# tests that need a window, under a virtual display), then the whole suite again under the
# address and undefined-behaviour sanitizers, then builds the Debian package and checks it
# (contents, lintian, AppStream, desktop entry, manual pages), with a short run of the kill script.
# Exits non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1
jobs=$(nproc)
log=$(mktemp -d)
status=0

run_suite() {  # preset, extra ctest args...
  local preset=$1; shift
  echo "== build: $preset"
  cmake --preset "$preset" >"$log/$preset-configure.log" 2>&1 || { cat "$log/$preset-configure.log"; return 1; }
  cmake --build --preset "$preset" -j"$jobs" >"$log/$preset-build.log" 2>&1 || { tail -n 60 "$log/$preset-build.log"; return 1; }
  echo "== tests: $preset"
  ctest --preset "$preset" -j"$jobs" "$@" 2>&1 | tee "$log/$preset-ctest.log" | grep -E 'tests passed|\(Failed\)|\*\*\*|Not Run|Timeout' || true
  grep -q '100% tests passed' "$log/$preset-ctest.log"
}

echo "== format"
if ! git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror 2>"$log/format.log"; then
  head -n 40 "$log/format.log"; echo "format: files differ from .clang-format (run clang-format -i)"; status=1
fi

if command -v xvfb-run >/dev/null; then
  SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' bash -c "$(declare -f run_suite); log=$log jobs=$jobs run_suite dev" || status=1
else
  SDL_AUDIODRIVER=dummy run_suite dev -LE gui || status=1
fi
SDL_AUDIODRIVER=dummy run_suite asan -LE gui || status=1

echo "== kill test (short)"
bash tools/kill-test.sh 12 2>&1 | tail -n 8 || status=1

echo "== package"
JOBS=$jobs bash scripts/package.sh >"$log/package.log" 2>&1 || status=1
grep -vE '^  (I|N): ' "$log/package.log" | tail -n 20

echo "== fuzz smoke"
bash scripts/fuzz-feed.sh 50000 || status=1
bash scripts/fuzz-data.sh 10000 || status=1

# The browser build (its libraries cached in build/wasm-deps after the first run) and its tests
# in headless chromium; screenshots in build/wasm/browser-output.
echo "== browser"
if bash scripts/build-browser.sh; then
  /usr/bin/python3 tests/browser/browser_test.py build/wasm/page build/wasm/browser-output | tee "$log/browser-tests.log" ||
    status=1
else
  status=1
fi

passed=0; failed=0
for f in "$log"/*-ctest.log; do
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$f" | tail -n 1)
  [ -n "$line" ] || { status=1; continue; }
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  passed=$((passed + total - bad)); failed=$((failed + bad))
done
if [ -f "$log/browser-tests.log" ]; then
  passed=$((passed + $(grep -c '^ok ' "$log/browser-tests.log"))); failed=$((failed + $(grep -c '^FAIL ' "$log/browser-tests.log")))
fi
echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ] || status=1
exit $status
