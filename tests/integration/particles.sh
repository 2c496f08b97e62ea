#!/usr/bin/env bash
# A sample particle effect on real OpenGL without a display: the sparkle plays at the centre of the
# window, so the screenshot shows bright particles there while the corners keep the back colour.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen
export SUNSTONES_TEST_PYRO="Particles/sparkle.pyro 512 384" # the centre of the 1024 x 768 design

take_screenshot
start_game
check_screenshot "0.1,0.1 0.9,0.1 0.1,0.9 0.9,0.9"
grep -q 'Playing particle effect "Particles/sparkle.pyro"' syslog.log || fail "the effect did not start"
grep -q 'crashed' syslog.log && fail "the effect's bitmaps did not load"
# Around the centre some pixels are far brighter than the back colour.
djpeg -pnm "$shot" | python3 -c '
import sys
data = sys.stdin.buffer.read()
magic, size, depth, pixels = data.split(b"\n", 3)
width, height = map(int, size.split())
bright = 0
for y in range(height // 2 - 50, height // 2 + 50):
    for x in range(width // 2 - 50, width // 2 + 50):
        i = (y * width + x) * 3
        r, g, b = pixels[i:i + 3]
        bright += r > 150 and g > 120
if bright < 20:
    sys.exit("only %d bright pixels around the centre" % bright)
' || fail "the screenshot shows no particles at the centre"
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 30
echo "PASS"
