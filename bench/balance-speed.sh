#!/usr/bin/env bash
# Measures how many fight turns the balance simulator runs per second of processor time on one
# core. The release program fights the standard character of levels 0, 2, 5, 10 and 15 against
# every enemy of the sample world (1000 duels each) several times; the program counts the turns
# and the processor time of the duels (loading the world is not counted), and this script prints
# each run's figure and the best and the median. The goal is at least 1 000 000 turns per second.
# Processor time still grows when other programs crowd the machine, so the best run is the figure
# that tells most about the code.
#
#   bench/balance-speed.sh           measure (builds the release program first if needed)
#   RUNS=9 bench/balance-speed.sh
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -f build/release/build.ninja ]; then
    cmake --preset release >/dev/null
fi
cmake --build --preset release >/dev/null

runs="${RUNS:-5}"
figures=()
for ((i = 1; i <= runs; i++)); do
    line=$(build/release/wayfarers --balance data | tail -n 1)
    echo "run $i: $line"
    figures+=("$(sed -n 's/.*: \([0-9]*\) turns per second\./\1/p' <<<"$line")")
done
sorted=$(printf '%s\n' "${figures[@]}" | sort -n)
best=$(tail -n 1 <<<"$sorted")
median=$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")
echo "best: $best turns per second; median: $median turns per second (goal: 1000000)"
[ "$best" -ge 1000000 ]
