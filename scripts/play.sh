#!/usr/bin/env bash
# Installs the dependencies, builds the game and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target pastrel
exec build/Game/pastrel "$@"
