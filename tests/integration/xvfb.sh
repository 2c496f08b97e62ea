#!/usr/bin/env bash
# The game in a real X window, on the sample data with logos that would stay for
# ten minutes: the logo module runs (logged) and the window draws the back colour, a second start ends
# at once with code 0, a click sent with xdotool skips the logos so that the menu module runs, and closing
# the window as a window manager does asks first: "no" keeps the game running, "yes" ends it with code 0
# and the settings saved.
source "$(dirname "$0")/common.sh" "$@"

cp -r "$data" long
sed -i 's/ShowTime="[^"]*"/ShowTime="600"/g' long/Logo/ShowLogo.xml
grep -q 'ShowTime="600"' long/Logo/ShowLogo.xml || fail "the sample logo sequence has no ShowTime to lengthen"

take_screenshot
start_game -data "$work/long"
first=$game_pid
wait_for_line 'Module "Modules/LogoModule.xml" running' 120
check_screenshot
# The first logo, the sun emblem, shows whole in the centre: its disc is warm and bright above and below
# the middle, where the back colour is dark blue.
djpeg -pnm "$shot" | python3 -c '
import sys
data = sys.stdin.buffer.read()
magic, size, depth, pixels = data.split(b"\n", 3)
width, height = map(int, size.split())
for fy in (0.46, 0.54):
    i = (int(fy * height) * width + width // 2) * 3
    r, g, b = pixels[i:i + 3]
    if not (r > 200 and g > 120 and b < 150):
        sys.exit("the centre at %.2f is %s" % (fy, (r, g, b)))
' || fail "the screenshot does not show the whole logo in the centre"
find_game_window

unset SUNSTONES_TEST_SCREENSHOT
start_game -data "$work/long"
wait_for_exit "$game_pid" 60
game_pid=$first
kill -0 "$first" 2>/dev/null || fail "the first instance ended"

grep -qF 'Module "Modules/MenuModule.xml" running' syslog.log && fail "the menu ran before the logos were skipped"
xdotool mousemove --window "$window" 100 100
xdotool click 1 # the press skips the first logo, the release the second
wait_for_line 'Module "Modules/MenuModule.xml" running' 120

# Closing asks first: "no" (Escape) keeps the game running, "yes" (Enter) ends it.
close_window "$window"
xdotool key Escape
wait_for_line 'Exit question answered no'
kill -0 "$game_pid" 2>/dev/null || fail "the game ended on \"no\""
close_window "$window" confirm
wait_for_exit "$game_pid" 60
[[ -f $XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml ]] || fail "the settings were not saved at the end"
echo "PASS"
