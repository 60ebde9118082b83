#!/usr/bin/env bash
# The browser build's figures beside the desktop's: the page's frame time in headless Chromium,
# and the sim's speed (game seconds per wall second) built for the web under node and on the
# desktop. Run after ./web has built the page (and ./play or ./test the desktop build).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$here"
app=build/web/game/src/app
log=$(mktemp)
python3 scripts/web/serve.py "$app" --port 0 >"$log" &
server=$!
trap 'kill $server 2>/dev/null' EXIT
for _ in $(seq 50); do [ -s "$log" ] && break; sleep 0.1; done
PUMPED_WEB_MODULES="$here/build/web/node_modules" node bench/web/frames.mjs "$(head -1 "$log")"
speed() { python3 -c 'import json,sys; print(round(json.load(sys.stdin)["simSecondsPerWallSecond"]))'; }
minutes=${PUMPED_BENCH_MINUTES:-10}
echo "sim, seed 1, $minutes min: desktop $(build/release/src/app/pumped sim --json --seed 1 --minutes "$minutes" 2>/dev/null | speed)x," \
     "web under node $(node --no-experimental-fetch "$app/pumped_node.js" sim --json --seed 1 --minutes "$minutes" 2>/dev/null | speed)x real time"
