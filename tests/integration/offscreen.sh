#!/usr/bin/env bash
# The game on real OpenGL without a display: it starts, paces its frames, draws the back colour,
# writes syslog.log and a screenshot, and ends with code 0 when asked to close. The close request is
# SIGTERM, which the program takes as the system ending it: it quits without asking.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen

take_screenshot
start_game
check_screenshot
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
grep -qF "Exit question asked" syslog.log && fail "a SIGTERM asked before quitting"
[[ -f $XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml ]] || fail "the settings were not saved at the end"
echo "PASS"
