# Sourced by the scripts that drive the simulator in its window (benchmarks, the README's pictures):
# runs the caller again under xvfb-run when there is no display, builds the simulator, the plug-in and
# the game data of build preset PRESET, and copies the game folder into GAME, removed at exit.
# Usage (after ROOT is set): PRESET=release; source "$ROOT/bench/window-game.sh" "$@"
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" --target korvane-sim Korvane korvane_game_data korvane_demo_stages >/dev/null
GAME=$(mktemp -d)
trap 'rm -rf "$GAME"' EXIT
cp -r "$ROOT/build/$PRESET/game/." "$GAME/"
