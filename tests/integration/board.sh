#!/usr/bin/env bash
# The sample board on real OpenGL without a display, put up by the test host half a second into the game
# for the default player: it fades in and fills itself; the first screenshot shows it full; the host then
# swaps two neighbours into a match; the second screenshot, once the match has cleared and the cells have
# filled again, shows the grid covered again and the picture changed around the swapped cells.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen
without_game_screens hold
export SUNSTONES_TEST_BOARD=1
dir=$XDG_DATA_HOME/$(constant app_directory)

start_game
wait_for_shot board1.jpg 120
wait_for_shot board2.jpg 120
swap=$(sed -n 's/.*Board swap \(.*\)$/\1/p' syslog.log | tail -1)
[[ -n $swap ]] || fail "the host made no swap"
python3 - "$dir/board1.jpg" "$dir/board2.jpg" "$swap" "$(constant back_color)" <<'PY' || fail "the screenshots do not show the swap refilled"
import subprocess, sys
def load(path):
    data = subprocess.run(["djpeg", "-pnm", path], capture_output=True, check=True).stdout
    magic, size, depth, pixels = data.split(b"\n", 3)
    width, height = map(int, size.split())
    return lambda x, y: tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])
before, after = load(sys.argv[1]), load(sys.argv[2])
back = int(sys.argv[4][-6:], 16)
back = ((back >> 16) & 255, (back >> 8) & 255, back & 255)
near = lambda a, b, d: max(abs(p - q) for p, q in zip(a, b)) <= d
bad = []
# The grid (cells 64 apart around (512, 400)) is covered in both pictures: little of it shows the back colour.
for name, shot in (("before", before), ("after", after)):
    points = [(x, y) for x in range(232, 793, 8) for y in range(120, 681, 8) if y < 768]
    empty = sum(1 for x, y in points if near(shot(x, y), back, 8))
    if empty > len(points) // 10:
        bad.append("%d of %d points of the grid show the back colour %s" % (empty, len(points), name))
# Around the swapped cells the picture changed: the swap moved the items, the match cleared them and new
# items fell in.
cells = [tuple(map(int, cell.split("@")[1].split(","))) for cell in sys.argv[3].split()]
left, right = min(x for x, y in cells) - 96, max(x for x, y in cells) + 96
top, bottom = max(0, min(y for x, y in cells) - 96), min(767, max(y for x, y in cells) + 96)
changed = sum(1 for x in range(left, right, 2) for y in range(top, bottom, 2) if not near(before(x, y), after(x, y), 40))
if changed < 300:
    bad.append("only %d points changed around the swapped cells %s" % (changed, sys.argv[3]))
if bad:
    sys.exit("\n".join(bad))
PY
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
echo "PASS"
