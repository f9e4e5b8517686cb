#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs the tests: once in a
# plain build, once with AddressSanitizer and UndefinedBehaviorSanitizer;
# then runs every fuzz target for a short time (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

# Every command below is a stage: its time is printed when it ends (plain
# variable assignments excepted), and the whole run's time at the exit.
STAGE="" STAGE_START=0 RUN_START=$(date +%s%N)
stage_time() {
  if [ -n "$STAGE" ] && ! [[ $STAGE =~ ^([A-Za-z_][A-Za-z0-9_]*=|trap ) ]]; then
    echo "[time] $(( ($(date +%s%N) - STAGE_START) / 1000000 )) ms: $STAGE"
  fi
  STAGE=""
}
trap 'trap - DEBUG; echo "[time] $(( ($(date +%s%N) - RUN_START) / 1000000 )) ms: all stages"' EXIT
trap 'stage_time; STAGE=$BASH_COMMAND; STAGE_START=$(date +%s%N)' DEBUG
scripts/install-deps.sh
JOBS=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
# The include rules; every offending line is printed.
python3 scripts/check-includes.py --compile-commands build/compile_commands.json
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DVORLEN_SANITIZE=ON -DVORLEN_BENCH=OFF
cmake --build build-sanitize -j "$JOBS"
ctest --test-dir build-sanitize --output-on-failure -j "$JOBS"

scripts/fuzz.sh
