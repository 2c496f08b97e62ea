#!/usr/bin/env bash
# A new player's way into the game in a real X window (run under xvfb-run): Play on a new profile starts
# the intro comic, Next moves it on to its second scene, Skip leaves it for the first level, and there the
# round-start tip comes up until a click beside the board closes it and learns it. Screenshots of the X
# display are checked at the comic's scenes and the level; the game ends with 0 and leaves no error.log. A sanitizer build under load is slow
# and its speed varies, so every step waits on the log or polls the screen with a generous bound.
source "$(dirname "$0")/common.sh" "$@"
[[ -n ${DISPLAY:-} ]] || fail "no DISPLAY: run under xvfb-run -a"
without_game_screens

# grab_until NAME SECONDS COMMAND...: grabs the display as NAME until COMMAND holds.
grab_until() {
    local name=$1 seconds=$2 start=$SECONDS
    shift 2
    while ((SECONDS - start < seconds)); do
        grab "$name"
        "$@" && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the screen showed $name"
    done
    fail "the screen did not show $name in $seconds seconds"
}
# varied NAME X0 Y0 X1 Y1: the rectangle shows a picture, not one flat colour.
varied() {
    python3 - "$work/$1.ppm" "$2" "$3" "$4" "$5" "$window_x" "$window_y" <<'PY'
import sys
magic, size, depth, pixels = open(sys.argv[1], "rb").read().split(b"\n", 3)
width = int(size.split()[0])
x0, y0, x1, y1, ox, oy = map(int, sys.argv[2:8])
colours = {bytes(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])
           for y in range(y0 + oy, y1 + oy, 4) for x in range(x0 + ox, x1 + ox, 4)}
sys.exit(0 if len(colours) > 20 else 1)
PY
}

start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window
new_player Tester
grab menu
click_at 512 260

# The intro comic replaces the menu; Next moves it to its second scene, which draws a picture too.
wait_for_line 'Comic 1 started' 60
grab_until comic 60 differs menu comic 0 0 1024 768
varied comic 0 0 1024 768 || fail "the comic's first scene shows no picture"
click_at 880 720
wait_for_line 'Comic 1 scene 2' 60
grab_until scene2 60 differs comic scene2 0 0 1024 768
varied scene2 0 0 1024 768 || fail "the comic's second scene shows no picture"

# Skip leaves the comic for the first level.
click_at 144 720
wait_for_line 'Module "Modules/GameModule.xml" running' 60
grab_until level 60 differs scene2 level 0 0 1024 768
varied level 224 112 800 688 || fail "the level shows no board"

# The round-start tip shows; a click beside the board (the HUD leaves that place empty) closes it once it
# may close, and it is learned. Followed through the log only: the tip's window does not draw yet.
wait_for_line 'Tip Tip_ROUND_START shown' 180
start=$SECONDS
until grep -qF 'Tip Tip_ROUND_START learned' syslog.log; do
    ((SECONDS - start < 60)) || fail "clicks beside the board did not close the round-start tip"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the tip closed"
    click_at 930 620
done
close_window "$window" confirm
wait_for_exit "$game_pid" 60
[[ ! -e error.log ]] || fail "the run left an error.log"
echo "PASS"
