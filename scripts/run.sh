#!/usr/bin/env bash
# Builds the release preset and starts the game. With no display the bot plays the first
# level headless (in a throwaway data folder), reports its progress and the outcome, and exits.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release
cmake --build --preset release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$#" -eq 0 ]; then
    echo "cindervault: no display found: the bot plays the first level instead"
    data="$(mktemp -d)"
    trap 'rm -rf "$data"' EXIT
    # The menu first, as a player would open the game: it hands out the starter items.
    build/release/bin/cindervault --headless --data-dir "$data" --scene 1 --seconds 1 >/dev/null
    build/release/bin/cindervault --headless --data-dir "$data" --scene 2 --fixed-dt 0.02 \
        --autoplay 1 --progress 10
    exit 0
fi
exec build/release/bin/cindervault "$@"
