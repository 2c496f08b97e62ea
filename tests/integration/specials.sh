#!/usr/bin/env bash
# Three special items played on the sample board on real OpenGL without a display, by the test host's
# scripted hand (the cursor placed through the platform layer, the left button through the input devices):
# a bomb clicked twice blasts the cells around it, a drag-line item dragged to the right carries its row
# along, and an electric snake dragged over three items draws its chain over them. Each screenshot is
# compared with the one the host took just before, in the regions the host logged.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen
without_game_screens hold
export SUNSTONES_TEST_SPECIALS=1
dir=$XDG_DATA_HOME/$(constant app_directory)

start_game
wait_for_line "Specials done" 120
for shot in bomb0 bomb drag0 drag snake0 snake; do
    [[ -s $dir/$shot.jpg ]] || fail "no $shot.jpg"
    djpeg -pnm "$dir/$shot.jpg" >"$shot.ppm"
done
# The items stood where they were set when the hand came: the bomb (colour 4, level 2), the drag-line item
# (1, 1), the electric snake (5, 1) and its food of colours 3 and 5.
grep -qE 'Specials bomb \([0-9]+,[0-9]+\)@[0-9]+,[0-9]+:42$' syslog.log || fail "no bomb was set"
grep -qE 'Specials drag \([0-9]+,[0-9]+\)@[0-9]+,[0-9]+:11$' syslog.log || fail "no drag-line item was set"
grep -qE 'Specials chain \(.*:51 .*:30 .*:50 .*:30$' syslog.log || fail "no snake and food were set"
# The bomb and the snake each spend a step (the drag only when its line is taken).
(($(grep -c "Specials step spent" syslog.log) >= 2)) || fail "the bomb and the snake did not spend their steps"
grep -q "Specials chain of 4" syslog.log || fail "the snake did not take the three items"
python3 - "$integration" syslog.log <<'PY' || fail "the screenshots do not show the special items at work"
import re, sys
sys.path.insert(0, sys.argv[1])
from screenshot import near, Screenshot

shot = lambda name: Screenshot(name + ".ppm")
log = open(sys.argv[2]).read()
def cells(what):
    line = re.search(r"Specials %s ((?:\(\d+,\d+\)@\d+,\d+:\S+ ?)+)" % what, log).group(1)
    return [tuple(map(int, re.search(r"@(\d+),(\d+)", cell).groups())) for cell in line.split()]

def changed(before, after, box):
    """The share of the design pixels of box (left, top, right, bottom) that changed, every second one."""
    left, top, right, bottom = box
    points = [(x, y) for x in range(left, right, 2) for y in range(top, bottom, 2)]
    return sum(1 for x, y in points if not near(before.at(x, y), after.at(x, y), 40)) / len(points)

bad = []
def expect(text, value, low=None, high=None):
    print("%s: %.2f" % (text, value))
    if (low is not None and value < low) or (high is not None and value > high):
        bad.append("%s: %.2f" % (text, value))

# The bomb's blast clears the cells around it; far from it only the items' look changes as they fall.
(bx, by), = cells("bomb")
before, after = shot("bomb0"), shot("bomb")
near_bomb = changed(before, after, (bx - 96, by - 96, bx + 96, by + 96))
far = changed(before, after, (bx + 288, by + 288, bx + 416, by + 416))
expect("bomb: changed around the bomb", near_bomb, low=0.3)
expect("bomb: around the bomb against the far corner", near_bomb / max(far, 0.01), low=3)

# The drag-line item's row moves with the cursor; two rows above it nothing moves.
(dx, dy), = cells("drag")
before, after = shot("drag0"), shot("drag")
expect("drag: changed along the row", changed(before, after, (dx - 32, dy - 24, dx + 448, dy + 24)), low=0.3)
expect("drag: changed two rows above", changed(before, after, (dx - 32, dy - 152, dx + 448, dy - 104)), high=0.05)

# The snake's chain is drawn as bright sparks and bolts over its cells; the row above stays as it was.
chain = cells("chain")
before, after = shot("snake0"), shot("snake")
(sx, sy), (ex, ey) = chain[0], chain[-1]
bright = lambda c: min(c) >= 200
along, above = (sx, sy - 20, ex, ey + 20), (sx, sy - 84, ex, ey - 44)
expect("snake: bright pixels drawn along the chain", after.count(along, bright) - before.count(along, bright), low=150)
expect("snake: bright pixels changed in the row above",
       abs(after.count(above, bright) - before.count(above, bright)), high=30)
sys.exit("\n".join(bad) if bad else 0)
PY
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
echo "PASS"
