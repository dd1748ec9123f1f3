#!/usr/bin/env bash
# Sets up, builds, writes a demo image into demo/ and starts KELT there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" "$root/build"
mkdir -p "$root/demo"
[ -f "$root/demo/DEMO.SMC" ] || "$root/build/tools/kelt_make_demo" "$root/demo/DEMO.SMC" >/dev/null
cd "$root/demo"
exec "$root/build/src/kelt"
