#!/usr/bin/env bash
# A key and a crystal fly on real OpenGL without a display: the test host lays out the sample board with a
# lock at the top right and a key item and a crystal item in the bottom row, shoots it, swaps them into a
# match and shoots again once the key has opened the lock. Before, the cage's bars cross the lock's cell and
# the crystal rides on its item's lower right; after, the cell shows an item without bars and the crystal's
# place shows no crystal.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen
without_game_screens hold
export SUNSTONES_TEST_PRIZES=1
dir=$XDG_DATA_HOME/$(constant app_directory)

start_game
wait_for_shot prizes1.jpg 120
wait_for_shot prizes2.jpg 120
grep -q 'Prizes crystal taken' syslog.log || fail "the crystal never reached the bar"
cells=$(sed -n 's/.*Prizes lock \(.*\) crystal \(.*\)$/\1 \2/p' syslog.log | tail -1)
[[ -n $cells ]] || fail "the host logged no layout"
djpeg -pnm "$dir/prizes1.jpg" >prizes1.ppm && djpeg -pnm "$dir/prizes2.jpg" >prizes2.ppm || fail "unreadable screenshots"
python3 - "$integration" $cells <<'PY' || fail "the screenshots do not show the lock opened and the crystal gone"
import sys
sys.path.insert(0, sys.argv[1])
from screenshot import Screenshot, colour, near
before, after = Screenshot("prizes1.ppm"), Screenshot("prizes2.ppm")
lock, crystal = (tuple(map(int, cell.split("@")[1].split(","))) for cell in sys.argv[2:4])
# The cage's bars are grey over the item; the crystal is a light blue no item shows.
bars = lambda p: near(p, colour("9A9AA8"), 36)
blue = lambda p: p[0] < 150 and p[1] > 130 and p[2] > 190
cage = (lock[0] - 18, lock[1] - 18, lock[0] + 18, lock[1] + 18)
stone = (crystal[0] + 6, crystal[1] + 6, crystal[0] + 22, crystal[1] + 22)
bad = []
for name, shot, box, test, low, high in (("cage", before, cage, bars, 150, None),
                                         ("cage", after, cage, bars, None, 40),
                                         ("crystal", before, stone, blue, 50, None),
                                         ("crystal", after, stone, blue, None, 12)):
    n = shot.count(box, test)
    when = "before" if shot is before else "after"
    if (low is not None and n < low) or (high is not None and n > high):
        bad.append("%s %s: %d pixels in %s" % (name, when, n, box))
if bad:
    sys.exit("\n".join(bad))
PY
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
echo "PASS"
