#!/usr/bin/env bash
# kelt-cli patch make and apply on two 3 MiB images (the demo and a hack of
# it: one value, a filled run, a moved block; and that hack expanded by
# 1 MiB), as whole processes, each
# paired with cmp of the demo and an identical copy (so that cmp reads both
# files to the end), alternating which runs first. Prints the medians and the
# median of the pairs' ratios. Before each apply the image is put back
# (untimed); its restore point is made by the first apply and, as the image
# then equals it, only compared by the others.
# Usage: bash tools/bench-patch.sh [build folder] [pairs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
pairs=${2:-30}
cli=$build/src/kelt-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/tools/kelt_make_demo" A.SMC >/dev/null
cp A.SMC COPY.SMC
cp A.SMC B.SMC
printf '\x28\x00' | dd of=B.SMC bs=1 seek=$((0x105F03)) conv=notrunc status=none
dd if=/dev/zero of=B.SMC bs=1 count=2048 seek=$((0x2F0000)) conv=notrunc status=none
dd if=A.SMC of=B.SMC bs=1 count=1024 skip=$((0x140000)) seek=$((0x2E0000)) conv=notrunc status=none
"$cli" patch make A.SMC B.SMC -o hack.ips >/dev/null
"$cli" patch make A.SMC B.SMC -o hack.bps >/dev/null
# An expanded hack: the same changes and 1 MiB more.
cp B.SMC E.SMC
head -c $((1 << 20)) A.SMC >>E.SMC
"$cli" patch make A.SMC E.SMC -o grow.bps >/dev/null
cp A.SMC T.SMC

now() { date +%s%N; }
timed() {  # prints the nanoseconds the command took
  local start; start=$(now)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  echo $(($(now) - start))
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

run() {  # name, then the kelt-cli arguments; apply puts T.SMC back first
  local name=$1; shift
  : >k.txt; : >c.txt; : >r.txt
  for ((i = 0; i < pairs; i++)); do
    [ "$1" = apply ] && cp A.SMC T.SMC
    if ((i % 2)); then c=$(timed cmp A.SMC COPY.SMC); k=$(timed "$cli" patch "$@")
    else k=$(timed "$cli" patch "$@"); c=$(timed cmp A.SMC COPY.SMC); fi
    echo "$k" >>k.txt; echo "$c" >>c.txt; awk -v k="$k" -v c="$c" 'BEGIN {print k / c}' >>r.txt
  done
  printf '%-10s kelt-cli %6.1f ms  cmp %5.1f ms  ratio %5.2f\n' "$name" \
    "$(median <k.txt | awk '{print $1 / 1e6}')" "$(median <c.txt | awk '{print $1 / 1e6}')" "$(median <r.txt)"
}
run "make IPS" make A.SMC B.SMC -o out.ips
run "make BPS" make A.SMC B.SMC -o out.bps
run "apply IPS" apply T.SMC hack.ips
run "apply BPS" apply T.SMC hack.bps
run "apply grow" apply T.SMC grow.bps
