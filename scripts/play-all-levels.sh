#!/usr/bin/env bash
# The bot plays every level of the build, in order, headless, from one fresh store, and prints
# a table. A check of balance and speed, not a test: it takes minutes.
#   scripts/play-all-levels.sh [DIFFICULTY] [BINARY] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
difficulty="${1:-1}"
bin="${2:-build/release/bin/cindervault}"
seed="${3:-1}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# Before each level the menu, as a player would go back to it, with a tap on the upgrades
# page: opening it hands out the starter items and whatever the stars won so far unlock.
menu="$data/menu.jsonl"
echo '{"t": 0.2, "tap": "UI_ToUpgrades"}' >"$menu"
printf '%-6s %-9s %-8s %5s %5s %5s %6s %8s %7s %7s\n' \
    level name outcome stars kills lives money sim_s wall_s ratio
for scene in $(seq 2 17); do
    "$bin" --headless --data-dir "$data" --scene 1 --seconds 1 --input "$menu" >/dev/null
    line="$("$bin" --headless --data-dir "$data" --scene "$scene" --seed "$seed" --fixed-dt 0.02 \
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
