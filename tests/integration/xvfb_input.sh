#!/usr/bin/env bash
# Input through the real devices (run under xvfb-run): keys and a click sent to the game's X window reach
# the handlers bound to their control codes, with the scan codes the game binds (Escape released 1, Space
# pressed 313, left button pressed 520).
source "$(dirname "$0")/common.sh" "$@"
[[ -n ${DISPLAY:-} ]] || fail "no DISPLAY: run under xvfb-run -a"
export SUNSTONES_TEST_INPUT=1

take_screenshot
start_game
check_screenshot # the window is up and drawing
window=$(xdotool search --name "^$(constant window_title)\$" | head -1)
[[ -n $window ]] || fail "no window titled $(constant window_title)"
xdotool windowfocus --sync "$window" || true
xdotool mousemove --window "$window" 50 50
xdotool key Escape space
xdotool click 1
for code in 1 313 520; do
    for ((i = 0; i < 50; ++i)); do
        grep -q "Control $code\$" syslog.log && break
        sleep 0.1
    done
    grep -q "Control $code\$" syslog.log || fail "control $code never reached its handler"
done
close_window "$window" confirm
wait_for_exit "$game_pid" 30
echo "PASS"
