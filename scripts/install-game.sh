#!/usr/bin/env bash
# Installs the game built in BUILD for the player, where the desktop looks for it:
#   $XDG_DATA_HOME/fenyra/       the program, its help and the player's Save.ini
#                                (XDG_DATA_HOME is ~/.local/share unless set)
#   ~/.local/bin/fenyra          the command, a link to the program
#   $XDG_DATA_HOME/applications/fenyra.desktop and
#   $XDG_DATA_HOME/icons/hicolor/32x32/apps/fenyra.png, the game in the menu
# Installing again replaces the program, also under a running game, and keeps the
# save. A Save.ini that an earlier version kept beside the program in the folder
# OLD (BUILD unless given) is copied into the game's folder once, while that
# holds none: the old file stays, and Save.ini.copied.txt beside it says where the
# game went.
#   install-game.sh BUILD [OLD]
set -euo pipefail

build=${1:?usage: install-game.sh BUILD [OLD]}
old=${2:-$build}

data=${XDG_DATA_HOME:-}
case "$data" in
  /*) ;;
  *) data=$HOME/.local/share ;;  # unset, empty or relative: the default
esac
game=$data/fenyra

cmake -DCMAKE_INSTALL_PREFIX="$HOME/.local" -DFENYRA_DATA_DIR="$data" -DFENYRA_BIN_DIR="$HOME/.local/bin" \
  -P "$build/cmake_install.cmake" >/dev/null

# The save of an earlier version, carried over once.
old_save=$old/Save.ini
save=$game/Save.ini
note=$old/Save.ini.copied.txt
if [ -e "$old_save" ] && [ ! -e "$note" ] && [ ! -e "$save" ] && [ ! -L "$save" ]; then
  if [ -e "$old/.Save.ini.lock" ] || [ -e "$game/.Save.ini.lock" ]; then
    echo "A game seems to be running (a .Save.ini.lock in $old or $game): the save in $old" >&2
    echo "is carried over at the next install, once both games are closed." >&2
  else
    if [ -L "$old_save" ]; then
      # A save kept elsewhere stays there: the game's folder links to it too.
      ln -s "$(realpath "$old_save")" "$save"
    else
      cp -p -- "$old_save" "$save.copying"
      mv -n -- "$save.copying" "$save"
      rm -f -- "$save.copying"
    fi
    printf 'This Save.ini was copied to %s on %s.\nThe game plays that copy now and never reads this one again.\n' \
      "$save" "$(date '+%Y-%m-%d %H:%M')" >"$note"
    echo "Your save in $old was copied to $save (the old file stays where it was)." >&2
  fi
fi
echo "$game"
