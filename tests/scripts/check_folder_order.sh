#!/usr/bin/env bash
# check_folder_order.sh CHECKER: the folder-order checks (the runtime's and the game's) on small
# trees, one case a row: what the tree holds beyond a clean one, and whether the check passes or
# which line it reports.
set -uo pipefail
checker=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A clean tree: three levels, two folders side by side in the middle.
clean() {
  rm -rf "$tmp/t"
  mkdir -p "$tmp/t/docs" "$tmp/t/runtime/"{app,net,text,core}
  cat >"$tmp/t/docs/runtime.md" <<'DOC'
# rt
## Folder order
```
app/              the top
net/ text/        side by side
core/             the bottom
```
```
other/            a later block is not the order
```
DOC
  printf '#include "runtime/net/A.h"\n#include "runtime/text/B.h"\n#include "runtime/core/C.h"\n' >"$tmp/t/runtime/app/App.cpp"
  printf '#include "runtime/core/C.h"\n#include "runtime/net/A.h"\n' >"$tmp/t/runtime/net/A.cpp"
  printf '#pragma once\n#include <string>\n#include "runtime/core/C.h"\n' >"$tmp/t/runtime/text/B.h"
  printf '#pragma once\n' >"$tmp/t/runtime/core/C.h"
  # The game over it: four levels, two folders side by side, the runtime at the bottom.
  mkdir -p "$tmp/t/"{app,shell,care,services,tests}
  cat >"$tmp/t/README.md" <<'DOC'
# game
### Folder order
```
app/           the top
shell/ care/   side by side
services/      shared
runtime/       the bottom
```
DOC
  printf '#include "shell/A.h"\n#include "care/B.h"\n#include "runtime/core/C.h"\n' >"$tmp/t/app/main.cpp"
  printf '#pragma once\n#include "services/S.h"\n#include "shell/A2.h"\n' >"$tmp/t/shell/A.h"
  printf '#pragma once\n#include "runtime/net/A.h"\n' >"$tmp/t/care/B.h"
  printf '#pragma once\n#include "runtime/core/C.h"\n' >"$tmp/t/services/S.h"
  printf '#include "app/X.h"\n#include "shell/A.h"\n' >"$tmp/t/tests/T.cpp"
}

failures=0
# name | shell that changes the clean tree | expected: "pass" or text the report must hold
while IFS='|' read -r name change expect; do
  clean
  (cd "$tmp/t" && eval "$change")
  out=$("$checker" "$tmp/t" 2>&1); status=$?
  if [ "$expect" = pass ]; then
    [ $status -eq 0 ] || { echo "$name: expected a pass, got: $out"; failures=$((failures + 1)); }
  elif [ $status -eq 0 ] || [[ $out != *"$expect"* ]]; then
    echo "$name: expected a failure naming \"$expect\", got ($status): $out"; failures=$((failures + 1))
  fi
done <<'CASES'
clean tree passes|true|pass
downward includes with spaces pass|printf '#  include "runtime/core/C.h"\n' >>runtime/text/B.h|pass
the builder may include upward|mkdir -p runtime/core && printf '#include "runtime/app/App.h"\n' >runtime/core/Runtime.cpp|pass
an upward include fails at its line|printf '#pragma once\n\n#include "runtime/app/App.h"\n' >runtime/core/D.h|runtime/core/D.h:3: core/ includes app/, which is above it
a folder on the same line fails|printf '#include "runtime/text/B.h"\n' >>runtime/net/A.cpp|runtime/net/A.cpp:3: net/ includes text/, which is on its own line
an include of the game fails|printf '#include "services/bus/Bus.h"\n' >>runtime/net/A.cpp|includes "services/bus/Bus.h" from outside runtime/
a folder not placed fails|mkdir runtime/extra|runtime/extra/ is not in the folder order
a placed folder that is gone fails|rm -r runtime/text|names text/, which runtime/ does not have
a doc without the order fails|printf '# rt\n' >docs/runtime.md|no folder order
a game folder including upward fails|printf '#include "shell/A.h"\n' >>services/S.h|services/S.h:3: services/ includes shell/, which is above it in the folder order of README.md
game folders on one line fail|printf '#include "shell/A.h"\n' >>care/B.h|care/B.h:3: care/ includes shell/, which is on its own line
the game including the tests fails|printf '#include "tests/T.h"\n' >>shell/A.h|includes "tests/T.h" from outside the folder order
a game folder not placed fails|mkdir extra && printf '#pragma once\n' >extra/E.h|extra/ is not in the folder order
a README without the order fails|printf '# game\n' >README.md|README.md: no folder order
CASES
exit $((failures > 0))
