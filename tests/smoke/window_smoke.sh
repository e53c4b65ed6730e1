#!/usr/bin/env bash
# The real game window under a virtual X server: runs a few seconds, clicks the middle once through SDL's
# event queue, saves a screenshot and checks that it shows a picture. Once with the renderer SDL picks,
# once with the software renderer. Usage: window_smoke.sh ORVANE PNGCHECK
set -euo pipefail
orvane=$1 pngcheck=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-smoke-XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

run() { # name, extra environment
    local name=$1; shift
    local out="$work/$name"
    mkdir -p "$out/data"
    env "$@" xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$orvane" --data-dir "$out/data" --seed 7 --quit-after 4 --capture "$out/shot.png" --click-once \
        >"$out/stdout" 2>"$out/stderr" || { echo "FAIL ($name): orvane exited with $?"; cat "$out/stderr"; exit 1; }
    grep -q "renderer " "$out/data/orvane.log" && grep "renderer " "$out/data/orvane.log" | head -1
    if ! grep -q "click-once: finger 0 down" "$out/data/orvane.log"; then
        echo "FAIL ($name): the click did not reach the game"; cat "$out/data/orvane.log"; exit 1
    fi
    grep "click-once: finger 0 down" "$out/data/orvane.log"
    "$pngcheck" "$out/shot.png" || { echo "FAIL ($name): the screenshot looks blank"; exit 1; }
}

command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/deps.sh installs it)"; exit 1; }
run default
run software SDL_RENDER_DRIVER=software
echo "window smoke test passed"
