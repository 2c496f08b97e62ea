#!/usr/bin/env bash
# The sample screen on real OpenGL without a display: the layers, the frame panel, the buttons and both
# progress controls of data/UI/Sample.xml are drawn where the layout puts them, with their pictures.
source "$(dirname "$0")/common.sh" "$@"
without_game_screens hold
export SDL_VIDEODRIVER=offscreen
export SUNSTONES_TEST_SCREEN=UI/Sample.xml

take_screenshot
start_game
wait_for_shot shot.jpg 60
# Fractions of the 1024 x 768 window: the sky, the panel, the play button, the check button's tick,
# the filled and the cut part of the loading bar, and the radial timer's slice and its open quarter, each
# in the colour of its picture in data/art.
check_pixels "0.02,0.02:2E4A7A 0.25,0.3:C89B5A 0.5,0.39:3FA34D 0.39,0.547:F2C230 \
    0.322,0.69:E0603A 0.635,0.69:C89B5A 0.713,0.547:9FD3F5 0.664,0.521:C89B5A" ||
    fail "the screenshot does not show the sample screen"
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
echo "PASS"
