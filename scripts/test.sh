#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The test command: installs, builds, then runs the whole CTest suite twice:
# once as built for users (build/), once built with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize/, clang, -O1). Arguments go to
# both ctest runs. PARLOMAT_SANITIZE_PASS=0 skips the second pass.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/build.sh
BUILD_DIR=${PARLOMAT_BUILD_DIR:-build}
SANITIZE_DIR=${PARLOMAT_SANITIZE_BUILD_DIR:-build-sanitize}
# Tests run as root on CI; Chromium and WebEngine need their sandbox off there.
export QTWEBENGINE_DISABLE_SANDBOX=1

failed=0
(cd "$BUILD_DIR" && ctest --output-on-failure -j"$(nproc)" "$@") || failed=1

if [ "${PARLOMAT_SANITIZE_PASS:-1}" != 0 ]; then
    echo "== The same tests under AddressSanitizer and UndefinedBehaviorSanitizer" >&2
    if [ ! -f "$SANITIZE_DIR/build.ninja" ]; then
        cmake -S . -B "$SANITIZE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_CXX_COMPILER=clang++ -DPARLOMAT_SANITIZE=ON >&2
    fi
    cmake --build "$SANITIZE_DIR" -j"$(nproc)" >&2
    # Each test carries its sanitizer options (leak detection off only for
    # the tests labelled "webengine"); a finding ends the test with an error.
    (cd "$SANITIZE_DIR" && ctest --output-on-failure -j"$(nproc)" "$@") || failed=1
fi
exit $failed
