#!/usr/bin/env bash
# Gets the asciinema-player web component that `wayfarers --chronicle` copies beside its page: the
# npm package at the version scripts/asciinema-player.version pins, installed with npm, and its
# player script, style sheet and licence put together in one folder (build/asciinema-player
# unless another is given). Run by ./test and by the build target asciinema_player; playing the
# game never needs it. Does nothing when the folder already holds that version.
#
#   scripts/get-asciinema-player.sh [FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(tr -d '[:space:]' <"$root/scripts/asciinema-player.version")
folder=${1:-$root/build/asciinema-player}

if [ -f "$folder/asciinema-player.min.js" ] && [ "$(cat "$folder/VERSION" 2>/dev/null)" = "$version" ]; then
    exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
    echo "get-asciinema-player: npm is not installed. Install it with:" >&2
    echo "    sudo apt-get install -y npm" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! npm install --prefix "$work" --no-audit --no-fund --ignore-scripts --loglevel=error \
    "asciinema-player@$version" >&2; then
    echo "get-asciinema-player: npm could not install asciinema-player $version" >&2
    exit 1
fi
package="$work/node_modules/asciinema-player"
mkdir -p "$folder"
cp "$package/dist/bundle/asciinema-player.min.js" "$package/dist/bundle/asciinema-player.css" "$folder/"
cp "$package/LICENSE" "$folder/LICENSE"
echo "$version" >"$folder/VERSION"
echo "asciinema-player $version is in $folder"
