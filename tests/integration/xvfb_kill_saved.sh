#!/usr/bin/env bash
# The game killed with SIGKILL right after what the player has is shown, in a real X window: once a move on
# the first level has scored and settled, and once "+5 steps" is bought, with the steps still flying to the
# dial. Each next start knows the player, offers the level instead of the intro comic again, and continues it
# with the score and the steps the level had when it was killed; the stars paid stay paid. The game logs each
# write of the level ("Level saved: ...") and of the profile ("Profile saved: ...") once it is on disk, and the
# level it reads back ("Level resumed: ..."); the kills come right after those lines.
source "$(dirname "$0")/common.sh" "$@"
without_game_screens
long_comic_scenes
# A few lucky drags must not win the level: a won level leaves no save to continue.
sed -i 's/winScores="[^"]*"/winScores="100000"/' "$work/quiet/Balance.xml"

profiles=$XDG_DATA_HOME/$(constant app_directory)/profiles
board=$data/Game/Board/Board.xml
read -r board_x board_y < <(sed -n 's/^<Board .*position="\([0-9]*\),\([0-9]*\)".*/\1 \2/p' "$board")
cell=$(sed -n 's/.*<CellProto .*size="\([0-9]*\),.*/\1/p' "$board")
[[ -n $board_x && -n $cell ]] || fail "cannot read the board's grid from $board"
drag() { # drag X Y DX DY: from the cell X, Y of the board's middle to its neighbour
    xdotool mousemove --window "$window" $((board_x + $1 * cell)) $((board_y + $2 * cell))
    sleep 0.2
    xdotool mousedown 1
    sleep 0.1
    xdotool mousemove --window "$window" $((board_x + ($1 + $3) * cell)) $((board_y + ($2 + $4) * cell))
    sleep 0.1
    xdotool mouseup 1
}
last_saved() { grep -o 'Level saved: score [0-9-]*, steps [0-9-]*' syslog.log | tail -n 1 | sed 's/^Level saved: //'; }
kill_game() {
    kill -KILL "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    echo "${SECONDS} s: killed"
}
# resume_level: a start on what the kill left: the player known, Play offers the level left running (the intro
# comic is not played again) and Yes continues it; its score and steps are in $resumed.
resume_level() {
    : >syslog.log
    start_game
    wait_for_line 'Module "Modules/MenuModule.xml" running' 120
    connect_window
    answer_continue yes 'Modules/GameModule.xml" running'
    ! grep -qF 'New profile asked' syslog.log || fail "the player was lost"
    ! grep -qF 'Comic 1 started' syslog.log || fail "the intro comic played again"
    wait_for_line 'Level resumed: ' 120
    resumed=$(grep -o 'Level resumed: score [0-9-]*, steps [0-9-]*' syslog.log | tail -n 1 | sed 's/^Level resumed: //')
}

# The player is named in a start of its own, and has learned every tip but the round start's (only_tips), so
# that no tip comes over the board or the panel later; the stars for the purchase, as levels would pay them.
start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window
new_player Tester
close_window "$window" confirm
wait_for_exit "$game_pid" 60
only_tips Tip_ROUND_START
python3 - "$profiles" <<'PY'
import pathlib, re, sys
for path in pathlib.Path(sys.argv[1]).glob("*.xml"):
    raw = path.read_bytes()
    utf16 = raw[:2] in (b"\xff\xfe", b"\xfe\xff") or b"\0" in raw[:8]
    text = raw.decode("utf-16") if utf16 else raw.decode()
    text, count = re.subn(r'Name="pi_Stars" Val="[^"]*"', 'Name="pi_Stars" Val="500"', text)
    if not count:
        text = text.replace("</Props>", '<prop Name="pi_Stars" Val="500" Type="ULong" /></Props>')
    path.write_bytes(text.encode("utf-16") if utf16 else text.encode())
PY
[[ $(profile_value pi_Stars) == 500 ]] || fail "could not give the player stars"

# Play, the intro comic skipped, the level on disk as soon as its board has settled; then drags until one
# scores, and the kill right after that move's write.
: >syslog.log
start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window
wait_for_line 'Player "Tester" plays' 60
click_at 512 260
wait_for_line 'Comic 1 started' 60
comic_skip 1
wait_for_line 'Level saved: score 0' 120
scored() { # a move has scored and its level is on disk, or one more drag
    grep -qE 'Level saved: score [1-9]' syslog.log && return 0
    game_runs "a move scored"
    if ((RANDOM % 2)); then drag $((RANDOM % 7 - 3)) $((RANDOM % 7 - 3)) 1 0; else drag $((RANDOM % 7 - 3)) $((RANDOM % 7 - 3)) 0 1; fi
    poll 5 grep -qE 'Level saved: score [1-9]' syslog.log
}
poll 300 scored || fail "no drag made a move that scored"
kill_game
saved=$(last_saved)
echo "the level on disk: $saved"
[[ -n $(compgen -G "$profiles/*.save") ]] || fail "no level save after the kill"
[[ $(profile_value gp_ComicsState) == 1 ]] || fail "the profile does not hold the intro comic as seen"

resume_level
[[ $resumed == "$saved" ]] || fail "the level came back with $resumed, where the killed one had $saved"

# "+5 steps" for 20 stars: the panel's Yes, then the kill once the profile with the stars paid and the level with
# the steps bought are both on disk, while the steps still fly (or have just landed).
# The offer is taken once the board has come back to rest and been written in this start (a match the stones
# make as they come back in may score on the way).
wait_for_line 'Level saved: ' 120
saved=$(last_saved)
steps=${saved##*steps }
score=${saved%%,*}
click_at 930 290
wait_for_line 'Steps offered' 60
bought() { # Yes is pressed until the stars are paid, once; then the level with the steps must follow
    logged 'Profile saved: 480 stars' || { click_at 402 470; logged_within 'Profile saved: 480 stars' 15 || return 1; }
    logged_within "Level saved: $score, steps $((steps + 5))" 15
}
poll 120 bought || fail "buying five steps did not reach the disk"
kill_game
[[ $(profile_value pi_Stars) == 480 ]] || fail "the profile holds $(profile_value pi_Stars) stars, not the 480 left"

resume_level
[[ $resumed == "$score, steps $((steps + 5))" ]] || fail "the level came back with $resumed, not with the steps bought"
[[ $(profile_value pi_Stars) == 480 ]] || fail "the next start holds $(profile_value pi_Stars) stars"
close_window "$window" confirm
wait_for_exit "$game_pid" 60
[[ ! -e error.log ]] || fail "the game left an error.log"
echo "PASS"
