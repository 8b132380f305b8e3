#!/usr/bin/env bash
# Builds the release preset and starts the game. With no display it runs headless.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release
cmake --build --preset release
exec build/release/bin/cindervault "$@"
