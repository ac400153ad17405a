#!/usr/bin/env bash
# Runs scripts/check-layers on small source trees made here: a clean tree passes, and each kind of
# wrong include (up a layer, also written with <...>, combat into town, authoring into app, an
# unknown folder, a missing file) fails naming the file, the line and both folders.
#
#   tests/scripts/check-layers-test.sh [path/to/check-layers]
set -uo pipefail

check=${1:-"$(dirname "$0")/../../scripts/check-layers"}
work=$(mktemp -d "${TMPDIR:-/tmp}/check-layers-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# A small clean tree: each layer includes the one below, sideways among the features, app
# includes authoring, an include of the file's own folder by bare name and one through "..".
make_clean_tree() {
    local src=$1
    rm -rf "$src"
    mkdir -p "$src"/{base,platform,game,players,combat,town,wilderness,run,authoring,app}
    printf '#pragma once\n' >"$src/base/Numbers.h"
    printf '#pragma once\n#include "Numbers.h"\n' >"$src/base/Values.h"
    printf '#pragma once\n#include <string>\n#include "base/Values.h"\n' >"$src/platform/Screen.h"
    printf '#pragma once\n#include "platform/Screen.h"\n' >"$src/game/Game.h"
    printf '#pragma once\n#include "game/Game.h"\n' >"$src/players/Login.h"
    printf '#pragma once\n#include "game/Game.h"\n#include "../players/Login.h"\n' >"$src/town/Clans.h"
    printf '#include "combat/Attack.h"\n#include "players/Login.h"\n' >"$src/combat/Attack.cpp"
    printf '#pragma once\n#include "game/Game.h"\n' >"$src/combat/Attack.h"
    printf '#pragma once\n#include "combat/Attack.h"\n#include "town/Clans.h"\n' >"$src/wilderness/Hunt.h"
    printf '#pragma once\n#include "wilderness/Hunt.h"\n' >"$src/run/Startup.h"
    printf '#pragma once\n#include "run/Startup.h"\n' >"$src/authoring/WorldChecker.h"
    printf '#include "authoring/WorldChecker.h"\n#include "run/Startup.h"\n' >"$src/app/main.cpp"
}

clean_includes=15

src="$work/src"
make_clean_tree "$src"
output=$("$check" "$src" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "a clean tree: exit status $status, output: $output"
[ "$output" = "layers: ok ($clean_includes includes checked)" ] ||
    fail "a clean tree: expected \"layers: ok ($clean_includes includes checked)\", got: $output"

# Each case: the file to change, the line to append, then the texts the report must hold.
cases=(
    'base/Values.h|#include "game/Game.h"|src/base/Values.h:3:|base (layer 1)|game (layer 3)'
    'platform/Screen.h|#include "../run/Startup.h"|src/platform/Screen.h:4:|platform (layer 2)|run (layer 5)'
    'combat/Attack.cpp|#include "town/Clans.h"|src/combat/Attack.cpp:3:|combat never includes town|town'
    'run/Startup.h|#include "authoring/WorldChecker.h"|src/run/Startup.h:3:|run (layer 5)|authoring (layer 6)'
    'authoring/WorldChecker.h|#include "app/main.cpp"|src/authoring/WorldChecker.h:3:|authoring|app'
    'game/Game.h|#include <run/Startup.h>|src/game/Game.h:3:|game (layer 3)|run (layer 5)'
    'game/Game.h|#include "game/Missing.h"|src/game/Game.h:3:|game/Missing.h|no file'
    'extras/Tool.h|#include "base/Values.h"|src/extras|no layer'
    'Loose.cpp|#include "base/Values.h"|src/Loose.cpp|outside every layer folder'
)
for case_line in "${cases[@]}"; do
    IFS='|' read -r -a fields <<<"$case_line"
    file=${fields[0]}
    make_clean_tree "$src"
    mkdir -p "$(dirname "$src/$file")"
    printf '%s\n' "${fields[1]}" >>"$src/$file"
    output=$("$check" "$src" 2>&1)
    status=$?
    if [ "$status" -ne 1 ]; then
        fail "$file with ${fields[1]}: expected exit status 1, got $status: $output"
        continue
    fi
    for expected in "${fields[@]:2}"; do
        [[ $output == *"$expected"* ]] || fail "$file with ${fields[1]}: the report lacks \"$expected\": $output"
    done
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of check-layers failed" >&2
    exit 1
fi
echo "check-layers: every case behaved"
