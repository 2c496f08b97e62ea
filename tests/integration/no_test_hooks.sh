#!/usr/bin/env bash
# The game a player runs carries no test hook: no SUNSTONES_TEST_ variable name is in the executable
# (the test host, tests/host, is where the hooks live).
set -euo pipefail
if grep -qa 'SUNSTONES_TEST_' "$1"; then
    echo "FAIL: $1 names a SUNSTONES_TEST_ variable" >&2
    exit 1
fi
echo "PASS"
