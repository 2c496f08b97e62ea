#!/usr/bin/env bash
# Input through the real devices: keys and a click sent to the game's X window reach
# the handlers bound to their control codes, with the scan codes the game binds (Escape released 1, Space
# pressed 313, left button pressed 520).
source "$(dirname "$0")/common.sh" "$@"
export SUNSTONES_TEST_INPUT=1

take_screenshot
start_game
check_screenshot # the window is up and drawing
find_game_window
xdotool mousemove --window "$window" 50 50
xdotool key Escape space
xdotool click 1
handled() { grep -q "Control $1\$" syslog.log || { game_runs "handling control $1"; return 1; }; }
for code in 1 313 520; do
    poll 60 handled "$code" || fail "control $code never reached its handler"
done
close_window "$window" confirm
wait_for_exit "$game_pid" 60
echo "PASS"
