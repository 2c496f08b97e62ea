#!/usr/bin/env bash
# The front end as a new player meets it, in a real X window (run under xvfb-run): the first start asks
# for a name; typing one and pressing Enter reaches the main menu showing it; the options' sound slider,
# dragged with the mouse, is what the settings file holds after Escape; the credits and the achievements
# open and close; the wheel scrolls the achievements list. Screenshots of the X display show each screen;
# each is polled for a while, as a loaded machine may draw it a few seconds late.
source "$(dirname "$0")/common.sh" "$@"
[[ -n ${DISPLAY:-} ]] || fail "no DISPLAY: run under xvfb-run -a"
without_game_screens

start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window

# First start: the name dialog's panel covers the centre.
wait_for_line 'New profile asked' 10
centre_blue() { local r g b; read -r r g b < <(pixel "$1" 512 384); ((b > r)); }
grab_until first 30 centre_blue first
xdotool type --delay 50 "Tester"
xdotool key Return
wait_for_line 'Player "Tester" plays' 10
grab_until menu 30 differs first menu 300 300 700 460
[[ -n $(ls "$XDG_DATA_HOME/$(constant app_directory)/profiles/") ]] || fail "no profile was written"

# Options: drag the sound knob from the right end to a quarter, then Escape stores it.
click_at 512 330
grab_until options 30 differs menu options 240 200 780 560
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
grab_until credits 30 differs menu credits 0 0 1024 768
xdotool key Escape
sleep 0.3

# Achievements: the wheel over the list scrolls it.
click_at 512 400
grab_until achievements 30 differs menu achievements 0 0 1024 768
xdotool mousemove --window "$window" 512 400
for _ in 1 2 3; do xdotool click 5; sleep 0.1; done
grab_until scrolled 30 differs achievements scrolled 240 180 780 620
xdotool key Escape
sleep 0.3

close_window "$window" confirm
wait_for_exit "$game_pid" 30
echo "PASS"
