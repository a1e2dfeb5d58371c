#!/usr/bin/env bash
# The test command: installs, builds, then runs the whole CTest suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR=${PARLOMAT_BUILD_DIR:-build}
cd "$BUILD_DIR"
# Tests run as root on CI; Chromium and WebEngine need their sandbox off there.
export QTWEBENGINE_DISABLE_SANDBOX=1
ctest --output-on-failure -j"$(nproc)" "$@"
