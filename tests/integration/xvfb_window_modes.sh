#!/usr/bin/env bash
# Full screen and windowed on a 1920 x 1080 Xvfb screen, with openbox managing the windows or with none
# (third argument "openbox" or "bare"). A start with the default settings opens the 1024 x 768 design
# size centred on the screen; Alt+Enter covers the whole screen with the picture letterboxed to 4:3
# (scale 1.40625, 240 pixels at either side) and back, and the setting follows. In each mode the exit
# panel is drawn where the mode puts it and a click on its "No", sent as one move-and-press, answers it;
# Escape answers it without skipping the logo behind it. A start with "fullscreen" = 1 opens full screen.
# Usage: xvfb_window_modes.sh EXECUTABLE DATA_FOLDER openbox|bare (under xvfb-run -s "-screen 0 1920x1080x24")
source "$(dirname "$0")/common.sh" "$1" "$2"
[[ -n ${DISPLAY:-} ]] || fail "no DISPLAY: run under xvfb-run"
read -r screen_width screen_height < <(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
[[ $screen_width == 1920 && $screen_height == 1080 ]] || fail "the screen is ${screen_width}x$screen_height, not 1920x1080"
if [[ $3 == openbox ]]; then
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    for ((i = 0; i < 50; ++i)); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
fi

# Logos that stay for ten minutes: the exit panel opens over the first one.
cp -r "$data" long
# Alt+Enter is also a key that skips a logo: more of them keep the panel over a logo whatever the keys do.
sed -i -e 's/ShowTime="[^"]*"/ShowTime="600"/g' -e '/<Logo /{h;p;p;p;p;g}' long/Logo/ShowLogo.xml
settings=$XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml
back=$(constant back_color)
back=${back: -6}

# geometry: "x y width height" of the game window's client area on the screen.
geometry() {
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}

# within COMMAND...: COMMAND holds within 30 s, tried every 0.2 s. A sanitizer build on a loaded machine
# may take seconds to switch modes or draw a panel, and a passing run goes on as soon as it holds.
within() {
    local start=$SECONDS
    until "$@"; do
        ((SECONDS - start < 30)) || return 1
        sleep 0.2
    done
}

# in_mode windowed|fullscreen: the window has the mode's place and size.
in_mode() {
    local x y w h
    read -r x y w h < <(geometry)
    if [[ $1 == fullscreen ]]; then
        [[ "$x $y $w $h" == "0 0 1920 1080" ]]
    else # the design size, centred (a window manager may move it down by its title bar)
        ((w == 1024 && h == 768 && x >= 448 - 8 && x <= 448 + 8 && y >= 156 - 48 && y <= 156 + 48))
    fi
}
expect_mode() { # expect_mode windowed|fullscreen: waits for the window to take the mode's place and size.
    local x y w h
    within in_mode "$1" && return 0
    read -r x y w h < <(geometry)
    fail "$1: the window is ${w}x$h at $x,$y"
}

# design_to_screen X Y: the screen pixel of a design point in the current mode.
design_to_screen() {
    local x y w h
    read -r x y w h < <(geometry)
    if ((w == 1920)); then
        python3 -c "import sys; x, y = map(float, sys.argv[1:]); print(round(x * 1.40625 + 240), round(y * 1.40625))" "$1" "$2"
    else
        echo $((x + $1)) $(($2 + y))
    fi
}

# screen_shows "X,Y:RRGGBB|not ..." (design points): each shows that colour, or not, on the real screen.
screen_shows() {
    local pairs="" sample point colour sx sy
    for sample in $1; do
        point=${sample%%:*}
        colour=${sample#*:}
        read -r sx sy < <(design_to_screen "${point%,*}" "${point#*,}")
        pairs+=" $sx,$sy:$colour"
    done
    import -window root -depth 8 ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
magic, size, depth, pixels = data.split(b"\n", 3)
width, height = map(int, size.split())
for sample in sys.argv[1].split():
    place, colour = sample.split(":")
    x, y = map(int, place.split(","))
    negate = colour.startswith("not")
    want = int(colour[3:] if negate else colour, 16)
    want = ((want >> 16) & 255, (want >> 8) & 255, want & 255)
    i = (y * width + x) * 3
    got = tuple(pixels[i:i + 3])
    close = max(abs(a - b) for a, b in zip(got, want)) <= 8
    if close == negate:
        sys.exit("screen pixel %d, %d is %s, %s %s" % (x, y, got, "expected other than" if negate else "not", want))
' "$pairs"
}

# answer_no_with_a_click: opens the exit panel, checks where it is drawn, and clicks its "No" button with
# one move-and-press from afar (the press arrives in the frame of the move).
answer_no_with_a_click() {
    close_window "$window"
    # Inside the panel's left edge, and just outside it, at the height of the panel's middle, once the panel
    # has faded in.
    sleep 0.5
    within screen_shows "250,384:not$back 215,384:$back" 2>/dev/null ||
        screen_shows "250,384:not$back 215,384:$back" || fail "$1: the exit panel is not where the design puts it"
    xdotool mousemove 1 1
    sleep 0.3
    xdotool mousemove $(design_to_screen 622 470) click 1
    wait_for_answer || fail "$1: the click on \"No\" did not answer the exit question"
}

# wait_for_answer: one more "no" in syslog.log.
answers=0
answered() { (($(grep -c 'Exit question answered no' syslog.log) == answers)); }
wait_for_answer() {
    ((++answers))
    within answered
}

# The emblem, the first logo, shows in the middle: warm and bright where the back colour is dark blue.
emblem_shows_now() {
    screen_shows "512,415:not$back" && import -window root -depth 8 ppm:- | python3 -c '
import sys
data = sys.stdin.buffer.read()
magic, size, depth, pixels = data.split(b"\n", 3)
width, height = map(int, size.split())
x, y = map(int, sys.argv[1:])
r, g, b = pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]
sys.exit(0 if r > 200 and g > 120 and b < 150 else 1)
' $(design_to_screen 512 415)
}

start_game -data "$work/long"
find_game_window
expect_mode windowed
within emblem_shows_now || fail "windowed: the emblem does not show"
answer_no_with_a_click windowed

# Escape answers "No" and nothing else: the emblem stays, the title does not come.
close_window "$window"
xdotool key Escape
wait_for_answer || fail "Escape did not answer the exit question"
sleep 1 # a skip would fade the emblem down within 0.3 s
emblem_shows_now || fail "Escape on the exit question also skipped the logo"

xdotool windowfocus --sync "$window" || true
xdotool key alt+Return
expect_mode fullscreen
answer_no_with_a_click fullscreen
xdotool key alt+Return
expect_mode windowed
xdotool key alt+Return
expect_mode fullscreen
close_window "$window" confirm
wait_for_exit "$game_pid" 30
iconv -f UTF-16 -t UTF-8 "$settings" | grep -q 'fullscreen="1"' || fail "full screen was not saved: $(iconv -f UTF-16 -t UTF-8 "$settings")"

# The next start opens full screen, and "No" is where the letterbox draws it.
start_game -data "$work/long"
find_game_window
expect_mode fullscreen
sleep 1
answer_no_with_a_click "full-screen start"
close_window "$window" confirm
wait_for_exit "$game_pid" 30
echo "PASS"
