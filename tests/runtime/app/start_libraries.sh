#!/usr/bin/env bash
# A headless start opens neither the window and sound library (SDL2), nor the synthesiser
# (FluidSynth), nor, until a request goes out, the HTTP library (libcurl): each is opened when
# first needed. The loader lists every file it maps, those opened later included.
# Usage: start_libraries.sh GLIMMERFOAL GLIMMERFOAL_SCREENS LOCMENU_LIBRARY WORKDIR
set -u
game=$1 screens=$2 library=$3 work=$4
rm -rf "$work" && mkdir -p "$work/game" "$work/screens"
status=0
check() {  # NAME PATTERN COMMAND...
  local name=$1 pattern=$2
  shift 2
  local mapped
  mapped=$(LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -oE "file=[^ ]*($pattern)[^ ]*" | sort -u)
  if [ -n "$mapped" ]; then
    echo "$name opened: $mapped"
    status=1
  fi
}
# The language menu asks for nothing over the network.
check "the language menu's headless start" "libSDL2|libfluidsynth|libcurl" \
  "$screens" --headless --data "$work/screens" --root LocMenuTestScreen --library "$library" --frames 2
# The game's first frames ask the consent service, so libcurl may come; the others never do.
check "the game's headless start" "libSDL2|libfluidsynth" "$game" --headless --data "$work/game" --frames 60
[ $status = 0 ] && echo "no library opened before it was needed"
exit $status
