#!/usr/bin/env bash
# bad_input.sh RUN_SH EXE SERVICES_EXE WORK: a script whose fixture cannot be served fails
# tests/e2e/run.sh at once, with the services' message: a fixture that is not JSON, one that names
# a missing body file, one that names a port in use.
set -uo pipefail
run_sh=$1 exe=$2 services=$3 work=$4
rm -rf "$work"; mkdir -p "$work"
cleanup() { [ -n "${busy_pid:-}" ] && kill "$busy_pid" 2>/dev/null; }
trap cleanup EXIT

# A port in use: that of a services program of the test's own.
echo '{"about": "takes a port", "routes": []}' >"$work/busy.json"
"$services" "$work/busy.json" --lifetime 120 >"$work/busy.port" 2>/dev/null &
busy_pid=$!
for _ in $(seq 100); do [ -s "$work/busy.port" ] && break; sleep 0.05; done
busy_port=$(head -1 "$work/busy.port")
[ -n "$busy_port" ] || { echo "bad_input: the first services did not start" >&2; exit 1; }

failed=0
check() {
  local name=$1 fixture_text=$2 want=$3
  printf '%s\n' "$fixture_text" >"$work/$name.json"
  printf '#! --root E2E_Stage\n#= services %s\nframes 1\n' "$work/$name.json" >"$work/$name.play"
  local started=$SECONDS out status
  out=$(GLIM_SERVICES=$services "$run_sh" "$exe" "$work/$name.play" "$work/$name-data" 2>&1)
  status=$?
  if [ "$status" = 0 ]; then
    echo "bad_input $name: run.sh passed" >&2; failed=1
  elif [[ $out != *"$want"* ]]; then
    echo "bad_input $name: the message lacks \"$want\":" >&2; echo "$out" >&2; failed=1
  elif [ $((SECONDS - started)) -gt 10 ]; then
    echo "bad_input $name: took $((SECONDS - started)) s" >&2; failed=1
  else
    echo "bad_input $name: fails with \"$want\""
  fi
}
check not_json '{"routes": [' "$work/not_json.json: not valid JSON"
check missing_file '{"routes": [{"path": "/consent.php", "file": "gone.txt"}]}' \
  "routes[0].file: no such file $work/gone.txt"
check port_in_use "{\"port\": $busy_port, \"routes\": []}" "port $busy_port on 127.0.0.1 is in use"
exit $failed
