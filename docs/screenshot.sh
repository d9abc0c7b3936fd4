#!/usr/bin/env bash
# Makes the README's pictures of the game in the simulator's window from scripted runs of demo stage 1
# driven by the built-in driver and stopped part-way: docs/play.png the view behind the car with the
# next notes on boards at the roadside, docs/editor.png with the pace-note editor opened over it by a
# double-click, the note ahead of the car highlighted and a note clicked, whose properties show beside;
# docs/recce.png with the recce panel over the editor while notes are written with keys.
# Usage: docs/screenshot.sh   (under xvfb-run when there is no display)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

PRESET=debug
source "$ROOT/bench/window-game.sh" "$@"

"$GAME/korvane-sim" run - <<'SCRIPT'
window
load
stage 1
drive 1450
frames 3
screenshot play.png
SCRIPT
cp "$GAME/play.png" "$ROOT/docs/play.png"
echo "docs/play.png written"

"$GAME/korvane-sim" run - <<'SCRIPT'
window
load
stage 1
drive 1450
dblclick 700 520
move 705 520
frames 40
click 100 243
move 705 520
frames 5
screenshot editor.png
SCRIPT
cp "$GAME/editor.png" "$ROOT/docs/editor.png"
echo "docs/editor.png written"

# The damage window and the camera editor open over the editor: each comes to the front as it opens.
"$GAME/korvane-sim" run - <<'SCRIPT'
window
load
stage 1
drive 1450
dblclick 700 520
move 705 520
frames 20
click 100 243
move 705 520
frames 2
dblclick 700 600 right
move 705 600
menu car-damage on
damage 105 0.5
damage 10 0.7
wait 600
report 100 10
frames 5
screenshot windows.png
SCRIPT
cp "$GAME/windows.png" "$ROOT/docs/windows.png"
echo "docs/windows.png written"

# Recce mode on a drive at 15 m/s: two notes written, a third being written.
"$GAME/korvane-sim" run - <<'SCRIPT'
window
load
stage 1
drive-at 15 100
dblclick 700 520
move 705 520
frames 20
key F9
key Left
key 4
key L
drive-at 15 130
key Return
drive-at 15 160
key Right
key 2
drive-at 15 175
key R
drive-at 15 190
key Left
drive-at 15 196
key 3
frames 3
screenshot recce.png
SCRIPT
cp "$GAME/recce.png" "$ROOT/docs/recce.png"
echo "docs/recce.png written"

# A small screen: every window is moved inside it whole.
printf '[Settings]\r\nXRes=800\r\nYRes=600\r\n' > "$GAME/RichardBurnsRally.ini"
"$GAME/korvane-sim" run - <<'SCRIPT'
window
load
stage 1
drive 1450
dblclick 700 560
move 705 560
frames 20
click 100 243
move 705 560
frames 2
dblclick 700 560 right
move 705 560
frames 5
screenshot editor-800x600.png
SCRIPT
cp "$GAME/editor-800x600.png" "$ROOT/docs/editor-800x600.png"
echo "docs/editor-800x600.png written"
