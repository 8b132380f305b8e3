#!/usr/bin/env bash
# The bot plays every level of the build, in order, headless, from one fresh store, and prints
# a table. A check of balance and speed, not a test: it takes minutes.
#   scripts/play-all-levels.sh [DIFFICULTY] [BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
difficulty="${1:-1}"
bin="${2:-build/release/bin/cindervault}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# The menu first, as a player would open the game: it hands out the starter items.
"$bin" --headless --data-dir "$data" --scene 1 --seconds 1 >/dev/null
printf '%-6s %-9s %-8s %5s %5s %5s %6s %8s %7s %7s\n' \
    level name outcome stars kills lives money sim_s wall_s ratio
for scene in $(seq 2 17); do
    line="$("$bin" --headless --data-dir "$data" --scene "$scene" --seed 1 --fixed-dt 0.02 \
        --autoplay "$difficulty" 2>/dev/null | grep '^autoplay: level=' | tail -1)" || true
    if [ -z "$line" ]; then
        printf '%-6s %s\n' "$scene" "no result"
        continue
    fi
    field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$line"; }
    printf '%-6s %-9s %-8s %5s %5s %5s %6s %8s %7s %7s\n' "$(field level)" "$(field name)" \
        "$(field outcome)" "$(field stars)" "$(field kills)" "$(field lives)" "$(field money)" \
        "$(field sim)" "$(field wall)" "$(field ratio)"
done
