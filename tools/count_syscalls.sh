#!/usr/bin/env bash
# Counts the system calls each user action makes on the image, its journal
# and their folder: strace follows kelt_action_probe, and every call between
# its two markers that names one of them (by path or by descriptor) is
# counted, by kind. A reading action touches the image only; a writing
# action also creates, syncs and removes the journal and syncs the folder.
#   tools/count_syscalls.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/kelt_make_demo" "$work/DEMO.SMC" >/dev/null
printf '%-17s | %-55s | %-29s | %-15s | %5s\n' "" "image" "journal" "folder" ""
printf '%-17s | %4s %5s %5s %6s %9s %5s %5s %7s | %4s %5s %5s %5s %6s | %4s %5s %5s | %5s\n' action \
  open fstat pread pwrite fdatasync close fcntl statpath open write fsync close unlink open fsync close total
for action in select_species set_properties read_suit_colour set_color get_text save_text \
              select_room place_enemies door_scan place_door; do
  strace -qq -e trace=openat,open,fstat,newfstatat,stat,lstat,pread64,pwrite64,read,write,lseek,fsync,fdatasync,close,unlink,unlinkat,fcntl \
    -o "$work/trace" "$build/bench/kelt_action_probe" "$action" "$work/DEMO.SMC" 2>/dev/null
  awk -v action="$action" -v image="$work/DEMO.SMC" -v folder="$work" '
    function add(kind, what) { n[kind "." what]++; total++ }
    /<<begin>>/ { on = 1; next }
    /<<end>>/   { on = 0 }
    !on { next }
    /^openat\(/ {
      match($0, /"[^"]*"/); path = substr($0, RSTART + 1, RLENGTH - 2)
      kind = path == image ? "i" : path == image "-journal" ? "j" : path == folder ? "f" : ""
      if (kind == "") next
      match($0, /= [0-9]+$/); fd[substr($0, RSTART + 2)] = kind; add(kind, "open"); next
    }
    /^(unlink|unlinkat)\(/ { if (index($0, "\"" image "-journal\"")) add("j", "unlink"); next }
    # The image looked up by its name (is it still the file written?).
    /^(newfstatat|stat|lstat)\((AT_FDCWD, )?"/ { if (index($0, "\"" image "\"")) add("i", "statpath"); next }
    { if (match($0, /^[a-z0-9_]+\(([0-9]+)/)) { split(substr($0, RSTART, RLENGTH), p, "("); d = p[2] } else next }
    !(d in fd) { next }
    { kind = fd[d]; split($0, c, "("); call = c[1] }
    call == "newfstatat" || call == "fstat" { add(kind, "fstat"); next }
    call == "pread64" || call == "read" { add(kind, "read"); next }
    call == "pwrite64" || call == "write" { add(kind, "write"); next }
    call == "fsync" || call == "fdatasync" { add(kind, "sync"); next }
    call == "close" { add(kind, "close"); delete fd[d]; next }
    call == "fcntl" { add(kind, "lock"); next }
    { add(kind, "other") }
    END {
      printf "%-17s | %4d %5d %5d %6d %9d %5d %5d %7d | %4d %5d %5d %5d %6d | %4d %5d %5d | %5d\n", action,
        n["i.open"], n["i.fstat"], n["i.read"], n["i.write"], n["i.sync"], n["i.close"], n["i.lock"], n["i.statpath"],
        n["j.open"], n["j.write"], n["j.sync"], n["j.close"], n["j.unlink"],
        n["f.open"], n["f.sync"], n["f.close"], total
    }
  ' "$work/trace"
done
