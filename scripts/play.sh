#!/usr/bin/env bash
# Installs what is missing, builds the game, installs it for the player (see
# install-game.sh: nothing here needs root but the packages) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFENYRA_TESTS=OFF -DFENYRA_BENCH=OFF >/dev/null
cmake --build build-release --target fenyra
game=$(bash scripts/install-game.sh build-release)
echo "Fenyra is installed in $game (your save: $game/Save.ini); the command is ~/.local/bin/fenyra."
exec "$game/fenyra" "$@"
