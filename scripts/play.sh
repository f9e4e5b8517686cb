#!/usr/bin/env bash
# Installs the dependencies, builds the game and the demo world (written into
# build/Data by the build) and runs the game on it from the build folder.
# Arguments go to the game, for instance: scripts/play.sh -simstate
#
#   scripts/play.sh [game arguments]
#   scripts/play.sh --help           # this help; installs and builds nothing
set -euo pipefail
for ARG in "$@"; do
  if [ "$ARG" = "--help" ] || [ "$ARG" = "-h" ]; then
    sed -n '2,7s/^# \{0,1\}//p' "$0"
    exit 0
  fi
done
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target pastrel
cd build
exec Game/pastrel "$@"
