#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test; then builds again with
# clang's address and undefined-behaviour sanitizers and runs every test there too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
for preset in ci asan; do
  echo "== $preset build"
  cmake --preset "$preset"
  cmake --build --preset "$preset" --parallel "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" --parallel "$jobs"
done
