#!/usr/bin/env bash
# Kills the game with SIGKILL, by its PID, at random moments and checks the preference store
# after each kill: it opens (the game starts on it), passes PRAGMA integrity_check, and no
# committed value went backwards. The kills cycle through three moments:
#   creation  a fresh data folder, killed within 300 ms of the start (store being made)
#   load      the long-lived folder, killed within 1.5 s (loading and level scene loads)
#   play      the long-lived folder, killed 1-6 s into play
# The script plays the level over and over: it presses start at every stage break, kills
# every monster each half second and restarts from the finish screen, so a level ends (and
# commits "KillMonsters" and "GlobleMoney") every few simulated seconds, many times inside
# each kill window; kills land in play, in the level end's writes and in the reloads.
# Usage: scripts/crash-test.sh [KILLS] (default 30). Prints the counts; exit 1 on any fault.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-30}
cmake --preset release >/dev/null
cmake --build --preset release --target cindervault >/dev/null
game=$PWD/build/release/bin/cindervault
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
command -v sqlite3 >/dev/null || { echo "crash-test: needs the sqlite3 tool" >&2; exit 2; }

script=$tmp/play.jsonl
# 2000 simulated seconds: more than a kill window holds even on an idle machine.
awk 'BEGIN {
  for (i = 0; i < 4000; i++) {
    t = 0.5 + i * 0.5
    printf "{\"t\": %.2f, \"tap\": \"UI_Start\"}\n", t
    printf "{\"t\": %.2f, \"send\": {\"component\": \"MonsterSource\", \"message\": \"KillAllMonsters\"}}\n", t + 0.25
    if (i % 2 == 1) printf "{\"t\": %.2f, \"tap\": \"UI_FinishRestart\"}\n", t + 0.3
  }
}' >"$script"

# The keys that only grow in this run: the harness's own counter and the game's totals.
monotone="CrashTestRun KillMonsters GlobleMoney GlobleStars"
declare -A last=()
killed=0 intact=0 damaged=0 lost=0 refused=0 nostore=0 exited=0 run=0
# Kills of a run that had committed game values (its level ends) before it died.
after_commit=0
declare -A by_phase=([creation]=0 [load]=0 [play]=0)

# Reads the store as the kill left it: a copy of the file and its journal, so the check
# itself recovers nothing in place.
check_store() {
  local dir=$1 phase=$2 tracked=$3
  local db=$dir/data/prefs.sqlite3
  if [ ! -e "$db" ]; then nostore=$((nostore + 1)); return; fi
  rm -rf "$tmp/copy"; mkdir "$tmp/copy"
  cp "$db"* "$tmp/copy/"
  local ic
  ic=$(sqlite3 "$tmp/copy/prefs.sqlite3" "PRAGMA integrity_check" 2>&1 || true)
  if [ "$ic" != "ok" ]; then
    damaged=$((damaged + 1)); echo "crash-test: $phase kill $killed: integrity: $ic" >&2
    cp -r "$dir" "$tmp/../cv-crash-damaged-$killed" 2>/dev/null || true
    return
  fi
  # The store must open in the game as it is (a damaged or foreign file is refused there).
  if ! "$game" --headless --frames 1 --data-dir "$dir" >"$tmp/open.log" 2>&1; then
    refused=$((refused + 1)); echo "crash-test: $phase kill $killed: the game refused the store:" \
      "$(head -3 "$tmp/open.log")" >&2
    return
  fi
  intact=$((intact + 1))
  [ "$tracked" = 1 ] || return 0
  local kills_now
  kills_now=$(sqlite3 "$tmp/copy/prefs.sqlite3" "SELECT value FROM prefs WHERE key = 'KillMonsters'" 2>/dev/null || true)
  if [ "${kills_now:-0}" -gt "${last[KillMonsters]:-0}" ]; then after_commit=$((after_commit + 1)); fi
  for k in $monotone; do
    local v
    v=$(sqlite3 "$tmp/copy/prefs.sqlite3" "SELECT value FROM prefs WHERE key = '$k'" 2>/dev/null || true)
    v=${v:-0}
    if [ -n "${last[$k]:-}" ] && [ "$v" -lt "${last[$k]}" ]; then
      lost=$((lost + 1))
      echo "crash-test: $phase kill $killed: $k went back from ${last[$k]} to $v" >&2
    fi
    if [ -z "${last[$k]:-}" ] || [ "$v" -gt "${last[$k]}" ]; then last[$k]=$v; fi
  done
}

# Random delay in seconds between LO and HI milliseconds.
delay() { awk -v lo="$1" -v hi="$2" -v r="$RANDOM" 'BEGIN { printf "%.3f", (lo + (hi - lo) * r / 32767) / 1000 }'; }

long=$tmp/long
mkdir -p "$long"
for ((i = 0; i < kills; i++)); do
  run=$((run + 1))
  case $((i % 3)) in
    0) phase=creation dir=$tmp/fresh wait=$(delay 0 300); rm -rf "$dir"; tracked=0 ;;
    1) phase=load dir=$long wait=$(delay 0 1500); tracked=1 ;;
    2) phase=play dir=$long wait=$(delay 1000 6000); tracked=1 ;;
  esac
  mkdir -p "$dir"
  "$game" --headless --scene 2 --seed "$run" --fixed-dt 0.02 --seconds 100000 \
    --data-dir "$dir" --set-pref "CrashTestRun=$run" --set-pref Weapon00=1 \
    --input "$script" >"$tmp/run.log" 2>&1 &
  pid=$!
  sleep "$wait"
  if kill -KILL "$pid" 2>/dev/null; then
    killed=$((killed + 1)); by_phase[$phase]=$((by_phase[$phase] + 1))
  else
    exited=$((exited + 1)); echo "crash-test: run $run ended before its kill:" "$(tail -2 "$tmp/run.log")" >&2
  fi
  wait "$pid" 2>/dev/null || true
  check_store "$dir" "$phase" "$tracked"
done

echo "crash-test: $killed kills (creation ${by_phase[creation]}, load ${by_phase[load]}," \
  "play ${by_phase[play]}), $exited runs ended on their own"
echo "crash-test: stores intact $intact, not yet made $nostore, damaged $damaged," \
  "refused $refused, values gone back $lost"
echo "crash-test: load and play kills after the run had committed game values: $after_commit"
echo "crash-test: last committed: $(for k in $monotone; do printf '%s=%s ' "$k" "${last[$k]:-0}"; done)"
[ "$damaged" -eq 0 ] && [ "$refused" -eq 0 ] && [ "$lost" -eq 0 ] && [ "$exited" -eq 0 ]
