#!/usr/bin/env bash
# The game in a real X window (run under xvfb-run): it draws the back colour, the logo module runs and
# hands over to the menu module, a second start while it runs ends at once with code 0, and closing the
# window as a window manager does ends it with code 0 and the settings saved.
source "$(dirname "$0")/common.sh" "$@"
here=$(cd "$(dirname "$0")" && pwd)
[[ -n ${DISPLAY:-} ]] || fail "no DISPLAY: run under xvfb-run -a"

# wait_for_line TEXT SECONDS: until syslog.log holds TEXT.
wait_for_line() {
    local i
    for ((i = 0; i < $2 * 10; ++i)); do
        grep -qF "$1" syslog.log 2>/dev/null && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before logging $1"
        sleep 0.1
    done
    fail "no '$1' in syslog.log after $2 seconds"
}

take_screenshot
start_game
first=$game_pid
wait_for_line 'Module "Modules/LogoModule.xml" running' 30
check_screenshot
window=$(xdotool search --name "^$(constant window_title)\$" | head -1)
[[ -n $window ]] || fail "no window titled $(constant window_title)"

unset SUNSTONES_TEST_SCREENSHOT
start_game
wait_for_exit "$game_pid" 20
game_pid=$first
kill -0 "$first" 2>/dev/null || fail "the first instance ended"

wait_for_line 'Module "Modules/MenuModule.xml" running' 30
python3 "$here/close_window.py" "$window"
wait_for_exit "$game_pid" 30
[[ -f $XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml ]] || fail "the settings were not saved at the end"
echo "PASS"
