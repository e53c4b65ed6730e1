#!/usr/bin/env bash
# Sharing in the real game window under a virtual X server: the game shares once, as the share button
# does; the picture and the text must be kept in the data folder's share/ under the date and time, the
# text must reach the clipboard, and the screenshot (the share sheet over the battle) must show a picture.
# Usage: share_smoke.sh ORVANE PNGCHECK
set -euo pipefail
orvane=$1 pngcheck=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/orvane-share-XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_RUNTIME_DIR" "$work/data" && chmod 700 "$XDG_RUNTIME_DIR"

command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/deps.sh installs it)"; exit 1; }
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$orvane" --data-dir "$work/data" --seed 7 --share-after 1.5 --quit-after 3.5 --capture "$work/shot.png" \
    >"$work/stdout" 2>"$work/stderr" || { echo "FAIL: orvane exited with $?"; cat "$work/stderr"; exit 1; }

shopt -s nullglob
pngs=("$work"/data/share/*.png) txts=("$work"/data/share/*.txt)
[[ ${#pngs[@]} -eq 1 && ${#txts[@]} -eq 1 ]] || { echo "FAIL: expected one picture and one text in share/"; ls -l "$work/data/share" || true; cat "$work/data/orvane.log"; exit 1; }
[[ $(basename "${pngs[0]}") =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}\.png$ ]] || { echo "FAIL: ${pngs[0]} is not named by date and time"; exit 1; }
head -c 24 "${txts[0]}" | grep -q "Velmaris" || { echo "FAIL: the kept text does not start with the title"; exit 1; }
grep -q $'\r' "${txts[0]}" || { echo "FAIL: the kept text has no CR LF"; exit 1; }
"$pngcheck" "${pngs[0]}" || { echo "FAIL: the shared picture looks blank"; exit 1; }
grep -q "share: the text is on the clipboard" "$work/data/orvane.log" || { echo "FAIL: the text did not reach the clipboard"; cat "$work/data/orvane.log"; exit 1; }
"$pngcheck" "$work/shot.png" || { echo "FAIL: the screenshot looks blank"; exit 1; }
echo "share smoke test passed: $(basename "${pngs[0]}")"
