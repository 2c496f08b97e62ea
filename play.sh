#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the release configuration and starts the game on the
# bundled data. Arguments pass through to the game (for example -data DIR, -pyro_off).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUNSTONES_BUILD_TESTS=OFF
cmake --build "$build" --target sunstones
exec "$build/src/sunstones" "$@"
