#!/usr/bin/env bash
# Configures (once) and builds one preset. Usage: scripts/build.sh [preset]   (default: release)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-release}
cd "$here"
# PUMPED_WERROR=ON (as CI sets it) builds with warnings as errors; the choice stays with the build
# folder until it is set again.
if [ ! -f "build/$preset/build.ninja" ] || [ -n "${PUMPED_WERROR:-}" ]; then
  cmake --preset "$preset" ${PUMPED_WERROR:+"-DPUMPED_WERROR=$PUMPED_WERROR"} >/dev/null
fi
cmake --build --preset "$preset"
