#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs the tests: once in a
# plain build (GCC, the product's compiler), once in a clang build with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage;
# then runs every fuzz target of that build for a short time (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

# Every command below is a stage: its wall time and processor time (user and
# system, of everything it ran) are printed when it ends (variable
# assignments, exports and unsets excepted), and the whole run's at the exit.
TICKS=$(getconf CLK_TCK)
# Processor ticks of this shell and of every child it has waited for.
read_ticks() {
  local STAT
  read -r -a STAT </proc/$$/stat
  USER_TICKS=$((STAT[13] + STAT[15])) SYSTEM_TICKS=$((STAT[14] + STAT[16]))
}
seconds() { printf '%d.%02d' $(($1 / 100)) $(($1 % 100)); }
print_time() {  # label, start ns, start user ticks, start system ticks
  local WALL=$((($(date +%s%N) - $2) / 10000000))
  read_ticks
  local USER=$(((USER_TICKS - $3) * 100 / TICKS)) SYSTEM=$(((SYSTEM_TICKS - $4) * 100 / TICKS))
  echo "[time] wall $(seconds $WALL) s, processor $(seconds $((USER + SYSTEM))) s" \
    "(user $(seconds $USER) s, system $(seconds $SYSTEM) s): $1"
}
# ctest in a build folder, then the cost of the demo world's runs in it,
# even when a test failed.
run_tests() {
  local STATUS=0
  ctest --test-dir "$1" --output-on-failure -j "$JOBS" || STATUS=$?
  python3 scripts/demo-run-costs.py "$1/Testing/Temporary/LastTest.log" || true
  return $STATUS
}
STAGE=""
read_ticks
RUN_START=$(date +%s%N) RUN_USER=$USER_TICKS RUN_SYSTEM=$SYSTEM_TICKS
stage_begin() {
  STAGE=$1 STAGE_START=$(date +%s%N)
  read_ticks
  STAGE_USER=$USER_TICKS STAGE_SYSTEM=$SYSTEM_TICKS
}
stage_end() {
  if [ -n "$STAGE" ] && ! [[ $STAGE =~ ^((export )?[A-Za-z_][A-Za-z0-9_]*=|unset [A-Za-z_][A-Za-z0-9_]*$|trap ) ]]; then
    print_time "$STAGE" "$STAGE_START" "$STAGE_USER" "$STAGE_SYSTEM"
  fi
  STAGE=""
}
trap 'trap - DEBUG; stage_end; print_time "all stages" "$RUN_START" "$RUN_USER" "$RUN_SYSTEM"' EXIT
# (In the exit trap, BASH_COMMAND still names the last stage.)
trap '[ "$BASH_COMMAND" = "$STAGE" ] || { stage_end; stage_begin "$BASH_COMMAND"; }' DEBUG
scripts/install-deps.sh
JOBS=$(nproc)

# Our own code builds without a warning in both builds (-DVORLEN_WERROR=ON).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLEN_WERROR=ON
# The include rules; every offending line is printed.
python3 scripts/check-includes.py --compile-commands build/compile_commands.json
cmake --build build -j "$JOBS"
run_tests build

scripts/configure-sanitize.sh -DVORLEN_WERROR=ON
cmake --build build-sanitize -j "$JOBS"
# A frame's locals read after it returned are reported (ctest gives the test
# programs these options too, tests/CMakeLists.txt).
export ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=1
run_tests build-sanitize
unset ASAN_OPTIONS

scripts/fuzz.sh
