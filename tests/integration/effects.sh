#!/usr/bin/env bash
# The game's effects on real OpenGL without a display, copied from the sample prototypes and placed by the
# test host half a second into the game: a match burst at (200, 200), a beam from (450, 200) to (750, 200),
# the fly text "777" near (200, 550) and a flare resting on a picture centred at (800, 550). The screenshot a
# quarter of a second later shows each where it was placed, and the back colour around and between them.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen
without_game_screens hold
export SUNSTONES_TEST_EFFECTS=1
shot=$XDG_DATA_HOME/$(constant app_directory)/effects.jpg

start_game
wait_for_shot effects.jpg 60
djpeg -pnm "$shot" | python3 -c '
import sys
sys.path.insert(0, sys.argv[2])
from screenshot import Screenshot, colour, near
shot = Screenshot()
back = colour(sys.argv[1])
at, count = shot.at, shot.count
bad = []
# The burst: bright stars around its place, none well below it.
bright = lambda p: p[0] > 150 and p[1] > 120
if count((140, 140, 260, 260), bright) < 20:
    bad.append("no burst around (200, 200)")
if count((140, 300, 260, 420), bright):
    bad.append("burst pixels far from (200, 200)")
# The beam: every column from its root to its tip is lit on its line, and it ends there.
for x in range(455, 746, 10):
    if max(at(x, y)[1] for y in range(197, 204)) < back[1] + 30:
        bad.append("the beam is missing at (%d, 200): %s" % (x, at(x, 200)))
for x, y in ((440, 200), (760, 200), (600, 188), (600, 212)):
    if not near(at(x, y), back, 12):
        bad.append("the beam reaches (%d, %d): %s" % (x, y, at(x, y)))
# The fly text: yellow glyphs within its jitter and rise of its place, nowhere below.
yellow = lambda p: p[0] > 180 and p[1] > 170 and p[2] < p[0] - 40
if count((120, 440, 290, 600), yellow) < 30:
    bad.append("no fly text near (200, 550)")
if count((120, 620, 290, 720), yellow):
    bad.append("fly text pixels below its place")
# The flare: red at the centre of the picture, whose corners keep their own colour.
red = at(800, 550)
if red[0] < red[1] + 40:
    bad.append("no flare at (800, 550): %s" % (red,))
for x, y in ((758, 508), (842, 508), (758, 592), (842, 592)):
    if not near(at(x, y), (0x9F, 0xD3, 0xF5), 24):
        bad.append("the flare picture is not at (%d, %d): %s" % (x, y, at(x, y)))
for x, y in ((740, 550), (860, 550), (800, 490), (800, 610), (512, 384), (50, 50), (970, 720)):
    if not near(at(x, y), back, 12):
        bad.append("(%d, %d) is %s, not the back colour" % (x, y, at(x, y)))
if bad:
    sys.exit("\n".join(bad))
' "$(constant back_color)" "$integration" || fail "the screenshot does not show the effects where they were placed"
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
echo "PASS"
