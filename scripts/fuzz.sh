#!/usr/bin/env bash
# Runs the fuzz targets of the sanitizer build (clang: libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) from their seeds within a
# fixed total time: FUZZ_TOTAL_SECONDS (120) of FUZZ_JOBS (2) processors,
# split evenly over the targets, FUZZ_JOBS at a time; FUZZ_SECONDS gives
# each target its own time instead. Builds what it needs of build-sanitize
# first (scripts/configure-sanitize.sh). Fails when a target crashes, leaks
# or takes longer than FUZZ_TIMEOUT (5) seconds over one input (libFuzzer's
# timeout: a slow or endless input is a finding like a crash); what it
# found is left in build-sanitize/findings/<target>/.
# Every target's seeds and kept inputs also run as tests in both builds
# (fuzz_<target>_regressions), whatever time is left for fuzzing.
#
#   scripts/fuzz.sh                  # every target, 120 s on 2 processors in all
#   FUZZ_SECONDS=300 scripts/fuzz.sh kvz model
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
TOTAL_SECONDS=${FUZZ_TOTAL_SECONDS:-120}
JOBS=${FUZZ_JOBS:-2}
TIMEOUT=${FUZZ_TIMEOUT:-5}
BUILD="$ROOT/build-sanitize"

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  scripts/configure-sanitize.sh >/dev/null
fi
cmake --build "$BUILD" -j "$(nproc)" --target fuzz_targets fuzz_seed_files

if [ "$#" -gt 0 ]; then
  TARGETS=("$@")
else
  mapfile -t TARGETS < <(cd "$BUILD/fuzz-seeds" && ls)
fi
# The budget split over the targets: whole seconds, one at least.
SECONDS_EACH=${FUZZ_SECONDS:-$((TOTAL_SECONDS * JOBS / ${#TARGETS[@]}))}
if [ "$SECONDS_EACH" -lt 1 ]; then SECONDS_EACH=1; fi
echo "fuzz: ${#TARGETS[@]} targets, $SECONDS_EACH s each, $JOBS at a time, $TIMEOUT s an input"

run_target() {
  local TARGET=$1
  local CORPUS="$BUILD/corpus/$TARGET" FINDINGS="$BUILD/findings/$TARGET"
  mkdir -p "$CORPUS" "$FINDINGS"
  # A timeout and a crash both end the run with a failing status (named
  # here, whatever libFuzzer's defaults).
  if "$BUILD/tests/fuzz/fuzz_targets" "$TARGET" -max_total_time="$SECONDS_EACH" -timeout="$TIMEOUT" -timeout_exitcode=70 \
      -error_exitcode=77 -rss_limit_mb=2048 -artifact_prefix="$FINDINGS/" -print_final_stats=1 "$CORPUS" "$BUILD/fuzz-seeds/$TARGET" \
      >"$BUILD/findings/$TARGET.log" 2>&1; then
    echo "fuzz $TARGET: $(grep -o 'Done [0-9]* runs' "$BUILD/findings/$TARGET.log")"
  else
    echo "fuzz $TARGET: FAILED (kept in $FINDINGS, log $BUILD/findings/$TARGET.log)"
    grep -E 'ERROR|ALARM|runtime error|SUMMARY|fuzz:' "$BUILD/findings/$TARGET.log" | head -5
    return 1
  fi
}
export -f run_target
export BUILD SECONDS_EACH TIMEOUT

if ! printf '%s\n' "${TARGETS[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_target {}'; then
  echo "fuzz: FAILED (a crash, a leak or an input slower than $TIMEOUT s)"
  exit 1
fi
