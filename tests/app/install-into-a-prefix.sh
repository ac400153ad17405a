#!/usr/bin/env bash
# Installs the build in BUILD into a temporary prefix, as a user without root would, and checks
# that the program, its manual page, the sample world and the guides are where they belong.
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
echo "installed into $prefix"
