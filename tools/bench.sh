#!/usr/bin/env bash
# Builds and runs the benchmarks: every action through the core calls the
# windows make (wall time and the system calls on the image), then start-up
# and peak memory of KELT beside a bare Qt Widgets program, as ratios.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" "$root/build-bench" -DCMAKE_BUILD_TYPE=Release
export QT_QPA_PLATFORM=offscreen
"$root/build-bench/bench/kelt_bench" --benchmark_min_time=0.5 "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/build-bench/tools/kelt_make_demo" "$work/DEMO.SMC" >/dev/null
cd "$work"
runs=${KELT_STARTUP_RUNS:-20}
measure() {  # prints median wall ms and max RSS kB of $runs runs of $1
  local times=() rss=0 t0 t1 kb
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$work/t" "$1" >/dev/null 2>&1
    t1=$(date +%s%N)
    read -r kb <"$work/t"
    times+=("$(( (t1 - t0) / 1000 ))"); ((kb > rss)) && rss=$kb
  done
  printf '%s\n' "${times[@]}" | sort -n | awk -v rss="$rss" '{a[NR]=$1} END {printf "%.1f %d\n", a[int((NR+1)/2)]/1000, rss}'
}
"$root/build-bench/bench/bare_qt_probe"; "$root/build-bench/bench/kelt_startup_probe"   # warm the page cache
read -r bare_ms bare_kb < <(measure "$root/build-bench/bench/bare_qt_probe")
read -r kelt_ms kelt_kb < <(measure "$root/build-bench/bench/kelt_startup_probe")
echo "start-up (median of $runs, process start to window shown and exit):"
echo "  bare Qt window: ${bare_ms} ms, peak ${bare_kb} kB"
echo "  KELT main window on the demo image: ${kelt_ms} ms, peak ${kelt_kb} kB"
awk -v a="$kelt_ms" -v b="$bare_ms" -v c="$kelt_kb" -v d="$bare_kb" \
  'BEGIN {printf "  ratio: time %.2f, peak memory %.2f\n", a/b, c/d}'
echo "system calls on the image, per action:"
bash "$root/tools/count_syscalls.sh" "$root/build-bench"
