#!/usr/bin/env bash
# A dynamic picture on real OpenGL without a display: the dial square starts centred at (200, 384) at its own
# size (64) and alpha 1, and in 2 seconds of frame time moves to (600, 384), grows to twice its size and
# fades to alpha 0.5. The host takes screenshots at 1 and 3 seconds of frame time; each shows the square
# where the frame time puts it, give or take the travel of the frames around the shot.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen
without_game_screens hold
export SUNSTONES_TEST_ANIMATION=art/dial.png
folder=$XDG_DATA_HOME/$(constant app_directory)

start_game
wait_for_shot animation1.jpg 60
wait_for_shot animation2.jpg 60
fps=$(sed -n 's/.*Screenshot "animation1.jpg" taken at \([0-9]*\) frames per second.*/\1/p' syslog.log | tail -1)
[[ -n $fps ]] || fail "syslog.log does not name the first screenshot"
min=$(constant MinFps)
for shot in animation1 animation2; do
    djpeg -pnm "$folder/$shot.jpg" >"$shot.pnm"
done
python3 - "$fps" "$min" "$(constant back_color)" "$integration" <<'PY' || fail "the screenshots do not show the square where the frame time puts it"
import sys
sys.path.insert(0, sys.argv[4])
from screenshot import Screenshot, colour, near
fps, min_fps, back = float(sys.argv[1]), float(sys.argv[2]), colour(sys.argv[3])
# One frame lasts about 1/fps and counts at most 1/MinFps. The shot may show the frame before the one that
# reached its time, or come a frame late.
dt = 1.0 / max(fps, min_fps)
dial = colour("9FD3F5")
def blend(alpha):
    return tuple(b + (d - b) * alpha for b, d in zip(back, dial))
shots = {name: Screenshot(name) for name in ("animation1.pnm", "animation2.pnm")}
bad = []
def check(name, x, y, want, tolerance):
    got = shots[name].at(x, y)
    if not near(got, want, tolerance):
        bad.append("%s (%.0f, %.0f) is %s, not %s" % (name, x, y, got, tuple(int(v) for v in want)))
# The first shot shows t in [t0, t1] seconds: centre x = 200 + 200 t, half size 32 + 16 t, alpha 1 - t / 4.
# Points inside are taken where the square is at every such t (the middle of its travel), points outside
# where it never is.
t0, t1 = 1.0 - dt, 1.0 + 2 * dt
tolerance = 12 + 255 * 0.25 * (t1 - t0)
check("animation1.pnm", 200 + 100 * (t0 + t1), 384, blend(1 - t1 / 4), tolerance)
left_in, left_out = 168 + 184 * t1 + 4, 168 + 184 * t0 - 4
right_in, right_out = 232 + 216 * t0 - 4, 232 + 216 * t1 + 4
check("animation1.pnm", left_in, 384, blend(1 - t0 / 4), tolerance)
check("animation1.pnm", left_out, 384, back, 12)
check("animation1.pnm", right_in, 384, blend(1 - t0 / 4), tolerance)
check("animation1.pnm", right_out, 384, back, 12)
check("animation1.pnm", 200 + 100 * (t0 + t1), 384 - 32 - 16 * t0 + 4, blend(1 - t0 / 4), tolerance)
check("animation1.pnm", 200 + 100 * (t0 + t1), 384 - 32 - 16 * t1 - 4, back, 12)
# At 3 seconds everything has ended: centre (600, 384), size 128, alpha 0.5.
for x, y in ((600, 384), (540, 384), (660, 384), (600, 324), (600, 444)):
    check("animation2.pnm", x, y, blend(0.5), 12)
for x, y in ((530, 384), (670, 384), (600, 314), (600, 454), (200, 384)):
    check("animation2.pnm", x, y, back, 12)
if bad:
    sys.exit("\n".join(bad))
PY
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
echo "PASS"
