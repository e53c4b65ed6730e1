#!/usr/bin/env bash
# Builds Orvane (installing what is missing) and starts the game. Extra arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && " $* " != *" --headless "* ]]; then
  echo "orvane: no display found; run it headless instead: ./build/orvane --headless --seconds 60 --report -" >&2
  exit 1
fi
exec "$root/build/orvane" "$@"
