#!/usr/bin/env bash
# Full screen and windowed on a 1920 x 1080 Xvfb screen, with openbox managing the windows or with none
# (third argument "openbox" or "bare"). A start with the default settings opens the 1024 x 768 design
# size centred on the screen; Alt+Enter covers the whole screen with the picture letterboxed to 4:3
# (scale 1.40625, 240 pixels at either side) and back, and the setting follows. In each mode the exit
# panel is drawn where the mode puts it and a click on its "No", sent as one move-and-press, answers it;
# Escape answers it without skipping the logo behind it. A start with "fullscreen" = 1 opens full screen.
# Usage: xvfb_window_modes.sh EXECUTABLE DATA_FOLDER openbox|bare
source "$(dirname "$0")/common.sh" "$1" "$2"
read -r screen_width screen_height < <(xdpyinfo | sed -n 's/.*dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/\1 \2/p')
[[ $screen_width == 1920 && $screen_height == 1080 ]] || fail "the screen is ${screen_width}x$screen_height, not 1920x1080"
if [[ $3 == openbox ]]; then
    start_openbox
fi

# Logos that stay for ten minutes: the exit panel opens over the first one.
cp -r "$data" long
# Alt+Enter is also a key that skips a logo: more of them keep the panel over a logo whatever the keys do.
sed -i -e 's/ShowTime="[^"]*"/ShowTime="600"/g' -e '/<Logo /{h;p;p;p;p;g}' long/Logo/ShowLogo.xml
settings=$XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml
back=$(constant back_color)
back=${back: -6}

# The game may replace its window when it switches modes, so no step keeps a window id across a switch: each
# finds the mapped window of the game's title that has the mode it expects ($mode), with its client area on
# the screen, and acts on that one.
mode=windowed
# geometry ID: "x y width height" of that window's client area on the screen (nothing if it has gone).
geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {if (w) print x, y, w, h}'
}
# fits MODE X Y W H: the place and size are the mode's: the whole screen, or the design size centred (a window
# manager may move it down by its title bar).
fits() {
    if [[ $1 == fullscreen ]]; then
        [[ "$2 $3 $4 $5" == "0 0 1920 1080" ]]
    else
        (($4 == 1024 && $5 == 768 && $2 >= 448 - 8 && $2 <= 448 + 8 && $3 >= 156 - 48 && $3 <= 156 + 48))
    fi
}
# located: a window of the game shows in $mode; its id in $window, its client area in $area ("x y w h").
located() {
    local id
    area=""
    for id in $(xdotool search --onlyvisible --name "^$(constant window_title)\$" 2>/dev/null); do
        read -r area < <(geometry "$id") || continue
        fits "$mode" $area && { window=$id; return 0; }
    done
    area=""
    game_runs "showing a window in mode $mode"
    return 1
}

# within COMMAND...: COMMAND holds within 60 s. A sanitizer build on a loaded machine may take seconds to
# switch modes or draw a panel, and a passing run goes on as soon as it holds.
within() { poll 60 "$@"; }

# expect_mode windowed|fullscreen [SECONDS]: waits for a window of the game to take the mode's place and size
# (60 s, or SECONDS: a sanitizer build starting beside the whole suite on a loaded machine takes longer).
expect_mode() {
    mode=$1
    poll "${2:-60}" located && return 0
    fail "$mode: no window of the game takes its place and size; the game's windows: $(for id in $(xdotool search --name "^$(constant window_title)\$" 2>/dev/null); do echo "$id at $(geometry "$id")"; done)"
}
# focus_game: the window that shows in $mode has the keyboard focus, for the keys that follow.
focused() { located && xdotool windowfocus "$window" 2>/dev/null && [[ $(xdotool getwindowfocus 2>/dev/null) == "$window" ]]; }
focus_game() {
    within focused || fail "$mode: the game's window cannot be focused"
}

# design_to_screen X Y: the screen pixel of a design point in the window last located.
design_to_screen() {
    local x y w h
    read -r x y w h <<<"$area"
    if ((w == 1920)); then
        python3 -c "import sys; x, y = map(float, sys.argv[1:]); print(round(x * 1.40625 + 240), round(y * 1.40625))" "$1" "$2"
    else
        echo $((x + $1)) $(($2 + y))
    fi
}

# screen_shows "X,Y:RRGGBB[~T]|notRRGGBB ..." (design points): the game's window shows in $mode, and each point
# of it shows that colour give or take T (8 unless given), or not, on the real screen.
screen_shows() {
    local pairs="" sample point colour sx sy
    located || return 1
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
    colour, _, tolerance = colour.partition("~")
    x, y = map(int, place.split(","))
    negate = colour.startswith("not")
    want = int(colour[3:] if negate else colour, 16)
    want = ((want >> 16) & 255, (want >> 8) & 255, want & 255)
    i = (y * width + x) * 3
    got = tuple(pixels[i:i + 3])
    close = max(abs(a - b) for a, b in zip(got, want)) <= int(tolerance or 8)
    if close == negate:
        sys.exit("screen pixel %d, %d is %s, %s %s" % (x, y, got, "expected other than" if negate else "not", want))
' "$pairs"
}

# open_exit_panel LABEL: asks the window in $mode to close, and checks that the exit panel is drawn where the
# mode puts it: inside its left edge and just outside it, at the height of its middle, once it has faded in.
open_exit_panel() {
    within located || fail "$1: no window of the game shows in mode $mode"
    close_window "$window"
    within screen_shows "250,384:not$back 215,384:$back" 2>/dev/null ||
        screen_shows "250,384:not$back 215,384:$back" || fail "$1: the exit panel is not where the design puts it"
}

# click_no LABEL: clicks the open exit panel's "No" with one move-and-press from afar (the press arrives in the
# frame of the move), once the game has seen the pointer away from it: the button shows its normal frame, not
# the lighter one of a hover.
click_no() {
    xdotool mousemove 1 1
    within screen_shows "560,484:2F5CC2~14" 2>/dev/null || fail "$1: \"No\" still shows hovered with the pointer away"
    xdotool mousemove $(design_to_screen 622 470) click 1
    wait_for_answer || fail "$1: the click on \"No\" did not answer the exit question"
}

# answer_no_with_a_click LABEL: opens the exit panel, checks where it is drawn, and clicks its "No".
answer_no_with_a_click() {
    open_exit_panel "$1"
    click_no "$1"
}

# wait_for_answer: one more "no" in syslog.log.
answers=0
answered() { (($(grep -c 'Exit question answered no' syslog.log) == answers)); }
wait_for_answer() {
    ((++answers))
    within answered
}
logos_shown() { grep -c 'Logo [0-9]* shown' syslog.log || true; }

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
expect_mode windowed 120
within emblem_shows_now || fail "windowed: the emblem does not show"
answer_no_with_a_click windowed

# Escape answers "No" and nothing else: the logo behind stays, no other comes. The next close message reaches
# the game behind the key's release, so once the panel is open again the release has been handled, and a
# skip would have started the next logo.
shown=$(logos_shown)
open_exit_panel "before Escape"
xdotool key Escape
wait_for_answer || fail "Escape did not answer the exit question"
open_exit_panel "after Escape"
(($(logos_shown) == shown)) || fail "Escape on the exit question also skipped the logo"
click_no "after Escape"
within emblem_shows_now || fail "Escape on the exit question also skipped the logo: the emblem does not show"

focus_game
xdotool key alt+Return
expect_mode fullscreen
answer_no_with_a_click fullscreen
focus_game
xdotool key alt+Return
expect_mode windowed
focus_game
xdotool key alt+Return
expect_mode fullscreen
close_window "$window" confirm
wait_for_exit "$game_pid" 60
iconv -f UTF-16 -t UTF-8 "$settings" | grep -q 'fullscreen="1"' || fail "full screen was not saved: $(iconv -f UTF-16 -t UTF-8 "$settings")"

# The next start opens full screen, with the emblem letterboxed, and "No" is where the letterbox draws it.
start_game -data "$work/long"
expect_mode fullscreen 120
within emblem_shows_now || fail "full-screen start: the emblem does not show"
answer_no_with_a_click "full-screen start"
close_window "$window" confirm
wait_for_exit "$game_pid" 60
echo "PASS"
