#!/usr/bin/env bash
# The yes/no panel of data/UI/YesNo.xml on real OpenGL without a display: the framed panel, its question
# and the two text buttons are drawn, and the glyphs lie where the layout puts the texts.
source "$(dirname "$0")/common.sh" "$@"
without_game_screens
# A fresh player's first start asks the name over the menu, with a panel, texts and a field of its own where
# the yes/no panel stands: it is put off the screen, so that what is looked at is the yes/no panel alone.
# It is also put beneath the panel: the overlay drawn on top takes input, and what lies beneath looks disabled.
sed -i 's/position="[^"]*"/position="-4000,-4000"/; s/deep="[^"]*"/deep="1"/' "$work/quiet/UI/NewUser.xml"
export SDL_VIDEODRIVER=offscreen
export SUNSTONES_TEST_YESNO=UI/YesNo.xml

take_screenshot
start_game
wait_for_shot shot.jpg 60
# Regions of the 1024 x 768 window (left, top, right, bottom) and whether glyphs (light pixels) must show
# there: the question centred at (512, 340), "Yes" at (402, 470) and "No" at (622, 470), and the empty
# panel and button faces beside them.
djpeg -pnm "$shot" | python3 -c '
import sys
data = sys.stdin.buffer.read()
magic, size, depth, pixels = data.split(b"\n", 3)
width, height = map(int, size.split())
def light(left, top, right, bottom):
    count = 0
    for y in range(top, bottom):
        for x in range(left, right):
            i = (y * width + x) * 3
            if min(pixels[i:i + 3]) > 200:
                count += 1
    return count
checks = [
    ("the question", (420, 326, 604, 354), True),
    ("above the question", (420, 290, 604, 312), False),
    ("Yes", (380, 458, 424, 482), True),
    ("the yes button beside its text", (322, 458, 360, 482), False),
    ("No", (606, 458, 638, 482), True),
    ("the no button beside its text", (660, 458, 700, 482), False),
]
for name, region, glyphs in checks:
    found = light(*region)
    if glyphs and found < 20:
        sys.exit("no glyphs in %s (%d light pixels)" % (name, found))
    if not glyphs and found > 0:
        sys.exit("%d light pixels in %s" % (found, name))
' || fail "the screenshot does not show the yes/no panel's texts where the layout puts them"
# The panel and both button faces in their colours.
check_pixels "0.5,0.5208:1E2654 0.3301,0.6107:396DD3 0.6836,0.6107:396DD3" || fail "the panel or a button is missing"
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
echo "PASS"
