#!/usr/bin/env bash
# Host frames in the simulator's window at XRes x YRes on Mesa's software renderer: without the
# plug-in (the view behind the car, and the view from above), with the plug-in and none of its windows
# open, and with its message box open (a failed BTB import); the plug-in's cases draw the view behind
# the car, as the bare frame does. The cases run interleaved, each several rounds, in one run; prints the
# median ms per frame of each and the ratios to the bare frame.
# Usage: bench/frames.sh [rounds] [frames per round]   (under xvfb-run when there is no display)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
ROUNDS=${1:-5}
FRAMES=${2:-300}

PRESET=release
source "$ROOT/bench/window-game.sh" "$@"
printf '[PaceNotes]\nthis is no pace-note file\n' >"$GAME/broken.btb"

# Each case: commands before loading stage 1 (the plug-in starts at the first game-mode change, which
# "stage" makes) and after it.
ORDER=(bare above plugin messagebox)
declare -A BEFORE=([bare]="" [above]="" [plugin]="load" [messagebox]="load")
declare -A AFTER=([bare]="" [above]="view above" [plugin]="" [messagebox]="menu import-btb broken.btb")

median_of() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# glibc moves its mmap threshold up once a large block is freed: a process that loaded the GUI's skin
# no longer maps and unmaps (and zero-faults) the window system's large per-frame buffers, the bare
# one does, which alone made the bare frame several times slower. One fixed threshold for every case.
export GLIBC_TUNABLES=glibc.malloc.mmap_threshold=67108864

declare -A TIMES
for ((round = 1; round <= ROUNDS; round++)); do
  for name in "${ORDER[@]}"; do
    out=$(printf 'window\n%s\nstage 1\n%s\nframes 30\nframes %d\n' "${BEFORE[$name]}" "${AFTER[$name]}" "$FRAMES" |
      "$GAME/korvane-sim" run -)
    ms=$(sed -n "s/^frames $FRAMES: [0-9.]* ms per frame, median \([0-9.]*\) ms.*/\1/p" <<<"$out")
    [[ -n "$ms" ]] || { echo "case $name gave no timing:" >&2; echo "$out" >&2; exit 1; }
    TIMES[$name]+="$ms "
  done
done

declare -A MEDIAN
for name in "${ORDER[@]}"; do
  MEDIAN[$name]=$(tr ' ' '\n' <<<"${TIMES[$name]}" | grep . | median_of)
done
size=$(sed -n 's/^XRes=//p' "$GAME/RichardBurnsRally.ini")x$(sed -n 's/^YRes=//p' "$GAME/RichardBurnsRally.ini")
echo "host frames at $size, median of $ROUNDS rounds of $FRAMES frames each"
for name in "${ORDER[@]}"; do
  awk -v n="$name" -v t="${MEDIAN[$name]}" -v b="${MEDIAN[bare]}" \
    'BEGIN {printf "%-11s %8.3f ms per frame  %5.2fx the bare frame  %+7.3f ms\n", n, t, t / b, t - b}'
done
# The goals: the plug-in with none of its windows open costs at most 5 %, its message box at most 3 ms;
# the view behind the car costs at most 1.5x the view from above.
awk -v p="${MEDIAN[plugin]}" -v m="${MEDIAN[messagebox]}" -v b="${MEDIAN[bare]}" -v a="${MEDIAN[above]}" 'BEGIN {
  printf "goal plugin <= 1.05x the bare frame: %s\n", (p <= 1.05 * b) ? "met" : "missed"
  printf "goal messagebox <= the bare frame + 3 ms: %s\n", (m <= b + 3) ? "met" : "missed"
  printf "goal bare frame behind the car <= 1.5x the one from above: %.2fx, %s\n", b / a, (b <= 1.5 * a) ? "met" : "missed"
}'
