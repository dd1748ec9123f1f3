#!/usr/bin/env bash
# Builds KELT's .deb with CPack from a built tree (build/ or $1) and checks it
# with lintian: any error fails; the warnings left are printed (the README
# says why each is there).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${1:-$root/build}" && pwd)
out="$dir/package"
rm -rf "$out"
mkdir -p "$out"
(cd "$dir" && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
debs=("$out"/kelt_*.deb)
[ -f "${debs[0]}" ] || { echo "package: cpack made no .deb in $out"; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"
dpkg-deb --field "$deb" Package Version Section Maintainer Depends
# lintian exits non-zero on an error; warnings and notes are shown, not fatal.
lintian --fail-on error --display-info "$deb" | tee "$out/lintian.log"
echo "package: lintian found no error"
