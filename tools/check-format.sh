#!/usr/bin/env bash
# Fails when a C++ file of the tree is not laid out as clang-format lays it
# out with the project's .clang-format; names the files. Mend with:
#   clang-format -i $(find src tests bench tools fuzz -name '*.[ch]pp')
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(find src tests bench tools fuzz -name '*.cpp' -o -name '*.hpp' | sort)
if ! out=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  echo "$out" | grep -o '^[^:]*\.[ch]pp' | sort -u | sed 's/^/not formatted: /' >&2
  echo "format: run clang-format -i on the files above" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format lays them out"
