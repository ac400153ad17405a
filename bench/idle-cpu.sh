#!/usr/bin/env bash
# Measures the processor time the game uses while it waits: the release program runs in an
# 80 x 30 pseudo-terminal on a copy of data/, and its processor time (user + system) is read over
# 10 seconds at a key wait (the title screen), over 10 seconds of timed pauses (in the town
# square, refusing to pay for a post ends in a one-second pause), and over 10 seconds of a second
# game started with --wait waiting for the world that the first plays (all its threads), first
# while the first game waits for a key and then while it is played, its screens watched. The goal
# is below 1 % of one core: a waiting game should sleep, not poll. bench/figures.sh prints these
# with all the others.
#
#   bench/idle-cpu.sh            measure (builds the release program first if needed)
#   SECONDS_PER_PHASE=30 bench/idle-cpu.sh
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -f build/release/build.ninja ]; then
    cmake --preset release >/dev/null
fi
cmake --build --preset release >/dev/null

exec python3 bench/figures.py "$PWD/build/release" "$PWD" "${SECONDS_PER_PHASE:-10}" cpu
