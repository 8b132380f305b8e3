#!/usr/bin/env bash
# A long headless run of the endless mode on the first level, kept going by a script: it
# presses start at every stage break, kills every monster each half second and restarts from
# the finish screen when the schedule is used up, so stages and scene loads keep coming all
# the run long. The optimised build plays SIMULATED-SECONDS (default 3600) and logs each frame's
# wall time and its resident memory; this prints the memory slope after the warm-up (the
# first fifth) and the p99 frame time. Then the dev build (ASan) plays a shorter stretch
# (SOAK_LEAK_SECONDS, default 120) with leak checking on: its leak report must be empty, with
# suppressions for system libraries only. Exit 1 when memory grows or anything leaks.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-3600}
leak_secs=${SOAK_LEAK_SECONDS:-120}
# KiB per simulated hour above which the run counts as growing.
max_slope=${SOAK_MAX_SLOPE_KIB_PER_HOUR:-4096}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --preset release >/dev/null
cmake --build --preset release --target cindervault >/dev/null
cmake --preset dev >/dev/null
cmake --build --preset dev --target cindervault >/dev/null

script=$tmp/endless.jsonl
awk -v secs="$secs" 'BEGIN {
  for (t = 0.5; t < secs; t += 0.5) {
    printf "{\"t\": %.2f, \"tap\": \"UI_Start\"}\n", t
    printf "{\"t\": %.2f, \"send\": {\"component\": \"MonsterSource\", \"message\": \"KillAllMonsters\"}}\n", t + 0.25
    printf "{\"t\": %.2f, \"tap\": \"UI_FinishRestart\"}\n", t + 0.3
  }
}' >"$script"

dt=0.02
args=(--headless --scene 2 --seed 5 --fixed-dt "$dt" --set-pref Level=3
      --set-pref Weapon00=1 --set-pref Weapon01=1 --input "$script")

echo "soak: $secs simulated seconds of endless play (release build)"
build/release/bin/cindervault "${args[@]}" --seconds "$secs" --data-dir "$tmp/release" \
  --frame-log "$tmp/frames.txt" --dump-state "$tmp/dump.json" >"$tmp/release.log" 2>&1 || {
  echo "soak: the run failed:" >&2; tail -5 "$tmp/release.log" >&2; exit 1; }
stage=$(grep -oP '"MonsterNum":\s*\K\d+' "$tmp/dump.json" | head -1 || true)
rounds=$(grep -c 'level end:' "$tmp/release.log" || true)

frames=$(wc -l <"$tmp/frames.txt")
warm=$((frames / 5))
# Frame times after the warm-up, sorted, for the median and the 99th percentile.
tail -n +"$((warm + 1))" "$tmp/frames.txt" | cut -d' ' -f2 | sort -n >"$tmp/times.txt"
n=$(wc -l <"$tmp/times.txt")
p50=$(sed -n "$(((n + 1) / 2))p" "$tmp/times.txt")
p99=$(sed -n "$(((n * 99 + 99) / 100))p" "$tmp/times.txt")
awk -v dt="$dt" -v warm="$warm" -v max="$max_slope" -v stage="${stage:-?}" -v rounds="${rounds:-0}" -v frames="$frames" \
  -v p50="$p50" -v p99="$p99" '
  NF >= 3 && $3 > 0 && $1 >= warm { t = $1 * dt; k++; sx += t; sy += $3; sxx += t * t; sxy += t * $3
                                    if (k == 1) first = $3; last = $3 }
  END {
    slope = (k > 1 && k * sxx - sx * sx > 0) ? (k * sxy - sx * sy) / (k * sxx - sx * sx) * 3600 : 0
    printf "soak: %d frames (%.0f simulated s), the endless schedule played through %d times" \
      ", stage %s at the end\n", frames, frames * dt, rounds, stage
    printf "soak: resident memory %d KiB after warm-up, %d KiB at the end\n", first, last
    printf "soak: RSS slope after warm-up %.1f KiB per simulated hour (limit %d)\n", slope, max
    printf "soak: frame time p50 %.2f ms, p99 %.2f ms\n", p50 / 1000, p99 / 1000
    exit (slope > max) ? 1 : 0
  }' "$tmp/frames.txt" || { echo "soak: memory grows" >&2; exit 1; }

# The leak report of the dev build. Suppressions name system libraries only (the GL and
# audio drivers keep allocations for the life of the process).
supp=""
for f in tests/lsan.supp tests/lsan-suppressions.txt scripts/lsan.supp; do
  if [ -f "$f" ]; then supp=$PWD/$f; break; fi
done
echo "soak: $leak_secs simulated seconds in the dev build with leak checking${supp:+ ($supp)}"
if ! ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=${supp:+suppressions=$supp:}print_suppressions=0 \
  build/dev/bin/cindervault "${args[@]}" --seconds "$leak_secs" --data-dir "$tmp/dev" \
  >"$tmp/dev.log" 2>&1; then
  echo "soak: the dev run failed or leaked:" >&2
  grep -m20 -E 'ERROR: LeakSanitizer|SUMMARY|Direct leak|Indirect leak|#[0-9]+ ' "$tmp/dev.log" >&2 || tail -20 "$tmp/dev.log" >&2
  exit 1
fi
echo "soak: leak report empty"
