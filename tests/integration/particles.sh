#!/usr/bin/env bash
# A sample particle effect on real OpenGL without a display: the sparkle plays at the centre of the
# window, so the screenshot shows bright particles there while the corners keep the back colour. With
# "-pyro_off" the same effect draws nothing: the whole screenshot keeps the back colour.
source "$(dirname "$0")/common.sh" "$@"
without_game_screens hold
export SDL_VIDEODRIVER=offscreen
export SUNSTONES_TEST_PYRO="Particles/sparkle.pyro 512 384" # the centre of the 1024 x 768 design

# bright_pixels: how many pixels around the centre of the screenshot are far brighter than the back colour.
bright_pixels() {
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
print(bright)'
}

take_screenshot
start_game
check_screenshot "0.1,0.1 0.9,0.1 0.1,0.9 0.9,0.9"
grep -q 'Playing particle effect "Particles/sparkle.pyro"' syslog.log || fail "the effect did not start"
grep -q 'crashed' syslog.log && fail "the effect's bitmaps did not load"
bright=$(bright_pixels)
((bright >= 20)) || fail "the screenshot shows no particles at the centre (only $bright bright pixels)"
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60

rm -f "$shot" syslog.log
start_game -pyro_off
check_screenshot
bright=$(bright_pixels)
((bright == 0)) || fail "with -pyro_off the screenshot shows $bright bright pixels"
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
echo "PASS"
