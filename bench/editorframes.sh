#!/usr/bin/env bash
# The pace-note editor's list on a 2000-note stage (demo stage 1 with its notes replaced from a BTB
# file), in the simulator's window at XRes x YRes on Mesa's software renderer, side by side in one
# run, the cases interleaved over several rounds:
#   frames:  host frames with the list closed and with it open (goal: open at most 1.5x closed);
#   reports: a drive of the stage, timing the plug-in's position listeners per report (the callout
#            engine, and with the list open its car position, spinner and the highlight of the note
#            ahead, which runs at most every 500 ms of real time); the difference of the means is what
#            the open list costs a report, its highlight passes included at the drive's pace.
# Usage: bench/editorframes.sh [rounds] [frames per round]   (under xvfb-run when there is no display)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
ROUNDS=${1:-5}
FRAMES=${2:-300}

PRESET=release
source "$ROOT/bench/window-game.sh" "$@"
NOTES=2000
awk -v n=$NOTES 'BEGIN {
  printf "[PACENOTES]\ncount=%d\n", n
  for (i = 0; i < n; i++) printf "[P%d]\ntype=%d\ndistance=%d\nflag=0\n", i, i % 12, 20 + 3 * i
}' >"$GAME/many.ini"

# The same stage and notes in every case; "open" adds the double-click that opens the editor.
ORDER=(closed open)
declare -A OPEN=([closed]="" [open]="dblclick 600 500\nmove 605 500\n")
# The import's message box is closed with its OK button (at the box's fixed place) in both cases.
SETUP='window\nload\nstage 1\nmenu import-btb many.ini\nframes 1\nclick 512 451\nframes 1\n'

median_of() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
export GLIBC_TUNABLES=glibc.malloc.mmap_threshold=67108864  # as bench/frames.sh: one malloc regime for all

declare -A FRAME_MS MEAN_MS SLOWEST_MS
for ((round = 1; round <= ROUNDS; round++)); do
  for name in "${ORDER[@]}"; do
    out=$(printf "$SETUP${OPEN[$name]}frames 30\nframes %d\ndrive 6000\n" "$FRAMES" | "$GAME/korvane-sim" run -)
    grep -q "ead BTB file: Pace notes read" <<<"$out" || { echo "case $name: the notes were not read:" >&2; echo "$out" >&2; exit 1; }
    ms=$(sed -n "s/^frames $FRAMES: [0-9.]* ms per frame, median \([0-9.]*\) ms.*/\1/p" <<<"$out")
    read -r mean slowest < <(sed -n 's/^position reports: [0-9]*, the plug-in.s mean \([0-9.]*\) ms, slowest \([0-9.]*\) ms/\1 \2/p' <<<"$out")
    [[ -n "$ms" && -n "${mean:-}" ]] || { echo "case $name gave no timing:" >&2; echo "$out" >&2; exit 1; }
    FRAME_MS[$name]+="$ms "
    MEAN_MS[$name]+="$mean "
    SLOWEST_MS[$name]+="$slowest "
  done
done

med() { tr ' ' '\n' <<<"$1" | grep . | median_of; }
fc=$(med "${FRAME_MS[closed]}"); fo=$(med "${FRAME_MS[open]}")
mc=$(med "${MEAN_MS[closed]}"); mo=$(med "${MEAN_MS[open]}")
sc=$(med "${SLOWEST_MS[closed]}"); so=$(med "${SLOWEST_MS[open]}")
size=$(sed -n 's/^XRes=//p' "$GAME/RichardBurnsRally.ini")x$(sed -n 's/^YRes=//p' "$GAME/RichardBurnsRally.ini")
echo "pace-note list on $NOTES notes at $size, medians of $ROUNDS rounds ($FRAMES frames each, one drive of 6000 m each)"
awk -v c="$fc" -v o="$fo" 'BEGIN {
  printf "frame, list closed  %8.3f ms\nframe, list open    %8.3f ms  %5.2fx the closed list\n", c, o, o / c
  printf "goal open <= 1.5x closed: %s\n", (o <= 1.5 * c) ? "met" : "missed" }'
awk -v mc="$mc" -v mo="$mo" -v sc="$sc" -v so="$so" 'BEGIN {
  printf "position report, list closed  mean %7.4f ms  slowest %7.4f ms\n", mc, sc
  printf "position report, list open    mean %7.4f ms  slowest %7.4f ms\n", mo, so
  printf "the open list per report: %+.4f ms (difference of the means)\n", mo - mc}'
