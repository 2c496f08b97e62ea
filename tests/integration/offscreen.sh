#!/usr/bin/env bash
# The game on real OpenGL without a display: it starts, paces its frames, draws the back colour,
# writes syslog.log and a screenshot, and ends with code 0 when asked to close. The close request is
# SIGTERM, which SDL turns into the window's close (as the close button would).
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen

take_screenshot
start_game
check_screenshot
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 30
[[ -f $XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml ]] || fail "the settings were not saved at the end"
echo "PASS"
