#!/usr/bin/env bash
# Holds the build to its layers, from what the compiler is really told: the
# compile commands of a configured build folder ($1, build/ by default).
# Each layer's sources may see, on their include path, their own include
# root and those of the layers below them, and nothing else of src/:
#
#   src/image    (kelt_image)    its own root
#   src/model    (kelt_model)    + src/image
#   src/boxtext  (kelt_boxtext)  + src/model, src/image
#   src/cli      (kelt_cli_lib, kelt-cli)  src/cli, src/model, src/image
#
# and none of them Qt. A header outside those roots cannot be included at
# all (the compiler finds no such file), so this check is what keeps the
# CMake files honest; tools/check-portable.sh keeps the rest (system calls).
#
# --self-test BUILD: the check must fail on a copy of BUILD's compile
# commands in which one image, one model and one kelt-cli source each reach
# across (src/, Qt, src/boxtext), naming all three.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = --self-test ]; then
  build=${2:-$root/build}
  planted=$(mktemp -d)
  trap 'rm -rf "$planted"' EXIT
  sed -E "0,/-o [^ ]*kelt_image\.dir/s||-I$root/src &|;
          0,/-o [^ ]*kelt_model\.dir/s||-isystem /usr/include/x86_64-linux-gnu/qt6/QtCore &|;
          0,/-o [^ ]*kelt_cli_lib\.dir/s||-I$root/src/boxtext &|" \
    "$build/compile_commands.json" >"$planted/compile_commands.json"
  if out=$(bash "$0" "$planted"); then
    echo "$out"; echo "layers: the check passed compile commands that reach across the layers"; exit 1
  fi
  for layer in image model cli; do
    grep -q "($layer) has" <<<"$out" || { echo "$out"; echo "layers: the check missed the planted $layer crossing"; exit 1; }
  done
  echo "layers: the check finds a crossing planted in each of image, model and kelt-cli"
  exit 0
fi
build=${1:-$root/build}
commands=$build/compile_commands.json
[ -f "$commands" ] || { echo "layers: no $commands (configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON)"; exit 1; }

# One line a source: the file, a tab, its include folders separated by spaces.
entries=$(awk -v src="$root/src" '
  function flush() {
    if (file == "" || cmd == "") return
    n = split(cmd, t, /[ \t]+/); dirs = ""
    for (i = 1; i <= n; i++) {
      d = ""
      if (t[i] == "-I" || t[i] == "-isystem" || t[i] == "-iquote" || t[i] == "-idirafter") d = t[++i]
      else if (t[i] ~ /^-I./) d = substr(t[i], 3)
      else if (t[i] ~ /^-isystem./) d = substr(t[i], 9)
      if (d == "") continue
      if (d !~ /^\//) d = dir "/" d
      dirs = dirs " " d
    }
    print file "\t" dirs
    file = ""; cmd = ""
  }
  /^[ \t]*"directory":/ { dir = $0; sub(/^[^:]*: *"/, "", dir); sub(/",?[ \t]*$/, "", dir) }
  /^[ \t]*"command":/   { cmd = $0; sub(/^[^:]*: *"/, "", cmd); sub(/",?[ \t]*$/, "", cmd) }
  /^[ \t]*"file":/      { file = $0; sub(/^[^:]*: *"/, "", file); sub(/",?[ \t]*$/, "", file) }
  /^[ \t]*}/            { flush() }
' "$commands")

failures=0
checked_image=0; checked_model=0; checked_boxtext=0; checked_cli=0
while IFS=$'\t' read -r file dirs; do
  rel=${file#"$root"/}
  case $rel in
    src/image/*)   layer=image;   allowed="image" ;;
    src/model/*)   layer=model;   allowed="model image" ;;
    src/boxtext/*) layer=boxtext; allowed="boxtext model image" ;;
    src/cli/*)     layer=cli;     allowed="cli model image" ;;
    *) continue ;;
  esac
  eval "checked_$layer=\$((checked_$layer + 1))"
  for d in $dirs; do
    d=$(realpath -m "$d")
    bad=""
    case $d in
      "$root"/src|"$root"/src/*)
        bad="it reaches ${d#"$root"/}"
        for a in $allowed; do
          case $d in "$root/src/$a") bad="" ;; esac
        done ;;
      *[Qq]t6*|*/Qt[A-Z]*) bad="it reaches Qt's headers ($d)" ;;
      "$build"/*) bad="it reaches the build folder ($d)" ;;
    esac
    if [ -n "$bad" ]; then
      echo "layers: $rel ($layer) has $d on its include path: $bad"
      failures=$((failures + 1))
    fi
  done
done <<<"$entries"

# A check that saw none of a layer's sources would pass on anything.
for layer in image model boxtext cli; do
  n=$(eval "echo \$checked_$layer")
  if [ "$n" -eq 0 ]; then
    echo "layers: no source of src/$layer in $commands"
    failures=$((failures + 1))
  fi
done

# The include path is the whole wall only while no include line climbs over
# it with a relative or absolute path.
climbing=$(grep -rnE '#[[:space:]]*include[[:space:]]*"(\.|/)' "$root/src" --include='*.cpp' --include='*.hpp' || true)
if [ -n "$climbing" ]; then
  echo "$climbing"
  echo "layers: the include lines above name a header by a relative or absolute path; name it from its layer's root"
  failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "layers: image $checked_image, model $checked_model, boxtext $checked_boxtext and kelt-cli $checked_cli sources see only their own layer and those below it"
