#!/usr/bin/env bash
# The same seed plays the same game on both builds: the sim built for the web (under node) and the
# desktop's give the same summary (the wall-clock speed left out). Needs both builds.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
desktop="$here/build/release/src/app/pumped"
web="$here/build/web/game/src/app/pumped_node.js"
[ -x "$desktop" ] || "$here/scripts/build.sh" release >/dev/null
strip() { python3 -c 'import json,sys; d=json.load(sys.stdin); d.pop("simSecondsPerWallSecond",None); print(json.dumps(d,sort_keys=True))'; }
status=0
for seed in ${PUMPED_COMPARE_SEEDS:-1 2 3}; do
  a=$("$desktop" sim --json --seed "$seed" --minutes "${PUMPED_COMPARE_MINUTES:-10}" 2>/dev/null | strip)
  b=$(node --no-experimental-fetch "$web" sim --json --seed "$seed" --minutes "${PUMPED_COMPARE_MINUTES:-10}" 2>/dev/null | strip)
  if [ "$a" = "$b" ]; then echo "ok   seed $seed: the web build's sim gives the desktop's summary"
  else echo "FAIL seed $seed: the web build's sim differs from the desktop's"; status=1; fi
done
exit $status
