#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFENYRA_TESTS=OFF -DFENYRA_BENCH=OFF >/dev/null
cmake --build build-release --target fenyra
exec ./build-release/fenyra "$@"
