#!/usr/bin/env bash
# Counts the system calls each user action makes on the image: strace
# follows kelt_action_probe, and every call between its two markers that
# names the image file (or its descriptor) is counted, by kind.
#   tools/count_syscalls.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/kelt_make_demo" "$work/DEMO.SMC" >/dev/null
printf '%-18s %5s %5s %6s %6s %5s %5s\n' action opens stats preads pwrites closes total
for action in select_species set_properties read_suit_colour set_color get_text save_text \
              select_room place_enemies door_scan place_door; do
  strace -qq -e trace=openat,open,fstat,newfstatat,pread64,pwrite64,read,write,lseek,close \
    -o "$work/trace" "$build/bench/kelt_action_probe" "$action" "$work/DEMO.SMC" 2>/dev/null
  awk -v action="$action" '
    /<<begin>>/ { on = 1; next }
    /<<end>>/   { on = 0 }
    !on { next }
    /openat\(.*DEMO\.SMC/ { match($0, /= [0-9]+$/); fd[substr($0, RSTART + 2)] = 1; o++; next }
    { if (match($0, /^[a-z0-9_]+\(([0-9]+)/)) { split(substr($0, RSTART, RLENGTH), p, "("); d = p[2] } else next }
    !(d in fd) { next }
    /^(fstat|newfstatat)/ { s++ } /^pread64/ { r++ } /^pwrite64/ { w++ } /^close/ { c++; delete fd[d] }
    END { printf "%-18s %5d %5d %6d %6d %5d %5d\n", action, o, s, r, w, c, o + s + r + w + c }
  ' "$work/trace"
done
