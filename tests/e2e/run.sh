#!/usr/bin/env bash
# run.sh EXE SCRIPT DATA_DIR: one end-to-end script, headless, on a fresh data folder.
set -euo pipefail
exe=$1 script=$2 data=$3
rm -rf "$data"; mkdir -p "$data"
src=$(cd "$(dirname "$0")/../.." && pwd)
extra=()
lib="$(dirname "$script")/$(basename "$script" .play).json"
[ -f "$lib" ] && extra+=(--library "$lib")
[ -f "$(dirname "$script")/library.json" ] && extra+=(--library "$(dirname "$script")/library.json")
head=$(head -1 "$script")
# A first line "#! --root SYMBOL ..." adds options for that script.
if [[ $head == '#!'* ]]; then read -r -a more <<<"${head#\#!}"; extra+=("${more[@]}"); fi
cd "$src"
exec "$exe" --headless --data "$data" --trace "$data/trace.txt" --script "$script" "${extra[@]}"
