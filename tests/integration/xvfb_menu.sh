#!/usr/bin/env bash
# The front end as a new player meets it, in a real X window (run under xvfb-run): the first start asks
# for a name; typing one and pressing Enter reaches the main menu showing it; the options' sound slider,
# dragged with the mouse, is what the settings file holds after Escape; the credits and the achievements
# open and close; the wheel scrolls the achievements list. Screenshots of the X display show each screen.
source "$(dirname "$0")/common.sh" "$@"
[[ -n ${DISPLAY:-} ]] || fail "no DISPLAY: run under xvfb-run -a"
without_game_screens

# grab NAME: the X display as a PPM picture.
grab() {
    sleep 0.5 # a few frames for fades to end
    import -window root -depth 8 "$work/$1.ppm" || fail "cannot grab the display for $1"
    [[ -n ${SUNSTONES_KEEP_GRABS:-} ]] && cp "$work/$1.ppm" "$SUNSTONES_KEEP_GRABS/" || true
}
# pixel NAME X Y: the colour at design (= window) pixel X, Y of a grab, as "R G B".
pixel() {
    python3 - "$work/$1.ppm" "$2" "$3" "$window_x" "$window_y" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
magic, size, depth, pixels = data.split(b"\n", 3)
width, height = map(int, size.split())
x, y = int(sys.argv[2]) + int(sys.argv[4]), int(sys.argv[3]) + int(sys.argv[5])
i = (y * width + x) * 3
print(*pixels[i:i + 3])
PY
}
# differs A B X0 Y0 X1 Y1: the two grabs differ somewhere in that window rectangle.
differs() {
    python3 - "$work/$1.ppm" "$work/$2.ppm" "$3" "$4" "$5" "$6" "$window_x" "$window_y" <<'PY'
import sys
def load(path):
    magic, size, depth, pixels = open(path, "rb").read().split(b"\n", 3)
    return int(size.split()[0]), pixels
width, a = load(sys.argv[1])
_, b = load(sys.argv[2])
x0, y0, x1, y1, ox, oy = map(int, sys.argv[3:9])
changed = sum(1 for y in range(y0 + oy, y1 + oy) for x in range(x0 + ox, x1 + ox)
              if max(abs(a[(y * width + x) * 3 + c] - b[(y * width + x) * 3 + c]) for c in range(3)) > 30)
sys.exit(0 if changed > 50 else 1)
PY
}
click_at() { # click_at X Y: a left click at a window position
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.2
    xdotool click 1
    sleep 0.3
}

start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 30
window=$(xdotool search --name "^$(constant window_title)\$" | head -1)
[[ -n $window ]] || fail "no window titled $(constant window_title)"
xdotool windowfocus --sync "$window" || true
eval "$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^X=/window_x=/p; s/^Y=/window_y=/p')"

# First start: the name dialog's panel covers the centre.
wait_for_line 'New profile asked' 10
grab first
read -r r g b < <(pixel first 512 384)
((b > r)) || fail "the name dialog's panel is not in the centre ($r $g $b)"
xdotool type --delay 50 "Tester"
xdotool key Return
wait_for_line 'Player "Tester" plays' 10
grab menu
differs first menu 300 300 700 460 || fail "the main menu did not replace the name dialog"
[[ -n $(ls "$XDG_DATA_HOME/$(constant app_directory)/profiles/") ]] || fail "no profile was written"

# Options: drag the sound knob from the right end to a quarter, then Escape stores it.
click_at 512 330
grab options
differs menu options 240 200 780 560 || fail "the options did not open"
xdotool mousemove --window "$window" 708 300
sleep 0.3 # the hover pass first: a press reaches only a hovered button
xdotool mousedown 1
sleep 0.2
xdotool mousemove --window "$window" 580 300
sleep 0.2
xdotool mousemove --window "$window" 516 300
sleep 0.3
xdotool mouseup 1
sleep 0.2
xdotool key Escape
settings=$XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml
wait_for_file "$settings" 10
sound=$(iconv -f UTF-16LE -t UTF-8 "$settings" 2>/dev/null | tr -d '\0' | sed -n 's/.*<Sound[^>]* Sound="\([^"]*\)".*/\1/p')
[[ -n $sound ]] || sound=$(tr -d '\0' < "$settings" | sed -n 's/.*<Sound[^>]* Sound="\([^"]*\)".*/\1/p')
python3 -c "import sys; v = float(sys.argv[1]); sys.exit(0 if 0.15 < v < 0.35 else 1)" "${sound:-9}" ||
    fail "the settings hold the sound volume ${sound:-none}, not the quarter the slider was set to"

# Credits, then back with Escape.
sleep 0.3
click_at 512 540
grab credits
differs menu credits 0 0 1024 768 || fail "the credits did not open"
xdotool key Escape
sleep 0.3

# Achievements: the wheel over the list scrolls it.
click_at 512 400
grab achievements
differs menu achievements 0 0 1024 768 || fail "the achievements did not open"
xdotool mousemove --window "$window" 512 400
for _ in 1 2 3; do xdotool click 5; sleep 0.1; done
grab scrolled
differs achievements scrolled 240 180 780 620 || fail "the wheel did not scroll the achievements list"
xdotool key Escape
sleep 0.3

close_window "$window" confirm
wait_for_exit "$game_pid" 30
echo "PASS"
