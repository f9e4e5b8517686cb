#!/usr/bin/env bash
# Installs the Debian packages the build needs (Mesa gives OpenGL without
# a GPU or a window system: its software renderer through EGL).
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  g++ cmake ninja-build pkg-config python3 lld clang-19 libclang-rt-19-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libsdl2-dev libimgui-dev libtinyxml2-dev libstb-dev zlib1g-dev \
  libgl-dev libegl-dev libegl-mesa0 libgl1-mesa-dri \
  glslang-tools xvfb >/dev/null
