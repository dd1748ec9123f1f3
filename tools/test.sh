#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build and the checks of its
# installed files and .deb, the Windows build of
# the core and kelt-cli under Wine, the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded run of each
# fuzz target. KELT_QUICK=1 runs the normal build and its install checks only.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/tools/setup.sh"
export QT_QPA_PLATFORM=offscreen

log=$(mktemp)
trap 'rm -f "$log"' EXIT
passed=0
count() {  # adds the passed tests of the ctest run just logged
  local n
  n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  passed=$((passed + ${n:-0}))
}

echo "== build and test"
bash "$root/tools/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs" --timeout 300 | tee "$log"
count
bash "$root/tools/check-layers.sh" "$root/build"
bash "$root/tools/check-layers.sh" --self-test "$root/build"
bash "$root/tools/check-portable.sh"
bash "$root/tools/check-format.sh"
passed=$((passed + 4))

echo "== install, desktop data, man pages, .deb"
bash "$root/tools/test-install.sh" "$root/build" | tee "$log"
n=$(sed -n 's/^install: \([0-9]*\) checks passed$/\1/p' "$log")
passed=$((passed + ${n:-0}))

if [ "${KELT_QUICK:-0}" = 1 ]; then echo "tests: $passed passed, 0 failed"; exit 0; fi

echo "== windows (mingw + wine)"
bash "$root/tools/test-windows.sh" "$root/build" | tee "$log"
n=$(sed -n 's/^windows: \([0-9]*\) checks passed$/\1/p' "$log")
passed=$((passed + ${n:-0}))

echo "== sanitizers (address, undefined)"
bash "$root/tools/build.sh" "$root/build-asan" -DKELT_SANITIZE=ON -DKELT_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions="$root/tools/lsan.supp":print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$jobs" --timeout 600 | tee "$log"
count

echo "== fuzz (bounded)"
CC=clang CXX=clang++ bash "$root/tools/build.sh" "$root/build-fuzz" -DKELT_FUZZ=ON
seconds=${KELT_FUZZ_SECONDS:-10}
for target in "$root"/build-fuzz/fuzz/fuzz_*; do
  name=$(basename "$target"); name=${name#fuzz_}
  work=$(mktemp -d)
  cp -r "$root/fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  echo "-- $name: ${seconds}s"
  "$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 "$work" >"$work.log" 2>&1 ||
    { tail -n 40 "$work.log"; echo "fuzz target $name failed"; exit 1; }
  tail -n 1 "$work.log"
  rm -rf "$work" "$work.log"
  passed=$((passed + 1))
done
echo "tests: $passed passed, 0 failed"
