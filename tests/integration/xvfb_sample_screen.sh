#!/usr/bin/env bash
# The sample screen in a real X window, driven through the real devices: the cursor
# moved over the play button hovers it, a press and release with the left button clicks it, and a click
# on the sound switch hides its tick. Screenshots taken after each step show the play button's hover and
# pressed frames (the second and third cells of data/art/button.png) and the switch without its tick.
source "$(dirname "$0")/common.sh" "$@"
without_game_screens hold
export SUNSTONES_TEST_SCREEN=UI/Sample.xml
folder=$XDG_DATA_HOME/$(constant app_directory)

start_game
find_game_window

xdotool mousemove --window "$window" 512 300
wait_for_line 'Screenshot "hover.jpg" taken'
shot=$folder/hover.jpg
check_pixels "0.5,0.39:7CD67F 0.39,0.547:F2C230" || fail "the hover screenshot does not show the hover frame"

xdotool mousedown 1
wait_for_line 'Screenshot "pressed.jpg" taken'
shot=$folder/pressed.jpg
check_pixels "0.5,0.39:1E6B2A" || fail "the pressed screenshot does not show the pressed frame"
xdotool mouseup 1
wait_for_line 'Button "Play" clicked'

# The press is handled before the frame's hover pass: the cursor has a moment on the switch first.
click_at 400 400
wait_for_line 'Switch "Sound" off'
wait_for_line 'Screenshot "switch.jpg" taken'
shot=$folder/switch.jpg
check_pixels "0.39,0.547:D8D8D8" || fail "the switch still shows its tick"

close_window "$window" confirm
wait_for_exit "$game_pid" 60
echo "PASS"
