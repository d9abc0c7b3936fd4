#!/usr/bin/env bash
# Times the definition-set read natively (posix backend) and the same program built for Windows (win32
# backend, the system's own private-profile functions) under wine64, and prints both and their ratio.
# Usage: bench/definitions-wine.sh [wine rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
NATIVE=$ROOT/build/bench-definitions/native
CROSS=$ROOT/build/bench-definitions/mingw-x64
WINE=${WINE:-/usr/lib/wine/wine64}
ROUNDS=${1:-5}

cmake -S . -B "$NATIVE" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVANE_BENCH=ON -DKORVANE_TESTS=OFF >/dev/null
cmake --build "$NATIVE" --target bench_definitions >/dev/null

if [[ ! -x "$WINE" ]] || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "wine64 or mingw-w64 missing: native time only"
  exec "$NATIVE/bench/bench_definitions"
fi

# The bench folder is native-only in the project build, so the Windows program is linked here by hand
# against the cross-built core.
cmake -S . -B "$CROSS" -G Ninja --toolchain cmake/mingw-x64-wine.cmake -DCMAKE_BUILD_TYPE=Release \
  -DKORVANE_TESTS=OFF >/dev/null
cmake --build "$CROSS" --target korvane_pacenotes >/dev/null
x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -I src -isystem "$CROSS/boost-include" bench/definitions.cpp \
  "$CROSS/src/libkorvane_pacenotes.a" "$CROSS/src/libkorvane_core.a" \
  "$CROSS/src/libkorvane_platform.a" -static -o "$CROSS/bench_definitions.exe"

export WINEDEBUG=-all WINEPREFIX=$CROSS/wineprefix WINEDLLOVERRIDES="mscoree,mshtml="
wine_out=$("$WINE" "$CROSS/bench_definitions.exe" --rounds "$ROUNDS")
sed 's/^/[wine64] /' <<<"$wine_out"
wine_ms=$(sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' <<<"$wine_out")
"$NATIVE/bench/bench_definitions" --compare "${wine_ms:-0}"
