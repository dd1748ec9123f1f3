#!/usr/bin/env bash
# The Windows build, checked under Wine: cross-builds the core, its tests and
# kelt-cli.exe into build-win/ with tools/mingw-w64.cmake, runs the core and
# kelt-cli tests there, then a kelt-cli export, import and diff of the demo
# image (headered and unheadered) beside the native kelt-cli, whose results
# must be the same bytes, restore points included; and the journal of an
# action that a crash interrupted natively is left alone by the Windows
# kelt-cli when copied away with the image (it names another file), and
# undone beside its own image.
#   tools/test-windows.sh [NATIVE_BUILD_DIR]   (default build/, already built)
# Its last line is "windows: N checks passed"; any failure exits non-zero.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
native=${1:-$root/build}
win=$root/build-win
export WINEPREFIX=$win/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY  # console programs only: no window is ever shown
export LC_ALL=C.UTF-8  # Wine reads the names on the disk and in arguments as UTF-8

fail() { echo "windows: $*" >&2; exit 1; }
command -v wine >/dev/null || fail "Wine is not installed (tools/setup.sh installs it), so the Windows build cannot be tested"
command -v x86_64-w64-mingw32-g++-posix >/dev/null || fail "MinGW-w64 is not installed (tools/setup.sh installs it)"
[ -x "$native/src/kelt-cli" ] && [ -x "$native/tools/kelt_make_demo" ] || fail "no native build in $native to compare with"

start=$SECONDS
args=(-DKELT_QT=OFF -DKELT_BENCH=OFF -DCMAKE_BUILD_TYPE=Release)
[ -f "$win/CMakeCache.txt" ] || args+=(-DCMAKE_TOOLCHAIN_FILE="$root/tools/mingw-w64.cmake")
bash "$root/tools/build.sh" "$win" "${args[@]}"
echo "-- cross build: $((SECONDS - start)) s"

start=$SECONDS
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >"$win/wineboot.log" 2>&1 || { tail -n 20 "$win/wineboot.log" >&2; fail "Wine cannot run on this machine: making its prefix failed"; }
fi
version=$(wine "$win/src/kelt-cli.exe" --version 2>&1) ||
  { echo "$version" >&2; fail "Wine cannot run on this machine: kelt-cli.exe --version failed"; }
[[ $version == "kelt-cli "* ]] || fail "kelt-cli.exe under Wine said \"$version\""

checks=0
for suite in core cli; do
  log=$win/$suite-tests.log
  if ! wine "$win/tests/kelt_${suite}_tests.exe" >"$log" 2>&1; then
    grep -E '^\[  FAILED  \]|Failure|rror' "$log" | head -n 40 >&2
    fail "the $suite tests failed under Wine (all of it in $log)"
  fi
  n=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\..*/\1/p' "$log" | tail -n 1)
  skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?,.*/\1/p' "$log" | tail -n 1)
  echo "-- $suite tests under Wine: ${n:-0} passed${skipped:+, $skipped skipped:}"
  tr -d '\r' <"$log" | sed -n 's/^\[  SKIPPED \] \([A-Za-z][A-Za-z0-9_./]*\)$/   \1/p'
  checks=$((checks + ${n:-0}))
done

# The round trip: the same commands natively (n/) and under Wine (w/), in
# folders of their own so that both see the same file names.
work=$win/roundtrip
rm -rf "$work"
mkdir -p "$work"
cli=$native/src/kelt-cli
wcli=$win/src/kelt-cli.exe
check() {  # what: the rest is a command that must succeed
  local what=$1; shift
  "$@" || fail "$what"
  checks=$((checks + 1))
}
same() { cmp -s "$1" "$2"; }
differ() { ! cmp -s "$1" "$2"; }

"$native/tools/kelt_make_demo" "$work/DEMO.SMC" >/dev/null
tail -c +513 "$work/DEMO.SMC" >"$work/DEMO.SFC"  # the same cartridge without its copier header
for image in DEMO.SMC DEMO.SFC; do
  t=$work/$image.d
  mkdir -p "$t/n" "$t/w"
  cp "$work/$image" "$t/n/"
  cp "$work/$image" "$t/w/"
  (cd "$t/n" && "$cli" export "$image" -o doc.json)
  (cd "$t/w" && wine "$wcli" export "$image" -o doc.json)
  check "$image: the Windows export differs from the native one" same "$t/n/doc.json" "$t/w/doc.json"
  (cd "$t/w" && wine "$wcli" export "$image" >stdout.json)
  check "$image: the Windows export to standard output differs from the one written with -o" same "$t/w/doc.json" "$t/w/stdout.json"

  # A species, a setting, a suit colour, an enemy and the intro text.
  sed -e '/"Porcupine"/s/"hitPoints": 15/"hitPoints": 40/' \
      -e '0,/"Energy": 199/s//"Energy": 250/' \
      -e '0,/\[11, 7, 2\]/s//[31, 0, 0]/' \
      -e '0,/{"x": "0160", "y": "0090", "species": "D23F"/s//{"x": "0170", "y": "0090", "species": "D23F"/' \
      -e '0,/PAGE 1. THIS IS A DEMO/s//PAGE 1. THIS IS A TEST/' \
      "$t/n/doc.json" >"$work/$image.edit.json"
  check "$image: the edits did not all apply to the document" test "$(diff "$t/n/doc.json" "$work/$image.edit.json" | grep -c '^>')" = 5
  (cd "$t/n" && "$cli" import "$image" "$work/$image.edit.json" >import.txt)
  (cd "$t/w" && wine "$wcli" import "$image" "$work/$image.edit.json" >import.txt)
  check "$image: the native import wrote nothing" test "$(grep -c . "$t/n/import.txt")" -ge 6
  check "$image: the Windows import reported other changes" same "$t/n/import.txt" "$t/w/import.txt"
  check "$image: the Windows import wrote other bytes than the native one" same "$t/n/$image" "$t/w/$image"
  check "$image: a journal was left by the Windows import" test ! -e "$t/w/$image-journal"

  rc=0; (cd "$t/n" && "$cli" diff "../../$image" "$image" >diff.txt) || rc=$?
  check "$image: the native diff did not see the import (exit $rc)" test "$rc" = 1
  rc=0; (cd "$t/w" && wine "$wcli" diff "../../$image" "$image" >diff.txt) || rc=$?
  check "$image: the Windows diff did not see the import (exit $rc)" test "$rc" = 1
  check "$image: the Windows diff differs from the native one" same "$t/n/diff.txt" "$t/w/diff.txt"
  (cd "$t/w" && wine "$wcli" export "$image" -o after.json)
  (cd "$t/n" && "$cli" export "$image" -o after.json)
  check "$image: the Windows export after the import differs from the native one" same "$t/n/after.json" "$t/w/after.json"

  # The first write of a run keeps a restore point of the whole image beside
  # it, in kelt-backups, as it was before the run.
  for side in n w; do
    kept=0
    for f in "$t/$side/kelt-backups/${image%.*}-"*".${image##*.}"; do [ -f "$f" ] && same "$f" "$work/$image" && kept=$((kept + 1)); done
    check "$image: the $([ $side = n ] && echo native || echo Windows) import kept $kept restore points equal to the image before it, not 1" test "$kept" = 1
  done

  # A crash: the native kelt-cli is killed at the image's sync, after its
  # writes and with the journal on the disk. The Windows kelt-cli, choosing
  # the image, must put every byte back.
  mkdir -p "$t/crash" "$t/wcrash"
  cp "$work/$image" "$t/crash/"
  rc=0
  (cd "$t/crash" && strace -qq -o /dev/null -P "$image" -e trace=fdatasync -e inject=fdatasync:signal=KILL \
      "$cli" import "$image" "$work/$image.edit.json" >/dev/null 2>"$t/crash/stderr.txt") 2>/dev/null || rc=$?
  check "$image: the native import was not killed at its sync (exit $rc: $(tail -n 3 "$t/crash/stderr.txt"))" test "$rc" = 137
  check "$image: the killed import left no journal" test -s "$t/crash/$image-journal"
  check "$image: the killed import had not written yet" differ "$t/crash/$image" "$work/$image"
  # A journal carries its image's identity: copied away with a copy of the
  # image, it names another file, and the Windows kelt-cli leaves both
  # alone and says why; beside the file it was written for, the native
  # kelt-cli puts every byte back.
  cp "$t/crash/$image" "$t/crash/$image-journal" "$t/wcrash/"
  rc=0; (cd "$t/wcrash" && wine "$wcli" diff "../../$image" "$image" >diff.txt 2>notes.txt) || rc=$?
  check "$image: the Windows kelt-cli applied a journal of another file ($(cat "$t/wcrash/notes.txt"))" \
    grep -q "was not applied: it was written for another file" "$t/wcrash/notes.txt"
  check "$image: the Windows kelt-cli changed the copied image" same "$t/wcrash/$image" "$t/crash/$image"
  check "$image: the Windows kelt-cli removed the copied journal" same "$t/wcrash/$image-journal" "$t/crash/$image-journal"
  rc=0; (cd "$t/crash" && "$cli" diff "../../$image" "$image" >diff.txt 2>notes.txt) || rc=$?
  check "$image: the native kelt-cli did not undo the interrupted action ($(cat "$t/crash/notes.txt"))" \
    grep -q "was interrupted and has been undone" "$t/crash/notes.txt"
  check "$image: after the roll-back the image differs from before the action (diff exit $rc)" same "$t/crash/$image" "$work/$image"
  check "$image: the roll-back left the journal" test ! -e "$t/crash/$image-journal"
  echo "-- $image: export, import, diff, restore point and crash recovery under Wine equal the native ones"
done
# Names beyond ASCII reach the system as they are, and a document is written
# over an older one in one step.
name="M$(printf '\xc3\xa9')troid $(printf '\xe2\x9c\x93 \xe6\x97\xa5\xe6\x9c\xac').SMC"  # Métroid ✓ 日本.SMC
doc="d$(printf '\xc3\xb6')c.json"
mkdir -p "$work/names/n" "$work/names/w"
for side in n w; do cp "$work/DEMO.SMC" "$work/names/$side/$name"; echo old >"$work/names/$side/$doc"; done
(cd "$work/names/n" && "$cli" export "$name" -o "$doc")
(cd "$work/names/w" && wine "$wcli" export "$name" -o "$doc")
check "a document named beyond ASCII, of an image named so, differs under Wine" same "$work/names/n/$doc" "$work/names/w/$doc"
check "the document does not name the image as it is named" grep -q "\"file\": \"$name\"" "$work/names/w/$doc"
check "the Windows export left other files than the image and its document" \
  test "$(ls "$work/names/w" | sort)" = "$(printf '%s\n' "$doc" "$name" | sort)"
echo "-- names beyond ASCII and a document written over an older one: as natively"

echo "-- Wine runs: $((SECONDS - start)) s"
wineserver -k 2>/dev/null || true
echo "windows: $checks checks passed"
