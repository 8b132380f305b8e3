#!/usr/bin/env bash
# Determinism check for engine changes: runs two builds of the game on the same seeds and
# input scripts and compares their --dump-state output byte for byte.
#   scripts/compare_dumps.sh BEFORE_BINARY AFTER_BINARY
set -euo pipefail
before=$1
after=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '{"t": 0.5, "tap": "UI_Start"}' >"$work/start.jsonl"
# name | arguments
runs=(
  "level02-start|--scene 2 --seed 3 --fixed-dt 0.05 --seconds 20"
  "level02-long|--scene 2 --seed 7 --fixed-dt 0.02 --seconds 150"
  "menu|--scene 0 --seed 1 --fixed-dt 0.02 --seconds 5"
  "level02-bot|--scene 2 --seed 5 --fixed-dt 0.02 --seconds 200 --autoplay 1"
  "level17-bot|--scene 17 --seed 9 --fixed-dt 0.02 --seconds 300 --autoplay 2"
)
status=0
for run in "${runs[@]}"; do
  name=${run%%|*}
  args=${run#*|}
  for side in before after; do
    bin=$before
    [ "$side" = after ] && bin=$after
    data="$work/$side-$name"
    mkdir -p "$data"
    # shellcheck disable=SC2086
    "$bin" --headless --data-dir "$data" $args --set-pref Level=1 --set-pref Weapon00=1 \
      --set-pref Weapon01=1 --input "$work/start.jsonl" --dump-state "$work/$side-$name.json" \
      >/dev/null 2>&1
  done
  if cmp -s "$work/before-$name.json" "$work/after-$name.json"; then
    echo "same: $name ($(wc -c <"$work/after-$name.json") bytes)"
  else
    echo "DIFFERENT: $name"
    diff <(tr ',' '\n' <"$work/before-$name.json") <(tr ',' '\n' <"$work/after-$name.json") | head -20
    status=1
  fi
done
exit $status
