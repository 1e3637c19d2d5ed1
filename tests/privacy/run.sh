#!/usr/bin/env bash
# run.sh EXE ROW DATA: one row of matrix.txt, played as an end-to-end script (tests/e2e/run.sh)
# on a fresh data folder, then its request log and trace checked by check.sh.
set -uo pipefail
exe=$1 row=$2 data=$3
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
line=$(grep -E "^$row[[:space:]]*\|" "$here/matrix.txt") || { echo "privacy: no row $row" >&2; exit 2; }
IFS='|' read -r _ age fixture device before after <<<"$line"
trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; echo "${s%"${s##*[![:space:]]}"}"; }
age=$(trim "$age") fixture=$(trim "$fixture") device=$(trim "$device")

mkdir -p "$(dirname "$data")"
# The shipped device with the row's differences (its ids named, so the check knows them).
jq -s '.[0] * .[1]' "$src/config/device.json" "$here/$device" >"$data.device.json" || exit 2
script="$data.play"
{
  echo "#! --device $data.device.json"
  [ "$fixture" = - ] || echo "#= services $fixture"
  tr ';' '\n' <<<"$before" | sed 's/^ *//' | grep -v '^$'
  echo 'until trace "[BootUp]  +++[CONSENT_ACQUIRE]" 20000'
  tr ';' '\n' <<<"$after" | sed 's/^ *//' | grep -v '^$'
  cat "$here/session.play"
} >"$script"
"$src/tests/e2e/run.sh" "$exe" "$script" "$data" || exit 1
log="$data.services.log"
if [ "$fixture" = - ]; then
  # No services: the requests the game tried, from its trace, stand in for their log.
  log="$data.tried.log"
  sed -n 's|^@http \([A-Z]*\) [a-z]*://[^/]*\(/.*\)$|none \1 \2|p' "$data/trace.txt" >"$log"
fi
"$here/check.sh" "$age" "$data/trace.txt" "$log" "$data.device.json" "$data" || {
  echo "privacy $row: the $age's session above broke the rule" >&2
  exit 1
}
echo "privacy $row: passed"
