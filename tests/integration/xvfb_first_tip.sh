#!/usr/bin/env bash
# A new player's way into the game in a real X window: Play on a new profile starts
# the intro comic, Next moves it on to its second scene, Skip leaves it for the first level, and there the
# round-start tip comes up until a click beside the board closes it and learns it; the next start shows an
# achievement popup over the menu. Screenshots of the X display are checked at the comic's scenes, at the
# level with the tip's panel and text up and after it closed, and at the menu with the popup and without;
# both starts end with 0 and leave no error.log. A sanitizer build under load is slow and its speed varies,
# so every step waits on the log or polls the screen with a generous bound.
source "$(dirname "$0")/common.sh" "$@"
without_game_screens
long_comic_scenes
# The board's move hint waits ten minutes, so no other tip follows the round-start tip while its closing is
# checked on the screen.
sed -i 's/MoveHintPeriod="[^"]*"/MoveHintPeriod="600"/' "$work/quiet/Game/Board/Board.xml"
# The achievement popup rests fifteen seconds in this copy, so that a slow start cannot miss it.
sed -i 's/time_display="[^"]*"/time_display="15"/' "$work/quiet/Achivments/AchievementsPopup.xml"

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
# shows BEFORE NAME X0 Y0 X1 Y1: the grab NAME differs from BEFORE and shows a picture in that rectangle. A
# scene's picture and the level's board come in by animation (the board slides down from above the screen), and
# a loaded machine may grab the screen before they arrive, so it is polled until the picture is there.
shows() { differs "$1" "$2" 0 0 1024 768 && varied "$2" "$3" "$4" "$5" "$6"; }
# coloured NAME COLOUR X0 Y0 X1 Y1: how many of every other pixel of that window rectangle show COLOUR: "blue",
# the deep blue fill of the tip's panel (nothing else on the level's screen has it), or "gold", the border
# and title of the achievement popup (the menu's top edge has none).
coloured() {
    python3 - "$work/$1.ppm" "$2" "$3" "$4" "$5" "$6" "$window_x" "$window_y" <<'PY'
import sys
magic, size, depth, pixels = open(sys.argv[1], "rb").read().split(b"\n", 3)
width = int(size.split()[0])
colour = {"blue": lambda r, g, b: r < 64 and g < 64 and b >= 80 and b - r >= 40,
          "gold": lambda r, g, b: r > 200 and 150 < g < 230 and b < 150}[sys.argv[2]]
x0, y0, x1, y1, ox, oy = map(int, sys.argv[3:9])
count = 0
for y in range(y0 + oy, y1 + oy, 2):
    row = pixels[(y * width + x0 + ox) * 3:(y * width + x1 + ox) * 3]
    for i in range(0, len(row), 6):
        count += colour(row[i], row[i + 1], row[i + 2])
print(count)
PY
}
# tip_up / tip_gone NAME: the tip's panel is on the window / nowhere on it.
tip_up() { (($(coloured "$1" blue 0 0 1024 768) > 2000)); }
tip_gone() { (($(coloured "$1" blue 0 0 1024 768) < 100)); }
# tip_text NAME: how many white pixels (the text and the button's label) lie within the tip's panel, the
# box of its deep blue pixels less a fiftieth of them at each edge.
tip_text() {
    python3 - "$work/$1.ppm" "$window_x" "$window_y" <<'PY'
import sys
magic, size, depth, pixels = open(sys.argv[1], "rb").read().split(b"\n", 3)
width = int(size.split()[0])
ox, oy = int(sys.argv[2]), int(sys.argv[3])
at = lambda x, y: pixels[((y + oy) * width + x + ox) * 3:((y + oy) * width + x + ox) * 3 + 3]
blue = [(x, y) for y in range(768) for x in range(1024)
        if (lambda r, g, b: r < 64 and g < 64 and b >= 80 and b - r >= 40)(*at(x, y))]
xs, ys = sorted(x for x, y in blue), sorted(y for x, y in blue)
cut = len(blue) // 50
print(sum(min(at(x, y)) > 200 for y in range(ys[cut], ys[-cut - 1]) for x in range(xs[cut], xs[-cut - 1])))
PY
}
# popup_up / popup_gone NAME: the achievement popup rests at the top of the window / is gone from there.
popup_up() { (($(coloured "$1" gold 250 0 775 60) > 200)); }
popup_gone() { (($(coloured "$1" gold 250 0 775 60) < 20)); }

first_start Tester

# The intro comic replaces the menu. Next runs the scene on to its next stop, the first press maybe only to
# its text, so it is pressed until the second scene comes; that scene draws a picture too.
grab_until comic 60 shows menu comic 0 0 1024 768
comic_next 1
grab_until scene2 60 shows comic scene2 0 0 1024 768

# Skip leaves the comic for the first level.
comic_skip 1
wait_for_line 'Module "Modules/GameModule.xml" running' 60
grab_until level 60 shows scene2 level 224 112 800 688

# The round-start tip's window shows its text panel over the level; a click beside the board (the HUD leaves
# that place empty) closes it once it may close, it is learned, and its panel is gone.
wait_for_line 'Tip Tip_ROUND_START shown' 180
grab_until tip 60 tip_up tip
(($(tip_text tip) > 400)) || fail "the tip's panel shows no text"
tip_clicked() { logged 'Tip Tip_ROUND_START learned' || { click_at 930 620; logged_within 'Tip Tip_ROUND_START learned' 1; }; }
poll 60 tip_clicked || fail "clicks beside the board did not close the round-start tip"
tips_shown=$(grep -c 'Tip .* shown' syslog.log)
grab_until closed 60 tip_gone closed
(($(grep -c 'Tip .* shown' syslog.log) == tips_shown)) || fail "another tip came up before the closed screen was grabbed"
close_window "$window" confirm
wait_for_exit "$game_pid" 60
[[ ! -e error.log ]] || fail "the run left an error.log"

# An achievement pops up over the menu of the next start. The records of long matches count only once the
# first act is complete, several levels and the shop beyond a short run, so the saved profile is given the
# longest match that "Long Line" asks for, as such a line would leave it; the next start opens it.
threshold=$(sed -n 's/.*<ACHIEVE_MATCH_X_ELEMENTS [^>]*Value="\([0-9]*\)".*/\1/p' "$data/Achivments/Achievements.xml")
[[ -n $threshold ]] || fail "no threshold for the long-match achievement"
props=("$XDG_DATA_HOME/$(constant app_directory)"/profiles/[0-9]*.xml)
[[ -f ${props[0]} ]] || fail "the first run saved no profile"
python3 - "${props[0]}" "$threshold" <<'PY' || fail "cannot raise the longest match in the saved profile"
import re, sys
path, value = sys.argv[1:3]
text = open(path, encoding="utf-16").read()
text, count = re.subn(r'(Name="ach_MaxMatchLength" Val=")[^"]*', r"\g<1>" + value, text)
if count != 1:
    sys.exit("no longest match in " + path)
open(path, "w", encoding="utf-16").write(text)
PY
rm -f syslog.log
start_game
wait_for_line 'Achievement ACHIEVE_MATCH_X_ELEMENTS opened' 120
connect_window
grab_until popup 30 popup_up popup
grab_until popup_closed 120 popup_gone popup_closed
close_window "$window" confirm
wait_for_exit "$game_pid" 60
[[ ! -e error.log ]] || fail "the second run left an error.log"
echo "PASS"
