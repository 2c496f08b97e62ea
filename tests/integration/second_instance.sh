#!/usr/bin/env bash
# A second start while the first runs asks the first to come forward and ends at once with code 0;
# the first goes on running.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen
# The offscreen driver's GL surface keeps the size the window was made with (640 x 480) when the
# graphics device resizes the window, so only that part, the lower left, holds the frame.
offscreen_samples="0.05,0.4 0.3,0.7 0.6,0.95 0.5,0.9"

take_screenshot
start_game
first=$game_pid
check_screenshot "$offscreen_samples" # the first window is up

unset SUNSTONES_TEST_SCREENSHOT
start_game
wait_for_exit "$game_pid" 60
kill -0 "$first" 2>/dev/null || fail "the first instance ended"

kill -TERM "$first"
wait_for_exit "$first" 60
echo "PASS"
