#!/usr/bin/env bash
# run.sh EXE SCRIPT DATA_DIR: one end-to-end script, headless, on a fresh data folder.
# A first line "#! OPTIONS..." adds options for that script (--root SYMBOL, --seed N, ...).
# Lines "#= ..." say what the run must give (without them: exit status 0):
#   #= status N         the exit status is N
#   #= stderr TEXT      standard error contains TEXT
#   #= trace TEXT       the trace contains TEXT
#   #= repeatable       a second run on the same fresh data folder writes the same trace
#   #= then FILE        once the run has passed, FILE (beside the script, with its own "#!" and
#                       "#= services" lines) runs over the same data folder and must exit 0: a
#                       later visit of the player
#   #= services FIXTURE the fake consent and publisher services (tests/fake_services/) play
#                       FIXTURE (a file of tests/services/, or an absolute path) for the run: the
#                       game gets a settings file whose consentUrl and publisherUrl point at them
#                       (the script's own --settings, or config/settings.json, with those two
#                       changed), the script's "expect served" reads their request log, and the
#                       trace has their port written as PORT (so runs on other ports compare equal)
# The services program comes from GLIM_SERVICES, else from the build tree beside EXE.
set -uo pipefail
exe=$1 script=$2 data=$3
src=$(cd "$(dirname "$0")/../.." && pwd)
services_exe=${GLIM_SERVICES:-$(cd "$(dirname "$exe")/.." && pwd)/tests/fake_services/glimmerfoal_services}

# The "#!" options of a script file.
head_options() {
  local head
  head=$(head -1 "$1")
  if [[ $head == '#!'* ]]; then read -r -a opts <<<"${head#\#!}"; else opts=(); fi
}
# The "#= services" fixture of a script file ("" for none).
services_of() {
  local line
  line=$(grep -m1 '^#= services ' "$1" || true)
  echo "${line#'#= services '}"
}

extra=()
lib="$(dirname "$script")/$(basename "$script" .play).json"
[ -f "$lib" ] && extra+=(--library "$lib")
[ -f "$(dirname "$script")/library.json" ] && extra+=(--library "$(dirname "$script")/library.json")
head_options "$script"
extra+=("${opts[@]}")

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

services_pid="" port=""
stop_services() {
  if [ -n "$services_pid" ]; then
    kill "$services_pid" 2>/dev/null
    wait "$services_pid" 2>/dev/null
    services_pid=""
  fi
}
trap stop_services EXIT

problem() {
  stop_services
  echo "e2e $(basename "$script"): $*" >&2
  echo "--- stderr:" >&2; cat "$data.stderr" >&2 2>/dev/null
  if [ -f "$data.services.log" ]; then
    echo "--- requests served:" >&2; cat "$data.services.log" >&2
  fi
  echo "--- trace (last 40 lines):" >&2; tail -40 "$data/trace.txt" >&2 2>/dev/null
  exit 1
}

# Starts the services for FIXTURE; the options of the game (in run_args) get --settings of a
# file that points at them. Fails the test when they do not come up.
start_services() {
  local fixture=$1 base="$src/config/settings.json" i
  [[ $fixture == /* ]] || fixture="$src/tests/services/$fixture"
  # The script's own settings are the ones the services' address goes into.
  for ((i = 0; i < ${#run_args[@]}; i++)); do
    if [ "${run_args[$i]}" = --settings ] && [ $((i + 1)) -lt ${#run_args[@]} ]; then
      base=${run_args[$((i + 1))]}
      [[ $base == /* ]] || base="$src/$base"
      run_args[$((i + 1))]="$data.settings.json"
    fi
  done
  [[ " ${run_args[*]} " == *" $data.settings.json "* ]] || run_args+=(--settings "$data.settings.json")
  rm -f "$data.services.port" "$data.services.log"
  "$services_exe" "$fixture" --log "$data.services.log" --settings-out "$data.settings.json" \
    --settings-from "$base" --lifetime 900 >"$data.services.port" 2>"$data.services.stderr" &
  services_pid=$!
  for ((i = 0; i < 200; i++)); do
    port=$(head -1 "$data.services.port" 2>/dev/null)
    [ -n "$port" ] && break
    if ! kill -0 "$services_pid" 2>/dev/null; then
      wait "$services_pid" 2>/dev/null
      services_pid=""
      echo "e2e $(basename "$script"): the fake services did not start:" >&2
      cat "$data.services.stderr" >&2
      exit 1
    fi
    sleep 0.05
  done
  [ -n "$port" ] || problem "the fake services did not say their port within 10 s"
  export GLIM_SERVICES_LOG="$data.services.log"
}

# One run of the game: SCRIPT with the given options, on the data folder as it is.
run_game() {
  local next=$1 fixture
  shift
  run_args=("$@")
  fixture=$(services_of "$next")
  [ -n "$fixture" ] && start_services "$fixture"
  (cd "$src" && exec "$exe" --headless --data "$data" --trace "$data/trace.txt" --script "$next" "${run_args[@]}") \
    2>"$data.stderr"
  local status=$?
  if [ -n "$fixture" ]; then
    stop_services
    # The services' port is the one thing that differs between runs.
    sed -i -E "s/127\.0\.0\.1:${port}([^0-9]|$)/127.0.0.1:PORT\1/g" "$data/trace.txt" "$data.stderr"
  fi
  return $status
}

run() {
  rm -rf "$data"; mkdir -p "$data"
  run_game "$script" "${extra[@]}"
}

# A later visit: the next script over the data folder as the run before left it.
visit() {
  local next=$1
  head_options "$next"
  mv "$data/trace.txt" "$data/trace-before-$(basename "$next" .play).txt"
  run_game "$next" "${opts[@]}"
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
