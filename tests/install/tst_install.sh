#!/usr/bin/env bash
# The game installed as a player and a packager install it, into folders of the
# test's own (a temporary prefix, HOME and XDG_DATA_HOME): the layout and the
# desktop entry, the folders the desktop's conventions choose, the save of an
# earlier version carried over once and never over another, a save that
# installing again keeps, and a running game updated under its feet that still
# saves into its folder at its end.
#   tst_install.sh BUILD SOURCE
set -uo pipefail

build=$(realpath "$1")
source=$(realpath "$2")
tmp=$(mktemp -d)
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

failures=0
check() {  # check WHAT COMMAND...
  local what=$1
  shift
  if "$@"; then
    echo "PASS   : $what"
  else
    echo "FAIL!  : $what"
    failures=$((failures + 1))
  fi
}
same() { cmp -s "$1" "$2"; }
absent() { [ ! -e "$1" ] && [ ! -L "$1" ]; }
has_line() { grep -qxF "$2" "$1"; }

# As the play command installs: HOME and XDG_DATA_HOME of the test's own.
install_for() {  # install_for HOME XDG_DATA_HOME|- OLD
  if [ "$2" = - ]; then
    env -u XDG_DATA_HOME HOME="$1" bash "$source/scripts/install-game.sh" "$build" "$3"
  else
    HOME="$1" XDG_DATA_HOME="$2" bash "$source/scripts/install-game.sh" "$build" "$3"
  fi
}

echo "== Layout under a prefix (cmake --install)"
prefix="$tmp/a prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
check "the program is in the game's folder" test -x "$prefix/share/fenyra/fenyra"
check "the program is the one built" same "$build/fenyra" "$prefix/share/fenyra/fenyra"
check "the help lies beside the program" same "$source/assets/help/fenyrahelp.HLP" "$prefix/share/fenyra/fenyrahelp.HLP"
check "the sound library lies beside the program" same "$build/libfenyra_sound.so" "$prefix/share/fenyra/libfenyra_sound.so"
check "the fenyra command leads to the program" \
  test "$(realpath "$prefix/bin/fenyra")" = "$(realpath "$prefix/share/fenyra/fenyra")"
check "the command is a relative link, so the prefix can move" \
  test "$(readlink "$prefix/bin/fenyra")" = ../share/fenyra/fenyra
entry="$prefix/share/applications/fenyra.desktop"
check "the desktop entry validates" desktop-file-validate "$entry"
check "the entry starts the program by its quoted full path" \
  has_line "$entry" "Exec=\"$prefix/share/fenyra/fenyra\""
for line in "Name=Fenyra" "Name[ja]=Fenyra ～ぽるみ～" "Icon=fenyra" "Categories=Game;"; do
  check "the entry holds $line" has_line "$entry" "$line"
done
check "the entry has a comment in English and in Japanese" \
  bash -c 'grep -q "^Comment=." "$1" && grep -q "^Comment\[ja\]=." "$1"' _ "$entry"
check "the icon is the game's own" same "$source/assets/pictures/mascot.png" \
  "$prefix/share/icons/hicolor/32x32/apps/fenyra.png"
check "installing writes no save" absent "$prefix/share/fenyra/Save.ini"
check "no half-written file stays behind" \
  test -z "$(find "$prefix" -name '*.installing')"

echo "== The desktop's folders"
home="$tmp/home"
data="$tmp/data"
install_for "$home" "$data" "$tmp/no-old" >"$tmp/out"
check "the game goes under XDG_DATA_HOME" test -x "$data/fenyra/fenyra"
check "the script names the game's folder" test "$(cat "$tmp/out")" = "$data/fenyra"
check "the entry and the icon go under XDG_DATA_HOME" \
  test -f "$data/applications/fenyra.desktop" -a -f "$data/icons/hicolor/32x32/apps/fenyra.png"
check "the command goes into ~/.local/bin" \
  test "$(realpath "$home/.local/bin/fenyra")" = "$(realpath "$data/fenyra/fenyra")"
check "the entry starts the game in XDG_DATA_HOME" \
  has_line "$data/applications/fenyra.desktop" "Exec=$data/fenyra/fenyra"
for xdg in - "" relative/data; do
  other="$tmp/home-${xdg//\//-}"
  mkdir -p "$other"
  (cd "$tmp" && install_for "$other" "$xdg" "$tmp/no-old" >/dev/null)
  check "XDG_DATA_HOME '${xdg}' means ~/.local/share" test -x "$other/.local/share/fenyra/fenyra"
done

echo "== The save of an earlier version"
old="$tmp/build-release"
mkdir -p "$old"
head -c 76 /dev/urandom >"$old/Save.ini"
cp "$old/Save.ini" "$tmp/old-bytes"
install_for "$home" "$data" "$old" >/dev/null 2>&1
check "an earlier save is carried over" same "$tmp/old-bytes" "$data/fenyra/Save.ini"
check "the earlier save stays where it was" same "$tmp/old-bytes" "$old/Save.ini"
check "a note beside it says where the game went" grep -q "$data/fenyra/Save.ini" "$old/Save.ini.copied.txt"
rm "$data/fenyra/Save.ini"  # the player wipes the game
install_for "$home" "$data" "$old" >/dev/null 2>&1
check "it is carried over once: a wiped game stays wiped" absent "$data/fenyra/Save.ini"

other="$tmp/other-old"
mkdir -p "$other"
head -c 90 /dev/urandom >"$other/Save.ini"
head -c 80 /dev/urandom >"$data/fenyra/Save.ini"
cp "$data/fenyra/Save.ini" "$tmp/installed-bytes"
install_for "$home" "$data" "$other" >/dev/null 2>&1
check "an earlier save never replaces the installed one" same "$tmp/installed-bytes" "$data/fenyra/Save.ini"
check "and is not marked as carried" absent "$other/Save.ini.copied.txt"

rm "$data/fenyra/Save.ini"
touch "$other/.Save.ini.lock"  # the earlier version still runs
install_for "$home" "$data" "$other" >/dev/null 2>&1
check "the save of a running earlier game waits" absent "$data/fenyra/Save.ini"
rm "$other/.Save.ini.lock"
install_for "$home" "$data" "$other" >/dev/null 2>&1
check "and is carried over once that game has ended" same "$other/Save.ini" "$data/fenyra/Save.ini"

linked="$tmp/linked-old"
mkdir -p "$linked" "$tmp/synced"
head -c 70 /dev/urandom >"$tmp/synced/Save.ini"
ln -s ../synced/Save.ini "$linked/Save.ini"
linked_home="$tmp/linked-home"
install_for "$linked_home" - "$linked" >/dev/null 2>&1
check "a linked earlier save stays where its link leads" \
  test "$(realpath "$linked_home/.local/share/fenyra/Save.ini")" = "$(realpath "$tmp/synced/Save.ini")"

echo "== Installing again"
head -c 100 /dev/urandom >"$data/fenyra/Save.ini"
cp "$data/fenyra/Save.ini" "$tmp/kept-bytes"
before=$(stat -c %i "$data/fenyra/fenyra")
install_for "$home" "$data" "$tmp/no-old" >/dev/null
check "installing again keeps the save" same "$tmp/kept-bytes" "$data/fenyra/Save.ini"
check "installing again puts a new program in place" test "$(stat -c %i "$data/fenyra/fenyra")" != "$before"

echo "== A running game updated under its feet"
rm "$data/fenyra/Save.ini"
HOME="$home" QT_QPA_PLATFORM=offscreen "$home/.local/bin/fenyra" >"$tmp/game.log" 2>&1 &
game_pid=$!
for _ in $(seq 300); do
  [ -e "$data/fenyra/.Save.ini.lock" ] && break
  sleep 0.1
done
check "the game started from the command holds the save in its folder" test -e "$data/fenyra/.Save.ini.lock"
install_for "$home" "$data" "$tmp/no-old" >/dev/null
check "the program was replaced while the game ran" same "$build/fenyra" "$data/fenyra/fenyra"
check "the game runs on" kill -0 "$game_pid"
kill -TERM "$game_pid"
wait "$game_pid"
game_pid=
check "at its end the game saved into its folder" test -s "$data/fenyra/Save.ini"
check "and gave up its lock" absent "$data/fenyra/.Save.ini.lock"
check "nothing was saved beside the command" absent "$home/.local/bin/Save.ini"

echo "Totals: $failures failed"
[ "$failures" -eq 0 ]
