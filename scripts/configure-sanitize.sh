#!/usr/bin/env bash
# Configures build-sanitize: clang with AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer's coverage. It builds the test
# programs (run by ctest, as the plain build's) and the fuzz program
# (scripts/fuzz.sh). Extra arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
CC=clang-19 CXX=clang++-19 cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DVORLEN_SANITIZE=ON -DVORLEN_BENCH=OFF "$@"
