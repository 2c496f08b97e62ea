#!/usr/bin/env bash
# The front end as a new player meets it, in a real X window: the first start asks
# for a name; typing one and pressing Enter reaches the main menu showing it; the options' sound slider,
# dragged with the mouse, is what the settings file holds after Escape; the credits and the achievements
# open and close; the wheel scrolls the achievements list. Screenshots of the X display show each screen;
# each is polled for a while, as a loaded machine may draw it a few seconds late.
source "$(dirname "$0")/common.sh" "$@"
without_game_screens

start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window

# First start: the name dialog's panel covers the centre, whole.
wait_for_line 'New profile asked'
grab_until first 60 looks first "250,300:202859 775,300:202859 250,510:191F49 775,510:191F49"
xdotool type --delay 50 "Tester"
xdotool key Return
wait_for_line 'Player "Tester" plays'
# The dialog has gone: the menu's sky shows bare where it stood.
menu_shows() {
    holds "differs first $1 300 300 700 460" "bare $1 MainMenu/Art/background.png 240 250 380 520" \
        "bare $1 MainMenu/Art/background.png 644 250 784 460"
}
grab_until menu 60 menu_shows menu
[[ -n $(ls "$XDG_DATA_HOME/$(constant app_directory)/profiles/") ]] || fail "no profile was written"

# Options, once their panel shows whole: drag the sound knob from the right end to a quarter, then Escape
# stores it.
click_at 512 330
options_shown() {
    holds "differs menu $1 240 200 780 560" "looks $1 250,200:262D5F 775,200:262D5F 250,560:242650 512,520:4077DD"
}
grab_until options 60 options_shown options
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
sound_volume() {
    local sound
    sound=$(iconv -f UTF-16LE -t UTF-8 "$settings" 2>/dev/null | tr -d '\0' | sed -n 's/.*<Sound[^>]* Sound="\([^"]*\)".*/\1/p')
    [[ -n $sound ]] || sound=$(tr -d '\0' < "$settings" 2>/dev/null | sed -n 's/.*<Sound[^>]* Sound="\([^"]*\)".*/\1/p')
    echo "${sound:-none}"
}
# sound_stored: the settings file holds the volume the slider was set to, a quarter (it is written on Escape).
sound_stored() {
    python3 -c "import sys; v = float(sys.argv[1]); sys.exit(0 if 0.15 < v < 0.35 else 1)" "$(sound_volume | sed 's/^none$/9/')" ||
        { game_runs "storing the sound volume"; return 1; }
}
poll 60 sound_stored || fail "the settings hold the sound volume $(sound_volume), not the quarter the slider was set to"

# Credits once the options have gone, then back with Escape once the credits show whole (their own picture
# bare beside the text).
credits_art=MainMenu/Art/credits.png
credits_shown() { holds "bare $1 $credits_art 40 180 200 520" "bare $1 $credits_art 830 180 990 520"; }
grab_until options_closed 60 menu_at_rest options_closed
click_at 512 540
grab_until credits 60 credits_shown credits
xdotool key Escape

# Achievements once the menu is back: the wheel over the list, once it shows whole (its frame's deep blue
# and the back button), scrolls it.
grab_until credits_closed 60 menu_at_rest credits_closed
click_at 512 400
achievements_shown() {
    holds "differs menu $1 0 0 1024 768" "looks $1 212,400:1E2655 212,150:262F64 812,650:171D46 512,700:396CD2"
}
grab_until achievements 60 achievements_shown achievements
xdotool mousemove --window "$window" 512 400
for _ in 1 2 3; do xdotool click 5; sleep 0.1; done
grab_until scrolled 60 differs achievements scrolled 240 180 780 620
xdotool key Escape

close_window "$window" confirm
wait_for_exit "$game_pid" 60
echo "PASS"
