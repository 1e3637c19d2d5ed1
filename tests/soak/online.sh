#!/usr/bin/env bash
# online.sh SOAK child|adult WORK SOAK_OPTIONS...: a soak against the fake services
# (SOAK_OPTIONS name --services) that also fails when a request it sent breaks the rule for the
# fixture's player: for a child no device id and no installed games, at every age each value
# percent-encoded and of its grammar.
set -uo pipefail
soak=$1 age=$2 work=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
"$soak" --work "$work" --keep "$@" || exit 1
"$here/../privacy/check.sh" "$age" - "$work/served.log" - - ||
  { echo "soak: FAILED: a request broke the child rule ($work/served.log)" >&2; exit 1; }
echo "soak: every request kept the rule for a $age"
