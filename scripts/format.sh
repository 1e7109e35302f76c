#!/usr/bin/env bash
# Rewrites every tracked (or new, not ignored) C++ file in clang-format's layout.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files --cached --others --exclude-standard -- 'Engine/*.h' 'Engine/*.cpp' 'Source/*.h' 'Source/*.cpp' 'Plugins/*.h' 'Plugins/*.cpp' 'Content/*.h' 'Content/*.cpp' | xargs -r clang-format -i
