#!/usr/bin/env bash
# Fails when a tracked (or new, not ignored) C++ file differs from clang-format's layout.
set -euo pipefail
cd "$(dirname "$0")/.."
files=$(git ls-files --cached --others --exclude-standard -- 'Engine/*.h' 'Engine/*.cpp' 'Source/*.h' 'Source/*.cpp' 'Plugins/*.h' 'Plugins/*.cpp' 'Content/*.h' 'Content/*.cpp' 2>/dev/null || true)
[ -n "$files" ] || { echo "format: no C++ files"; exit 0; }
# shellcheck disable=SC2086
if ! echo "$files" | xargs clang-format --dry-run --Werror; then
  echo "format: run 'bash scripts/format.sh' to fix the files above" >&2
  exit 1
fi
echo "format: $(echo "$files" | wc -l) files clean"
