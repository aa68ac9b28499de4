#!/usr/bin/env bash
# Installs the Debian packages Fenyra needs, only those that are missing. Safe to
# run again.
#   install-deps.sh play   what building and playing the game need
#   install-deps.sh test   that, and what the tests need: the virtual X server and
#                          the X library of the walkthrough, xdotool that finds
#                          the real program's windows and presses its keys,
#                          strace that slows or fails the real program's saves,
#                          the sound server of
#                          the sound test, clang with its sanitizer and fuzzer
#                          runtime, Google Benchmark, the desktop entry's
#                          validator, and the window manager (openbox) and
#                          wmctrl that maximise the real program's window
set -euo pipefail

play=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev libqt6multimedia6 qt6-qpa-plugins
  libgl-dev libglx-dev libopengl-dev libvulkan-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
)
tests=(
  xvfb xauth libxcb1-dev xdotool strace
  desktop-file-utils openbox wmctrl
  pulseaudio pulseaudio-utils
  clang libclang-rt-14-dev
  libbenchmark-dev
)

case "${1:-}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${tests[@]}") ;;
  *)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
