#!/usr/bin/env bash
# The game in a real X window (run under xvfb-run): it draws the back colour, and closing the window
# as a window manager does ends it with code 0.
source "$(dirname "$0")/common.sh" "$@"
here=$(cd "$(dirname "$0")" && pwd)
[[ -n ${DISPLAY:-} ]] || fail "no DISPLAY: run under xvfb-run -a"

take_screenshot
start_game
check_screenshot
window=$(xdotool search --name "^$(constant window_title)\$" | head -1)
[[ -n $window ]] || fail "no window titled $(constant window_title)"
python3 "$here/close_window.py" "$window"
wait_for_exit "$game_pid" 30
echo "PASS"
