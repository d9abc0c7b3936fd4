#!/usr/bin/env bash
# What resolving every host location through the host profile costs, against the build before it: the
# simulator and plug-in of an earlier commit (BEFORE, a game folder with its korvane-sim and
# Plugins/Korvane.so; the data files are taken from this build's folder) and this build's, run
# interleaved round by round in one run:
#   callouts: stage 1 driven headless, the plug-in's median time per position report (the callout pass
#             and every other position listener; the simulator's own sample mixing left out). The
#             earlier simulator must print that median too: its sim/world/Session.cpp takes this one's
#             "position reports' median" lines (the harness, not the plug-in, so the comparison holds);
#   GUI open: host frames in the window with the editor's list open over stage 1.
# Prints the medians, the ratios after/before and whether the goal (at most 1.1x) holds.
# Usage: bench/hostprofile.sh BEFORE_GAME_DIR [rounds] [frames per round]
#   e.g.  git archive <commit> | tar -x -C /tmp/before && (cd /tmp/before && cmake --preset release &&
#         cmake --build --preset release --target korvane-sim Korvane)
#         bench/hostprofile.sh /tmp/before/build/release/game
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BEFORE_DIR=$(realpath "${1:?usage: bench/hostprofile.sh BEFORE_GAME_DIR [rounds] [frames]}")
shift
ROUNDS=${1:-5}
FRAMES=${2:-200}

PRESET=release
source "$ROOT/bench/window-game.sh" "$BEFORE_DIR" "$@"
BEFORE=$(mktemp -d)
trap 'rm -rf "$GAME" "$BEFORE"' EXIT
cp -r "$GAME/." "$BEFORE/"
rm -rf "$BEFORE/Plugins/Korvane/hosts"
cp "$BEFORE_DIR/korvane-sim" "$BEFORE/korvane-sim"
cp "$BEFORE_DIR/Plugins/Korvane.so" "$BEFORE/Plugins/Korvane.so"

export GLIBC_TUNABLES=glibc.malloc.mmap_threshold=67108864
median_of() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

declare -A REPORT FRAME
for ((round = 1; round <= ROUNDS; round++)); do
  for name in before after; do
    dir=$GAME
    [[ $name == before ]] && dir=$BEFORE
    out=$(printf 'load\nstage 1\ndrive\n' | "$dir/korvane-sim" run -)
    ns=$(sed -n "s/^position reports' median: \([0-9.]*\) ns.*/\1/p" <<<"$out")
    [[ -n "$ns" ]] || { echo "$name: no report timing" >&2; echo "$out" >&2; exit 1; }
    REPORT[$name]+="$ns "
    out=$(printf 'window\nload\nstage 1\nframes 1\ndblclick 600 500\nmove 605 500\nframes 30\nframes %d\n' "$FRAMES" |
      "$dir/korvane-sim" run -)
    ms=$(sed -n "s/^frames $FRAMES: [0-9.]* ms per frame, median \([0-9.]*\) ms.*/\1/p" <<<"$out")
    [[ -n "$ms" ]] || { echo "$name: no frame timing" >&2; echo "$out" >&2; exit 1; }
    FRAME[$name]+="$ms "
  done
done

rb=$(median_of <<<"${REPORT[before]}"); ra=$(median_of <<<"${REPORT[after]}")
fb=$(median_of <<<"${FRAME[before]}"); fa=$(median_of <<<"${FRAME[after]}")
awk -v rb="$rb" -v ra="$ra" -v fb="$fb" -v fa="$fa" -v n="$ROUNDS" 'BEGIN {
  printf "median of %d rounds, interleaved\n", n
  printf "callout pass (per position report)  before %.1f ns  after %.1f ns  %.2fx\n", rb, ra, ra / rb
  printf "frame with the editor list open     before %.3f ms  after %.3f ms  %.2fx\n", fb, fa, fa / fb
  printf "goal <= 1.1x: callouts %s, frame %s\n", (ra <= 1.1 * rb) ? "met" : "missed", (fa <= 1.1 * fb) ? "met" : "missed"
}'
