#!/usr/bin/env bash
# The game in a real X window (run under xvfb-run), on the sample data with logos that would stay for
# ten minutes: the logo module runs (logged) and the window draws the back colour, a second start ends
# at once with code 0, a click sent with xdotool skips the logos so that the menu module runs, and closing
# the window as a window manager does ends the game with code 0 and the settings saved.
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

cp -r "$data" long
sed -i 's/ShowTime="[^"]*"/ShowTime="600"/g' long/Logo/ShowLogo.xml
grep -q 'ShowTime="600"' long/Logo/ShowLogo.xml || fail "the sample logo sequence has no ShowTime to lengthen"

take_screenshot
start_game -data "$work/long"
first=$game_pid
wait_for_line 'Module "Modules/LogoModule.xml" running' 30
check_screenshot
# The first logo, the sun emblem, shows in the centre: warm and bright where the back colour is dark blue.
djpeg -pnm "$shot" | python3 -c '
import sys
data = sys.stdin.buffer.read()
magic, size, depth, pixels = data.split(b"\n", 3)
width, height = map(int, size.split())
i = (int(0.46 * height) * width + width // 2) * 3
r, g, b = pixels[i:i + 3]
sys.exit(0 if r > 200 and g > 150 and b < 150 else "the centre is %s" % ((r, g, b),))
' || fail "the screenshot does not show the logo in the centre"
window=$(xdotool search --name "^$(constant window_title)\$" | head -1)
[[ -n $window ]] || fail "no window titled $(constant window_title)"

unset SUNSTONES_TEST_SCREENSHOT
start_game -data "$work/long"
wait_for_exit "$game_pid" 20
game_pid=$first
kill -0 "$first" 2>/dev/null || fail "the first instance ended"

grep -qF 'Module "Modules/MenuModule.xml" running' syslog.log && fail "the menu ran before the logos were skipped"
xdotool windowfocus --sync "$window" || true
xdotool mousemove --window "$window" 100 100
xdotool click 1 # the press skips the first logo, the release the second
wait_for_line 'Module "Modules/MenuModule.xml" running' 10

python3 "$here/close_window.py" "$window"
wait_for_exit "$game_pid" 30
[[ -f $XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml ]] || fail "the settings were not saved at the end"
echo "PASS"
