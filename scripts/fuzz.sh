#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, ASan, UBSan with no recovery) and runs every
# fuzz target for SECONDS each (default 60), from its seed corpus and the inputs that
# once broke it. FUZZ_JOBS=N runs N targets at a time (default 1).
# A crash, hang or out-of-memory leaves the input in build/fuzz/findings/<target>/ and
# fails the run: mend the fault, then keep the input in tests/fuzz/regressions/<target>/
# so ctest replays it (in the g++ suite too).
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}
jobs=${FUZZ_JOBS:-1}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mapfile -t targets < build/fuzz/fuzz-targets.txt
work=build/fuzz/work
rm -rf build/fuzz/findings
mkdir -p build/fuzz/findings "$work"

run_one() {
  local t=$1 secs=$2 work=$3
  local found=build/fuzz/findings/$t log=build/fuzz/findings/$t.log
  mkdir -p "$found" "$work/$t"
  local dirs=("$work/$t" "tests/fuzz/corpus/$t")
  [ -d "tests/fuzz/regressions/$t" ] && dirs+=("tests/fuzz/regressions/$t")
  local rc=0
  # Leaks are the soak's business (objects kept for the process's life look like leaks here).
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build/fuzz/bin/fuzz_$t" -max_total_time="$secs" -timeout=20 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$found/" "${dirs[@]}" \
    >"$log" 2>&1 || rc=$?
  local runs
  runs=$(grep -oP 'stat::number_of_executed_units:\s*\K\d+' "$log" | tail -1 || true)
  if [ "$rc" -eq 0 ]; then
    printf '%-14s ok      %4ss %10s runs, corpus %s\n' "$t" "$secs" "${runs:-?}" \
      "$(ls "$work/$t" | wc -l)"
  else
    printf '%-14s FAILED  %4ss (exit %s): %s; log %s\n' "$t" "$secs" "$rc" \
      "$(ls "$found" | head -3 | tr '\n' ' ')" "$log"
    grep -m3 -E 'ERROR: |runtime error|==ABORT|deadly signal|timeout' "$log" | sed 's/^/    /'
    return 1
  fi
}
export -f run_one

status=0
printf '%s\n' "${targets[@]}" |
  xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$secs" "$work" || status=1
if [ "$status" -ne 0 ]; then
  echo "fuzz: a target failed (inputs under build/fuzz/findings/)" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets, ${secs}s each, nothing found"
