#!/usr/bin/env bash
# breaches.sh: check.sh refuses every line of breaches.txt, and passes a child's good requests
# and trace (below).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
while IFS='|' read -r age where line; do
  [[ $age == '#'* || -z $age ]] && continue
  age=${age// /} where=${where// /} line=${line# }
  : >"$work/log"
  # A trace line joins a child's good trace (crash reporting switched off).
  printf '@crashlytics collection off\n' >"$work/trace"
  if [ "$where" = log ]; then
    printf '%s\n' "$line" >"$work/log"
    trace=-
  else
    printf '%s\n' "$line" >>"$work/trace"
    trace=$work/trace
  fi
  if "$here/check.sh" "$age" "$trace" "$work/log" - - 2>/dev/null; then
    echo "not refused for a $age: $line" >&2; failed=1
  fi
done <"$here/breaches.txt"
cat >"$work/log" <<'GOOD'
200 GET /index.php?r=getAuth/index&key=5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f&install=true&instantiate=true&installed_games=null&age=
200 POST /index.php?r=sendData/click& id_game=31&creative_id=208&master_id=4711
200 GET /index.php?r=sendData/moreappsImpression&id_campaigns=520_60,520_61,520_62&master_id=4711
200 GET /consent.php?int_age=12&int_agree=1&str_country=str_EU
GOOD
printf '@crashlytics collection off\n@ad load interstitial ca-app-pub-0000000000000000/0000000002 npa=1 rating=G\n' >"$work/trace"
"$here/check.sh" child "$work/trace" "$work/log" - - || { echo "a child's good session refused" >&2; failed=1; }
[ "$failed" = 0 ] && echo "check.sh refuses every breach"
exit $failed
