#!/usr/bin/env bash
# The generated art drawn on real OpenGL without a display: an atlas frame (the red square) and a plain
# image (the sun) at known design positions; the engine's own screenshot shows them at those pixels.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen
export SUNSTONES_TEST_PICTURES="art/shapes.atlas:square@100,100 art/shapes.atlas:circle@200,100 art/sun.png@300,200"

take_screenshot
start_game
wait_for_shot shot.jpg 60
djpeg -pnm "$shot" | python3 -c '
import sys
sys.path.insert(0, sys.argv[2])
from screenshot import Screenshot, colour, near
shot = Screenshot()
back = colour(sys.argv[1])
# (x, y) in design pixels of a 1024 x 768 window, and the colour expected there.
expected = [
    ((104, 104), (0xE0, 0x20, 0x20)),  # the square fills its 32 x 32 frame (JPEG blurs its very edges)
    ((127, 127), (0xE0, 0x20, 0x20)),
    ((96, 96), back),                  # and nothing around it
    ((136, 136), back),
    ((216, 116), (0x20, 0xC0, 0x40)),  # the centre of the green disc
    ((201, 101), back),                # a corner of the disc frame is transparent
    ((332, 232), (0xFF, 0xE0, 0x40)),  # the centre of the sun
    ((332, 205), (0xF0, 0x80, 0x20)),  # its rim
    ((302, 202), back),                # outside the disc
]
bad = []
for (x, y), want in expected:
    got = shot.at(x, y)
    if not near(got, want, 24):
        bad.append("(%d, %d) is %s, not %s" % (x, y, got, want))
if bad:
    sys.exit("\n".join(bad))
' "$(constant back_color)" "$integration" || fail "the screenshot does not show the pictures where they were drawn"
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
echo "PASS"
