#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  build-essential g++ cmake ninja-build pkg-config clang-format clang-14 libclang-rt-14-dev \
  libbullet-dev librecast-dev libsqlite3-dev sqlite3 nlohmann-json3-dev \
  libsdl2-dev libepoxy-dev libstb-dev fonts-dejavu-core libcli11-dev libfmt-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth libgl1-mesa-dri libglx-mesa0 mesa-utils
