#!/usr/bin/env bash
# Checks what `cmake --install` puts on the system, from a built tree (build/
# or $1): the desktop entry and the AppStream data pass their validators,
# both man pages format without a warning, and an install into a temporary
# DESTDIR holds every file and runs. Then the .deb and lintian
# (tools/package.sh), when cpack and lintian are there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "${1:-$root/build}" && pwd)
id=org.kelteditor.kelt
checks=0
ok() { echo "ok: $*"; checks=$((checks + 1)); }
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT

DESTDIR="$dest" cmake --install "$dir" --prefix /usr >/dev/null
usr="$dest/usr"
expected=(bin/kelt bin/kelt-cli "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml"
          "share/icons/hicolor/scalable/apps/$id.svg" share/man/man1/kelt.1.gz share/man/man1/kelt-cli.1.gz
          share/doc/kelt/copyright share/doc/kelt/changelog.Debian.gz)
for size in 16 22 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x$size/apps/$id.png"); done
for f in "${expected[@]}"; do [ -s "$usr/$f" ] || { echo "install: $f is missing"; exit 1; }; done
for size in 16 32 256; do
  got=$(file -b "$usr/share/icons/hicolor/${size}x$size/apps/$id.png")
  [[ $got == "PNG image data, $size x $size,"* ]] || { echo "install: the ${size}px icon is $got"; exit 1; }
done
ok "DESTDIR install holds all ${#expected[@]} files"

desktop-file-validate "$usr/share/applications/$id.desktop"
grep -qx 'Exec=kelt %f' "$usr/share/applications/$id.desktop"
# What the desktop's package trigger does: file managers then offer KELT for
# SNES images.
update-desktop-database "$usr/share/applications"
grep -q "^application/vnd.nintendo.snes.rom=.*$id.desktop" "$usr/share/applications/mimeinfo.cache"
ok "desktop-file-validate, and the entry listed for SNES images"

appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$id.metainfo.xml"
# With the published screenshot's address, as a release build gives it.
withShot="$dest/$id.metainfo.xml"
cmake -DIN="$root/packaging/$id.metainfo.xml" -DOUT="$withShot" -DVERSION=1.0 -DDATE=2026-12-13 \
      -DSCREENSHOT_URL=https://kelteditor.org/screenshot.png -P "$root/packaging/Metainfo.cmake"
grep -q '<screenshot type="default">' "$withShot"
appstreamcli validate --no-net --pedantic "$withShot"
ok "appstreamcli validate --no-net, with and without a screenshot"

for page in kelt kelt-cli; do
  # groff's warnings and man's go to standard error; any is a failure.
  warnings=$(zcat "$usr/share/man/man1/$page.1.gz" | groff -ww -z -man 2>&1 || true)
  warnings+=$(MANWIDTH=80 man --warnings -l "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || { echo "$page.1: $warnings"; exit 1; }
  text=$(MANWIDTH=80 man -l "$usr/share/man/man1/$page.1.gz" 2>/dev/null)
  for word in "EXIT STATUS" EXAMPLES journal kelt-backups --help --version; do
    grep -qF -- "$word" <<<"$text" || { echo "$page.1 does not name $word"; exit 1; }
  done
done
ok "man --warnings and groff -ww on kelt.1 and kelt-cli.1"

[ "$("$usr/bin/kelt-cli" --version)" = "kelt-cli $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")" ]
# kelt answers these before it looks for a display.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/kelt" --version | grep -q '^kelt '
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/kelt" --help | grep -q '^Usage: kelt \[FILE\]'
rc=0; env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/kelt" --no-such-option 2>"$dest/err" || rc=$?
[ "$rc" = 2 ] && grep -q 'unknown option --no-such-option' "$dest/err" || { echo "kelt --no-such-option: exit $rc"; exit 1; }
ok "the installed kelt-cli --version, kelt --version, --help, and exit 2 on an unknown option"

if command -v cpack >/dev/null && command -v lintian >/dev/null; then
  bash "$root/tools/package.sh" "$dir"
  ok "the .deb, checked by lintian"
else
  echo "install: SKIPPED the .deb and lintian: cpack or lintian is not installed (bash tools/setup.sh installs them)"
fi
echo "install: $checks checks passed"
