#!/usr/bin/env bash
# The screens as pictures: `orvane --screens DIR` on SDL's offscreen driver (no display), then every
# picture and the contact sheet checked for showing something. Usage: screens_smoke.sh ORVANE PNGCHECK
set -euo pipefail
orvane=$1 pngcheck=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-screens-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
env -u DISPLAY -u WAYLAND_DISPLAY "$orvane" --data-dir "$work/data" --screens "$work/shots" >"$work/stdout" 2>"$work/stderr" ||
    { echo "FAIL: orvane --screens exited with $?"; tail -20 "$work/stderr"; exit 1; }
count=0
for shape in 9x16 9x18 9x19 9x21 10x16 3x4; do
    for screen in battle status souls options; do
        f="$work/shots/${shape}_${screen}.png"
        [[ -f $f ]] || { echo "FAIL: $f is missing"; exit 1; }
        "$pngcheck" "$f" >/dev/null || { echo "FAIL: $f looks blank"; exit 1; }
        count=$((count + 1))
    done
done
"$pngcheck" "$work/shots/contact_sheet.png" >/dev/null || { echo "FAIL: the contact sheet looks blank"; exit 1; }
echo "screens smoke test passed: $count pictures and the contact sheet"
