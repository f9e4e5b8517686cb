#!/usr/bin/env bash
# Installs the dependencies, builds the game and the demo world (written into
# build/Data by the build) and runs the game on it from the build folder.
# Arguments go to the game, for instance: scripts/play.sh -simstate
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target pastrel
cd build
exec Game/pastrel "$@"
