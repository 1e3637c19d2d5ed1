#!/usr/bin/env bash
# check.sh child|adult TRACE REQUEST_LOG DEVICE DATA: the child rule over one session. Prints
# every breach and fails when there is one. TRACE "-": the request log alone (the soak's, whose
# traces are many); DEVICE and DATA "-": no identifiers of their own to look for.
#   at every age: no identifier in the trace (the device's ids, the stored device id, anything
#   shaped like one, an unmasked udid or device_id); every URL value of the publisher's and the
#   consent service's requests percent-encoded and of its grammar.
#   for a child: no advertising id asked for, no udid/device_id sent, installed_games=null
#   everywhere, no push registration, crash reporting off, every advert load a child's.
set -uo pipefail
age=$1 trace=$2 log=$3 device=$4 data=$5
breaches=0
breach() { echo "BREACH: $*" >&2; breaches=$((breaches + 1)); }

[ "$trace" = - ] || [ -s "$trace" ] || { echo "check.sh: no trace $trace" >&2; exit 2; }
[ -f "$log" ] || { echo "check.sh: no request log $log" >&2; exit 2; }

# The identifiers this session could hold: the device's own and whatever the game stored.
ids=()
[ "$device" = - ] || for field in .application.deviceId .adId.id .push.token; do
  v=$(jq -r "$field // empty" "$device")
  [ -n "$v" ] && ids+=("$v")
done
[ "$data" = - ] || while IFS= read -r v; do ids+=("$v"); done < <(grep -rhoE '[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}' "$data" --exclude=trace*.txt 2>/dev/null | sort -u)
[ "$trace" = - ] || for id in "${ids[@]}"; do
  grep -qF -- "$id" "$trace" && breach "an identifier in the trace: $(grep -nF -- "$id" "$trace" | head -1 | cut -c1-160)"
done
if [ "$trace" != - ] && grep -qE '[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}' "$trace"; then
  breach "something shaped like an identifier in the trace: $(grep -nE '[0-9a-fA-F]{8}-([0-9a-fA-F]{4}-){3}[0-9a-fA-F]{12}' "$trace" | head -1 | cut -c1-160)"
fi
if [ "$trace" != - ] && grep -E '(udid|device_id)=' "$trace" | grep -vqE '(udid|device_id)=\*\*\*'; then
  breach "an unmasked device id in the trace: $(grep -E '(udid|device_id)=[^*]' "$trace" | head -1 | cut -c1-160)"
fi

# Every request's query (and a form body): each value encoded and of its grammar.
bad=$(awk -v age="$age" '
  # (no interval expressions: not every awk has them)
  function hexkey(v) { return length(v) == 32 && v ~ /^[0-9a-f]+$/ }
  function hexkeys(v,   n, i, p) {
    gsub(/%2C/, ",", v); if (v == "") return 1
    n = split(v, p, ","); for (i = 1; i <= n; i++) if (!hexkey(p[i])) return 0
    return 1
  }
  function grammar(k, v) {
    if (k == "key") return hexkey(v)
    if (k ~ /^(id_campaign|game_id|master_id|interstitial_creative_id|id_game|creative_id)$/) return v ~ /^-?[0-9]+$/ && length(v) <= 20
    if (k == "age") return v ~ /^(G|PG|T|MA)?$/
    if (k == "installed_games") return v == "null" || hexkeys(v)
    if (k ~ /^(install|instantiate)$/) return v == "true" || v == "false"
    if (k == "id_campaigns") return v ~ /^([0-9]+_[0-9]+,)*([0-9]+_[0-9]+)?$/
    return 1
  }
  function pairs(text, where,   n, i, p, eq, k, v) {
    n = split(text, p, "&")
    for (i = 1; i <= n; i++) {
      if (p[i] == "") continue
      eq = index(p[i], "=")
      if (eq == 0) { k = p[i]; v = "" } else { k = substr(p[i], 1, eq - 1); v = substr(p[i], eq + 1) }
      if (k == "r" && where == "query") { if (v !~ /^[A-Za-z]+\/[A-Za-z]+$/) print "a route not of its form: " $0; continue }
      if (k !~ /^[A-Za-z_][A-Za-z0-9_]*$/) print "a key not of its form (" k "): " $0
      if (v !~ /^([A-Za-z0-9._~,-]|%[0-9A-F][0-9A-F])*$/) print "a value not percent-encoded (" k "): " $0
      else if (!grammar(k, v)) print "a value not of its grammar (" k "): " $0
      if (age == "child" && (k == "udid" || k == "device_id")) print "a device id sent for a child: " $0
      if (age == "child" && k == "installed_games" && v != "null") print "installed games sent for a child: " $0
    }
  }
  {
    target = $3; body = ""
    if (NF > 3) { body = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ /, "", body) }
    q = index(target, "?")
    if (q > 0) pairs(substr(target, q + 1), "query")
    if (body != "") pairs(body, "body")
  }' "$log")
[ -n "$bad" ] && while IFS= read -r line; do breach "$line"; done <<<"$bad"

if [ "$age" = child ] && [ "$trace" != - ]; then
  grep -q '^@adid\|@adid ' "$trace" && breach "the advertising id asked for a child: $(grep -m1 '@adid' "$trace")"
  grep -qE '@push (register$|registered)' "$trace" && breach "push registered for a child"
  grep -qF '@crashlytics collection on' "$trace" && breach "crash reporting on for a child"
  grep -qF '@crashlytics collection off' "$trace" || breach "crash reporting never switched off for a child"
  while IFS= read -r line; do
    [[ $line == *" npa=1 rating=G"* ]] || breach "an advert load without the child tags: $line"
  done < <(grep -F '@ad load ' "$trace")
  while IFS= read -r line; do
    [[ $line == *"rating=G underAge=1 childDirected=1"* ]] || breach "an advert configuration without the child tags: $line"
  done < <(grep -F '@ad config ' "$trace")
fi
[ "$breaches" = 0 ] || { echo "$breaches breaches" >&2; exit 1; }
