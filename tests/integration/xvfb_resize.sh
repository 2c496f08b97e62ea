#!/usr/bin/env bash
# The window resized under openbox, as a player drags its frame: the picture is drawn whole at the new size with
# bars beside it, and a click on Play where it is drawn now starts the story. Maximised, it goes full screen, and
# Alt+Enter brings back the window at the player's size. The size is in the settings, so the next start opens the
# window at it.
source "$(dirname "$0")/common.sh" "$@"
start_openbox
settings=$XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml
back=$(constant back_color)
back=${back: -6}

start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window
new_player "Resizer"
grab_until menu 60 menu_at_rest menu
# The menu's sky at design (300, 300), as drawn at the design size.
sky=$(python3 - "$work/menu.ppm" "$window_x" "$window_y" <<'PY'
import sys
magic, size, depth, pixels = open(sys.argv[1], "rb").read().split(b"\n", 3)
width = int(size.split()[0])
i = ((300 + int(sys.argv[3])) * width + 300 + int(sys.argv[2])) * 3
print(pixels[i:i + 3].hex())
PY
)

# Wider than the picture's shape: 1400 x 700 takes a picture of 933 x 700, with bars of 233 pixels at the sides.
xdotool windowsize "$window" 1400 700
wait_for_line 'Window sized 1400 x 700' 60
connect_window
size=$(xwininfo -id "$window" | awk '/^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print w "x" h}')
[[ $size == 1400x700 ]] || fail "the window is $size, not 1400x700"
# to_window X Y: the window pixel of a design point at this size.
to_window() { python3 -c "import sys; x, y = map(float, sys.argv[1:]); s = 700 / 768; print(round(233 + x * s), round(y * s))" "$1" "$2"; }
read -r sky_x sky_y < <(to_window 300 300)
resized() {
    holds "looks $1 20,350:$back 1380,350:$back 215,600:$back 1185,600:$back $sky_x,$sky_y:$sky~24"
}
grab_until resized 60 resized resized

read -r play_x play_y < <(to_window 512 260)
click_at "$play_x" "$play_y"
wait_for_line 'Comic 1 started' 60

# Maximised, the game goes full screen (the picture letterboxed, 240-pixel bars on the 1920 x 1080 screen), and
# Alt+Enter brings back the window at the player's size.
python3 "$integration/maximise_window.py" "$window"
fullscreen_shown() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$(constant window_title)\$" 2>/dev/null); do
        [[ $(xwininfo -id "$id" | awk '/^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print w "x" h}') == 1920x1080 ]] &&
            { window=$id; return 0; }
    done
    game_runs "going full screen"
    return 1
}
poll 60 fullscreen_shown || fail "maximising did not take the game full screen"
connect_window
fullscreen() { holds "looks $1 100,540:$back 1820,540:$back"; }
grab_until fullscreen 60 fullscreen fullscreen
xdotool windowfocus "$window" 2>/dev/null || true
xdotool key alt+Return
window_back() {
    find_game_window >/dev/null
    [[ $(xwininfo -id "$window" | awk '/^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print w "x" h}') == 1400x700 ]]
}
poll 60 window_back || fail "Alt+Enter did not bring back the 1400 x 700 window"

saved() {
    local text
    text=$(iconv -f UTF-16LE -t UTF-8 "$settings" 2>/dev/null | tr -d '\0' || tr -d '\0' <"$settings")
    grep -q 'window_width="1400"' <<<"$text" && grep -q 'window_height="700"' <<<"$text"
}
close_window "$window" confirm
wait_for_exit "$game_pid" 60
saved || fail "the settings do not hold the window's size: $(tr -d '\0' <"$settings")"

start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window
size=$(xwininfo -id "$window" | awk '/^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print w "x" h}')
[[ $size == 1400x700 ]] || fail "the next start opened a window of $size, not 1400x700"
close_window "$window" confirm
wait_for_exit "$game_pid" 60
echo "PASS"
