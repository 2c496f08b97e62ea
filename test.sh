#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSUNSTONES_SANITIZE=ON -DSUNSTONES_BUILD_TESTS=ON \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
