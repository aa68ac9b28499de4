#!/usr/bin/env bash
# The real main window under openbox, a window manager that offers a maximise
# button although the window has none: maximised by the window manager between
# rounds and during a draw, the window is back at its own size at once, and a
# round leaves it at its own size, not as wide as the screen.
#   tst_window_shape.sh PROGRAM HELP
set -uo pipefail
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb

program=$1
help=$2
tmp=$(mktemp -d)
export HOME=$tmp  # what the window manager and the game keep stays in the test's folder
x_pid=
wm_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$x_pid" ] && kill "$x_pid" 2>/dev/null && wait "$x_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

failures=0
expect_size() {  # expect_size WHAT WINDOW WIDTHxHEIGHT
  local size
  size=$(xdotool getwindowgeometry "$2" | sed -n 's/^ *Geometry: //p')
  if [ "$size" = "$3" ]; then
    echo "PASS   : $1 ($size)"
  else
    echo "FAIL!  : $1: $size, not $3"
    failures=$((failures + 1))
  fi
}
# The game's window titled exactly $1; waits up to 20 s for it.
window() {
  local id
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --pid "$game_pid" --name . 2>/dev/null); do
      [ "$(xdotool getwindowname "$id")" = "$1" ] && echo "$id" && return 0
    done
    sleep 0.1
  done
  echo "FAIL!  : no window $1" >&2
  return 1
}
maximise() {
  wmctrl -i -r "$1" -b add,maximized_vert,maximized_horz
  sleep 1  # the window manager's maximise and what the game does about it
}
press() {  # press WINDOW KEY
  xdotool windowactivate --sync "$1" 2>/dev/null
  xdotool key "$2"
  sleep 0.3
}

# An X server of the test's own, on a display it picks itself and names when
# ready, so that tests starting at the same moment never share one; -noreset, so
# that a game connecting just as the last client leaves is not dropped.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" 2>/dev/null &
x_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$tmp/display")

openbox >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done

mkdir "$tmp/game"
cp "$program" "$help" "$tmp/game/"
(cd "$tmp/game" && exec ./fenyra) &
game_pid=$!
main=$(window "Fenyra ～ぽるみ～") || exit 1
sleep 0.5
expect_size "the window opens at its own size" "$main" 652x385

maximise "$main"
expect_size "maximised between rounds, it is back at its own size" "$main" 652x385

press "$main" Return  # 抽選, with no card bought
box=$(window "抽選開始!") || exit 1
expect_size "the draw panel unfolds the window" "$main" 652x600
maximise "$main"
expect_size "maximised during the draw, it is back at the draw's size" "$main" 652x600
press "$box" Return
for _ in 1 2 3 4 5; do press "$main" Return; done  # the five bars at once
box=$(window "当選結果") || exit 1
press "$box" Return
sleep 0.5
expect_size "the round leaves the window at its own size" "$main" 652x385

echo "Totals: $failures failed"
[ "$failures" -eq 0 ]
