#!/usr/bin/env bash
# run.sh EXE SCRIPT DATA_DIR: one end-to-end script, headless, on a fresh data folder.
# A first line "#! OPTIONS..." adds options for that script (--root SYMBOL, --seed N, ...).
# Lines "#= ..." say what the run must give (without them: exit status 0):
#   #= status N       the exit status is N
#   #= stderr TEXT    standard error contains TEXT
#   #= trace TEXT     the trace contains TEXT
#   #= repeatable     a second run on the same fresh data folder writes the same trace
#   #= then FILE      once the run has passed, FILE (beside the script, with its own "#!" line)
#                     runs over the same data folder and must exit 0: a later visit of the player
set -uo pipefail
exe=$1 script=$2 data=$3
src=$(cd "$(dirname "$0")/../.." && pwd)
extra=()
lib="$(dirname "$script")/$(basename "$script" .play).json"
[ -f "$lib" ] && extra+=(--library "$lib")
[ -f "$(dirname "$script")/library.json" ] && extra+=(--library "$(dirname "$script")/library.json")
head=$(head -1 "$script")
if [[ $head == '#!'* ]]; then read -r -a more <<<"${head#\#!}"; extra+=("${more[@]}"); fi

want_status=0 repeatable=0
want_stderr=() want_trace=() then=()
while IFS= read -r line || [ -n "$line" ]; do
  case $line in
    '#= status '*) want_status=${line#'#= status '} ;;
    '#= stderr '*) want_stderr+=("${line#'#= stderr '}") ;;
    '#= trace '*) want_trace+=("${line#'#= trace '}") ;;
    '#= repeatable'*) repeatable=1 ;;
    '#= then '*) then+=("$(dirname "$script")/${line#'#= then '}") ;;
  esac
done <"$script"

run() {
  rm -rf "$data"; mkdir -p "$data"
  (cd "$src" && exec "$exe" --headless --data "$data" --trace "$data/trace.txt" --script "$script" "${extra[@]}") \
    2>"$data.stderr"
}

problem() {
  echo "e2e $(basename "$script"): $*" >&2
  echo "--- stderr:" >&2; cat "$data.stderr" >&2
  echo "--- trace (last 40 lines):" >&2; tail -40 "$data/trace.txt" >&2 2>/dev/null
  exit 1
}

# A later visit: the next script over the data folder as the run before left it.
visit() {
  local next=$1 more=() head
  head=$(head -1 "$next")
  if [[ $head == '#!'* ]]; then read -r -a more <<<"${head#\#!}"; fi
  mv "$data/trace.txt" "$data/trace-before-$(basename "$next" .play).txt"
  (cd "$src" && exec "$exe" --headless --data "$data" --trace "$data/trace.txt" --script "$next" "${more[@]}") \
    2>"$data.stderr"
}

run; status=$?
[ "$status" = "$want_status" ] || problem "exit status $status, expected $want_status"
for text in "${want_stderr[@]}"; do
  grep -qF -- "$text" "$data.stderr" || problem "standard error lacks: $text"
done
for text in "${want_trace[@]}"; do
  grep -qF -- "$text" "$data/trace.txt" || problem "the trace lacks: $text"
done
if [ "$repeatable" = 1 ]; then
  cp "$data/trace.txt" "$data.first-trace"
  run; status=$?
  [ "$status" = "$want_status" ] || problem "second run: exit status $status, expected $want_status"
  cmp -s "$data.first-trace" "$data/trace.txt" || {
    diff "$data.first-trace" "$data/trace.txt" | head -20 >&2
    problem "a second run on the same fresh data folder wrote another trace"
  }
fi
for next in "${then[@]}"; do
  visit "$next"; status=$?
  [ "$status" = 0 ] || problem "the later visit $(basename "$next"): exit status $status"
done
echo "e2e $(basename "$script"): passed"
