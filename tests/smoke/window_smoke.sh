#!/usr/bin/env bash
# The real game window under a virtual X server: runs a few seconds, clicks the middle once through SDL's
# event queue, saves a screenshot and checks that it shows a picture. Once with the renderer SDL picks,
# once with the software renderer. Then F11 once (full screen: a whole picture the size of the display,
# though no window manager answers) and twice (back to the window's own size).
# Usage: window_smoke.sh ORVANE PNGCHECK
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

f11() { # presses, expected capture size
    local presses=$1 size=$2 out="$work/f11-$1"
    mkdir -p "$out/data"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$orvane" --data-dir "$out/data" --seed 7 --screen 450x800 \
        --quit-after 4 --press-f11 "$presses" --capture "$out/shot.png" >"$out/stdout" 2>"$out/stderr" ||
        { echo "FAIL (F11 x$presses): orvane exited with $?"; cat "$out/stderr"; exit 1; }
    [[ $(grep -c "press-f11: pressing F11" "$out/data/orvane.log") == "$presses" ]] ||
        { echo "FAIL (F11 x$presses): the key presses did not all happen"; cat "$out/data/orvane.log"; exit 1; }
    # Letterbox bars may cover much of a landscape display, but never three quarters of it.
    "$pngcheck" "$out/shot.png" --size "$size" --max-share 75 ||
        { echo "FAIL (F11 x$presses): the picture is not whole at $size"; exit 1; }
}

command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/deps.sh installs it)"; exit 1; }
run default
run software SDL_RENDER_DRIVER=software
f11 1 1280x1024
f11 2 450x800
echo "window smoke test passed"
