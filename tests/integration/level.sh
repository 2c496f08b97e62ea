#!/usr/bin/env bash
# A level of the sample data on real OpenGL without a display, entered by the test host as Play does:
# the screenshot of the level in play shows the board's items, the one after the aim was scored the
# finish panel with its three suns. A level running when the game gets SIGTERM is saved with its board;
# SIGKILL while the level is saved again and again leaves the old save or none, never one that cannot be
# read, and the game starts again on it.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen
without_game_screens hold
dir=$XDG_DATA_HOME/$(constant app_directory)
saves=$dir/$(constant profiles)

# The level, then the finish panel.
export SUNSTONES_TEST_LEVEL=finish
start_game
wait_for_shot level.jpg 120
wait_for_shot finish.jpg 120
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
python3 - "$dir/level.jpg" "$dir/finish.jpg" <<'PY' || fail "the screenshots do not show the level and its finish panel"
import subprocess, sys
def load(path):
    data = subprocess.run(["djpeg", "-pnm", path], capture_output=True, check=True).stdout
    magic, size, depth, pixels = data.split(b"\n", 3)
    width, height = map(int, size.split())
    return lambda x, y: tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])
level, finish = load(sys.argv[1]), load(sys.argv[2])
bad = []
# The board (9 x 9 cells 64 apart around (512, 400)) shows items of several colours.
colours = {tuple(c // 48 for c in level(x, y)) for x in range(256, 769, 64) for y in range(144, 657, 64)}
if len(colours) < 4:
    bad.append("the board shows only %d kinds of colour" % len(colours))
# The suns of the finish panel are warm and bright at their centres.
for x, y in ((392, 300), (512, 290), (632, 300)):
    r, g, b = finish(x, y)
    if r < 150 or r - b < 60:
        bad.append("no sun at %d, %d: %s" % (x, y, (r, g, b)))
# The panel stands where the board was: most of its area changed.
points = [(x, y) for x in range(260, 764, 12) for y in range(170, 600, 12)]
changed = sum(1 for x, y in points if max(abs(p - q) for p, q in zip(level(x, y), finish(x, y))) > 40)
if changed < len(points) // 3:
    bad.append("only %d of %d points of the panel changed" % (changed, len(points)))
if bad:
    sys.exit("\n".join(bad))
PY
[[ -z $(ls "$saves"/*.save 2>/dev/null) ]] || fail "a finished level left its save"

# check_save: every save is a whole level save of the 9 x 9 board.
check_save() {
    local save
    for save in "$saves"/*.save; do
        [[ -e $save ]] || continue
        python3 - "$save" <<'PY' || fail "$save is not a whole level save"
import struct, sys
data = open(sys.argv[1], "rb").read()
if len(data) != 16 + 8 + 81 * 4 or struct.unpack_from("<II", data, 16) != (9, 9):
    sys.exit("%d bytes" % len(data))
PY
    done
}

# SIGTERM during play saves the level.
rm -f syslog.log
export SUNSTONES_TEST_LEVEL=play
start_game
wait_for_line "Level plays" 120
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
[[ -n $(ls "$saves"/*.save 2>/dev/null) ]] || fail "no level save after SIGTERM"
check_save

# SIGKILL while the level is saved every frame, again and again.
export SUNSTONES_TEST_LEVEL=save
for i in 1 2 3 4 5; do
    rm -f syslog.log
    start_game
    wait_for_line "Level plays" 120
    sleep "0.$((RANDOM % 9 + 1))"
    kill -KILL "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    check_save
done

# The game starts again on what the kills left and resumes the level.
rm -f syslog.log
export SUNSTONES_TEST_LEVEL=play
start_game
wait_for_line "Level plays" 120
grep -q "Savegame corrupted" syslog.log && fail "a save left by a kill was refused"
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
check_save
echo "PASS"
