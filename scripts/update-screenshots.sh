#!/usr/bin/env bash
# Plays the walkthrough in a virtual X server and copies the pictures it takes of
# the main window, the number panel, a draw, the race and the ending into docs/,
# where the README shows them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

build=build-screenshots
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFENYRA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tst_walkthrough

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
FENYRA_SHOTS_DIR="$shots" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$build/tests/walkthrough/tst_walkthrough"

for name in main-window number-panel draw race ending; do
  cp "$shots/$name.png" "docs/$name.png"
done
echo "docs/ updated"
