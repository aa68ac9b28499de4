# Installs the game; run by the build's install rules (see CMakeLists.txt), which
# set:
#   FENYRA_PROGRAM        the built program
#   FENYRA_BESIDE         what the program needs beside it at run time
#   FENYRA_ICON           the 32 x 32 icon
#   FENYRA_DESKTOP_ENTRY  the desktop entry, with @FENYRA_EXEC@ for its command
#   FENYRA_DATA_DIR       where the game's folder, the entry and the icon go
#   FENYRA_BIN_DIR        where the fenyra command goes
# Either folder is absolute or lies under CMAKE_INSTALL_PREFIX.
#
# The game's folder is <data>/fenyra: the program, what it needs beside it and,
# once the game has been closed, the player's Save.ini, which nothing here
# touches. Every file is written beside the one it replaces and renamed over it,
# so that a game running from the folder goes on with its own program (and saves
# into the folder at its close), and a game started meanwhile finds the old
# program or the new one, whole.

macro(fenyra_folder out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}")
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}")
  endif()
endmacro()

# Puts the file `source` into `folder` as `name`; with `entry` given, the desktop
# entry configured from `source`.
macro(fenyra_replace source folder name)
  set(_target "$ENV{DESTDIR}${folder}/${name}")
  message(STATUS "Installing: ${_target}")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${folder}")
  if("${ARGN}" STREQUAL "entry")
    configure_file("${source}" "${_target}.installing" @ONLY)
  else()
    file(COPY_FILE "${source}" "${_target}.installing")
  endif()
  file(RENAME "${_target}.installing" "${_target}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_target}")
endmacro()

fenyra_folder(_data "${FENYRA_DATA_DIR}")
fenyra_folder(_bin "${FENYRA_BIN_DIR}")
set(_game "${_data}/fenyra")

foreach(_file IN ITEMS "${FENYRA_PROGRAM}" ${FENYRA_BESIDE})
  get_filename_component(_name "${_file}" NAME)
  fenyra_replace("${_file}" "${_game}" "${_name}")
endforeach()

# The fenyra command: a link to the program, which finds its folder (and so its
# help and its save) through the link.
file(RELATIVE_PATH _link "${_bin}" "${_game}/fenyra")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${_bin}")
message(STATUS "Installing: $ENV{DESTDIR}${_bin}/fenyra -> ${_link}")
file(REMOVE "$ENV{DESTDIR}${_bin}/fenyra.installing")
file(CREATE_LINK "${_link}" "$ENV{DESTDIR}${_bin}/fenyra.installing" SYMBOLIC)
file(RENAME "$ENV{DESTDIR}${_bin}/fenyra.installing" "$ENV{DESTDIR}${_bin}/fenyra")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${_bin}/fenyra")

# The menu entry starts the program by its full path: the desktop's own path
# need not hold the fenyra command. A path with blanks or other reserved
# characters is quoted as desktop entries quote it.
set(FENYRA_EXEC "${_game}/fenyra")
string(REPLACE "%" "%%" FENYRA_EXEC "${FENYRA_EXEC}")
if(FENYRA_EXEC MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" FENYRA_EXEC "${FENYRA_EXEC}")
  string(REPLACE "\\" "\\\\" FENYRA_EXEC "${FENYRA_EXEC}")
  set(FENYRA_EXEC "\"${FENYRA_EXEC}\"")
endif()
fenyra_replace("${FENYRA_DESKTOP_ENTRY}" "${_data}/applications" "fenyra.desktop" entry)
fenyra_replace("${FENYRA_ICON}" "${_data}/icons/hicolor/32x32/apps" "fenyra.png")
