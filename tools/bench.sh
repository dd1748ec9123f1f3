#!/usr/bin/env bash
# Builds a Release tree in build-bench/ and runs every benchmark:
#  1. each action through the core calls the windows make (Google Benchmark);
#  2. each writing action paired with the floor of a journalled write
#     (kelt_write_bench), in the temp folder, whose file system is printed;
#  3. each window action from its input event to the end of its repaints, on
#     the offscreen platform (kelt_window_bench);
#  4. start-up and peak memory of KELT beside a bare Qt program that shows a
#     QMainWindow with a QLabel, as pairs of whole processes, on offscreen and
#     on xcb (under Xvfb when no display is there);
#  5. the system calls each action makes on the image, its journal and folder.
# Arguments go to the Google Benchmark run. Temp folders are removed at exit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" "$root/build-bench" -DCMAKE_BUILD_TYPE=Release
bin=$root/build-bench/bench
tmp=${TMPDIR:-/tmp}

work=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

echo "== machine"
echo "$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(free -g | awk '/Mem:/ {print $2}') GiB"
echo "temp folder $tmp:"
df -T "$tmp" | awk 'NR > 1 {print "  " $1 ", " $2}'

echo "== core actions (Google Benchmark)"
QT_QPA_PLATFORM=offscreen "$bin/kelt_bench" --benchmark_min_time=0.5 "$@"

echo "== writing actions, each paired with the floor of a journalled write"
"$bin/kelt_write_bench" "${KELT_WRITE_PAIRS:-100}"

echo "== window actions, painted (offscreen)"
QT_QPA_PLATFORM=offscreen "$bin/kelt_window_bench" "${KELT_WINDOW_SAMPLES:-200}"

echo "== start-up: process start to the main window painted, beside a QMainWindow with a QLabel painted"
"$root/build-bench/tools/kelt_make_demo" "$work/DEMO.SMC" >/dev/null
pairs=${KELT_STARTUP_PAIRS:-30}
startup() {  # $1: platform
  (cd "$work" && QT_QPA_PLATFORM=$1 "$bin/kelt_pair_timer" "$pairs" "$bin/bare_qt_probe" "$bin/kelt_startup_probe")
}
echo "-- offscreen"
startup offscreen
echo "-- offscreen, until the front page's species pictures are painted as well"
KELT_PROBE_PICTURES=1 startup offscreen
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 99); do [ -e "/tmp/.X$n-lock" ] || break; done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  export DISPLAY=":$n"
  echo "-- xcb (Xvfb $DISPLAY)"
else
  echo "-- xcb ($DISPLAY)"
fi
startup xcb

echo "== system calls per action on the image, its journal and their folder"
bash "$root/tools/count_syscalls.sh" "$root/build-bench"
