#!/usr/bin/env bash
# Installs the build in BUILD into a temporary prefix, as a user without root would, and checks
# that the program, its manual page, the sample world and the guides are where they belong, and
# that the installed program makes a new world from its own sample world.
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/wayfarers-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/wayfarers share/man/man6/wayfarers.6 share/wayfarers/world/core/main.txt \
            share/wayfarers/world/foe/elistALL.txt share/doc/wayfarers/README.md \
            share/doc/wayfarers/world-format.md; do
    if [ ! -e "$prefix/$file" ]; then
        echo "not installed: $file" >&2
        exit 1
    fi
done
[ -x "$prefix/bin/wayfarers" ] || { echo "bin/wayfarers is not executable" >&2; exit 1; }
"$prefix/bin/wayfarers" --version | grep -q '^wayfarers ' || { echo "the installed program does not run" >&2; exit 1; }
# --new-world makes a world from the installed sample world (marked here, so it is told apart
# from the checkout's), and that world passes the checker.
touch "$prefix/share/wayfarers/world/installed-sample"
"$prefix/bin/wayfarers" --new-world "$prefix/ourworld" >/dev/null
[ -e "$prefix/ourworld/installed-sample" ] || { echo "--new-world did not use the installed sample world" >&2; exit 1; }
"$prefix/bin/wayfarers" --check-world "$prefix/ourworld" >/dev/null ||
    { echo "the new world does not pass --check-world" >&2; exit 1; }
# When the asciinema-player web component was got for the checkout, it is installed beside the
# sample world, and the installed program's --chronicle copies that one (marked here).
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
if [ -f "$source_dir/build/asciinema-player/asciinema-player.min.js" ]; then
    player="$prefix/share/wayfarers/asciinema-player"
    [ -f "$player/asciinema-player.min.js" ] && [ -f "$player/asciinema-player.css" ] ||
        { echo "not installed: the asciinema-player web component" >&2; exit 1; }
    echo "/* installed */" >>"$player/asciinema-player.min.js"
    (unset WAYFARERS_ASCIINEMA_PLAYER; "$prefix/bin/wayfarers" --chronicle "$prefix/site" --world "$prefix/ourworld") \
        >/dev/null || { echo "the installed program's --chronicle failed" >&2; exit 1; }
    grep -q 'installed' "$prefix/site/asciinema-player.min.js" ||
        { echo "--chronicle did not use the installed web component" >&2; exit 1; }
fi
echo "installed into $prefix"
