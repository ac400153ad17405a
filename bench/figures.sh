#!/usr/bin/env bash
# Prints the performance figures of WAYFARERS as one table (docs/performance.md keeps the last
# one, with the machine it ran on). Builds an optimised tree with the benchmark tools first.
#
#   bench/figures.sh                       build and measure (10 seconds per processor-time figure)
#   SECONDS_PER_PHASE=30 bench/figures.sh
#   bench/figures.sh start-up              only the start-up figures (with the bare curses program)
#   bench/figures.sh recording             only what recording costs a typical day
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build/figures
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWAYFARERS_TESTS=ON >/dev/null
cmake --build "$BUILD" --target wayfarers wayfarers_day_bench wayfarers_recording_bench wayfarers_board_read_bench wayfarers_bare_curses \
    $(grep -q '^wayfarers_board_bench' <(ninja -C "$BUILD" -t targets all 2>/dev/null | sed 's/:.*//') && echo wayfarers_board_bench) >/dev/null

exec python3 bench/figures.py "$PWD/$BUILD" "$PWD" "${SECONDS_PER_PHASE:-10}" "$@"
