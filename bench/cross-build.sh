#!/usr/bin/env bash
# The browser build against the desktop one, on the same bot runs (seeds 1 to 5, 600 s):
# each recorded in one build replays in the other to the same line, and the game's work
# per frame in wasm under node beside native (wall_s of the headless run, which counts
# the frames only, not the start-up). Run from the repository after make build and make web.
#
#   bench/cross-build.sh [NATIVE_BIN] [WEB_JS]
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/lifeguard}
web=${2:-build-web/lifeguard.js}
scripts/cross-build-check "$native" "$web" 1 2 3 4 5 | tee /dev/stderr |
  awk '/^seed/ { n += $(NF-8); w += $(NF-3) } END { if (n > 0) printf "all five: native %.3f s, wasm %.3f s, wasm/native %.2f per frame\n", n, w, w / n }'
