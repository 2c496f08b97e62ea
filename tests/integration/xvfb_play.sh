#!/usr/bin/env bash
# A first session as a player has it, in a real X window: a new profile, stored as the game ends, then in the
# next start the menu, play through the intro comic into the first level, a few swaps dragged on the board at
# cells taken from the level's layout, the exit question answered "No", the in-game menu, and closing the game
# with "yes". A last start with "-pyro_off" continues the saved level and plays on. Screenshots of the X display
# show each step; every start ends with 0 and leaves no error.log.
source "$(dirname "$0")/common.sh" "$@"
without_game_screens
long_comic_scenes
# The levels ask for a hundred thousand points in this copy: a few lucky drags could otherwise set off a
# cascade that wins the first level, and a won level leaves no save to continue.
sed -i 's/winScores="[^"]*"/winScores="100000"/' "$work/quiet/Balance.xml"

# The board's grid from its layout: centre, columns, rows and cell size.
board=$data/Game/Board/Board.xml
read -r board_x board_y < <(sed -n 's/^<Board .*position="\([0-9]*\),\([0-9]*\)".*/\1 \2/p' "$board")
read -r cols rows < <(sed -n 's/.* cols="\([0-9]*\)" rows="\([0-9]*\)".*/\1 \2/p' "$board")
cell=$(sed -n 's/.*<CellProto .*size="\([0-9]*\),.*/\1/p' "$board")
[[ -n $board_x && -n $cols && -n $cell ]] || fail "cannot read the board's grid from $board"
cell_x() { echo $((board_x + ($1 * 2 + 1 - cols) * cell / 2)); }
cell_y() { echo $((board_y + ($1 * 2 + 1 - rows) * cell / 2)); }
# drag C0 R0 C1 R1: presses on one cell, moves to its neighbour and releases there.
drag() {
    xdotool mousemove --window "$window" "$(cell_x "$1")" "$(cell_y "$2")"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.1
    xdotool mousemove --window "$window" "$(((  $(cell_x "$1") + $(cell_x "$3")) / 2))" "$(((  $(cell_y "$2") + $(cell_y "$4")) / 2))"
    sleep 0.1
    xdotool mousemove --window "$window" "$(cell_x "$3")" "$(cell_y "$4")"
    sleep 0.1
    xdotool mouseup 1
    sleep 1
}

# The new player has learned every tip but the round start's before the drags (only_tips): the game brings up
# its next tip a few seconds after the last one closed, and one over the board would take a drag.
start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window
new_player Tester
close_window "$window" confirm
wait_for_exit "$game_pid" 60
[[ ! -e error.log ]] || fail "the start that made the player left an error.log"
only_tips Tip_ROUND_START
: > syslog.log
start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window
wait_for_line 'Player "Tester" plays' 60
! grep -qF 'New profile asked' syslog.log || fail "the start after the first asked for a new player"
grab_until menu 60 menu_at_rest menu
click_at 512 260
wait_for_line 'Comic 1 started' 60
# The intro comic: Next moves it on to its second scene, Skip leaves it for the first level.
grab_until comic 60 differs menu comic 0 0 1024 768
comic_next 1
comic_skip 1
wait_for_line 'Module "Modules/GameModule.xml" running' 60
# The round-start tip comes once the start counter has run and the board takes moves; the first drag's
# press closes it.
wait_for_line 'Board playing' 120
wait_for_line 'Tip Tip_ROUND_START shown' 120
grab_until level 60 differs comic level 0 0 1024 768
drag 3 4 4 4
drag 4 5 4 6
drag 2 2 2 3

# The in-game menu opens over the level, whole: its panel's deep blue and its buttons. Escape closes it again.
xdotool key Escape
grab_until paused 60 looks paused "330,220:212C58 690,220:212C58 690,520:1D2850 600,410:396CD2 600,480:396CD2"
xdotool key Escape
grab_until unpaused 60 differs paused unpaused 312 200 712 570

# Closing the window asks over the level, in the middle of the screen: its "No" answers and play goes on. A
# click while the question still fades in is lost, so it is clicked again until the answer is logged.
close_window "$window"
answered_no() {
    logged 'Exit question answered no' && return 0
    click_at 622 470
    logged_within 'Exit question answered no' 10
}
poll 90 answered_no || fail "a click on the exit question's \"No\" did not answer it"

close_window "$window" confirm
wait_for_exit "$game_pid" 60
[[ ! -e error.log ]] || fail "the first start left an error.log"
compgen -G "$XDG_DATA_HOME/$(constant app_directory)/profiles/*.save" >/dev/null ||
    fail "the level left running was not saved"

# Without particles: Play offers the level left running, "Yes" continues it, and it plays on.
: > syslog.log
start_game -pyro_off
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window
answer_continue yes 'Module "Modules/GameModule.xml" running'
grab_until resumed 60 differs menu resumed 0 0 1024 768
# The save is read before the board comes in to play.
wait_for_line 'Board playing' 120
! grep -qF 'Savegame corrupted' syslog.log || fail "the level left running could not be read back"
drag 5 5 6 5
drag 1 7 1 8
close_window "$window" confirm
wait_for_exit "$game_pid" 60
[[ ! -e error.log ]] || fail "the start with -pyro_off left an error.log"
echo "PASS"
