#!/usr/bin/env bash
# Counts the instructions of start-up under callgrind, KELT's probe beside
# the bare Qt program, on the offscreen platform, and prints for each the
# total and the inclusive cost of the steps the README names (font set-up
# and loading, the dynamic loader, building and loading the main window,
# the dialog, painting, the species pictures). Instruction counts do not
# depend on what else the machine does, so they explain the time ratio.
#   tools/count-startup-instructions.sh [BUILD_DIR]   (a build with -g: build/ by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
command -v valgrind >/dev/null || { echo "needs valgrind (apt-get install valgrind)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/kelt_make_demo" "$work/DEMO.SMC" >/dev/null
steps=(
  'FcInitLoadConfigAndFonts'                  # fontconfig's first set-up
  'QFontDatabasePrivate::load('               # every face asked for, the set-up included
  'QFontDatabasePrivate::loadEngine('         # opening faces
  '_dl_start'                                 # the dynamic loader
  'kelt::OpenDialog::OpenDialog('             # building the "Open" dialog
  'kelt::MainWindow::MainWindow('             # building the main window's pages
  'kelt::MainWindow::Load()'                  # its load: species 0 read and shown
  'QWidgetRepaintManager::paintAndFlush()'    # painting, both windows
  'kelt::SpeciesPicture('                     # species pictures drawn before the end
)
for probe in bare_qt_probe kelt_startup_probe; do
  (cd "$work" && QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$work/$probe.out" \
    "$build/bench/$probe" >/dev/null 2>&1)
  callgrind_annotate --inclusive=yes "$work/$probe.out" >"$work/$probe.txt" 2>/dev/null
  total=$(sed -n 's/^ *\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p' "$work/$probe.txt")
  echo "== $probe: $total instructions"
  for step in "${steps[@]}"; do
    # The line of the function itself: its name right after the file's, no
    # recursion mark (') and no lambda inside it.
    n=$(awk -v step="$step" 'match($0, /^ *[0-9,]+ +\( *[0-9.]+%\) +/) {
          f = substr($0, RLENGTH + 1); sub(/^[^:]*:/, "", f)
          if (index(f, step) == 1 && f !~ /'"'"'/) { print $1; exit } }' "$work/$probe.txt")
    printf '  %-40s %12s\n' "$step" "${n:-0}"
  done
done
