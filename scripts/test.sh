#!/usr/bin/env bash
# Builds the dev preset (Debug, ASan, UBSan) and runs every test. Tests that need a
# GL context run under a private Xvfb display when no display is there.
# `scripts/test.sh clang` does the same with the clang preset.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
cmake --preset "$preset"
cmake --build --preset "$preset"
cmake --preset release >/dev/null
cmake --build --preset release --target cindervault cv-validate
# The optimised game starts and its data loads.
smoke=$(mktemp -d)
trap 'rm -rf "$smoke"' EXIT
build/release/bin/cindervault --headless --frames 5 --data-dir "$smoke" >/dev/null
build/release/bin/cv-validate >/dev/null
# ctest runs each test in a process of its own; the suite also runs once as one process in
# a shuffled order, so a test that leans on another's leftovers shows up.
run() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x720x24" "$@"
  else
    "$@"
  fi
}
run ctest --preset "$preset"
run env ASAN_OPTIONS=detect_leaks=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  build/"$preset"/bin/cv_tests --gtest_shuffle --gtest_brief=1
