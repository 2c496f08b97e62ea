#!/usr/bin/env bash
# The game killed with SIGKILL at random moments of a first session: the name typed,
# Play, the intro comic, swaps on the board, the in-game menu, the exit question. After every kill the
# game starts again, knows the player without asking for a name, reads its level save without calling it
# corrupted, and leaves no error.log. At a last start Play leads where the stored profile and level save say it
# must, and on into a level; the game then ends with 0. SUNSTONES_KILL_SEED repeats a run.
source "$(dirname "$0")/common.sh" "$@"
without_game_screens

seed=${SUNSTONES_KILL_SEED:-$$}
RANDOM=$seed
echo "seed $seed (SUNSTONES_KILL_SEED=$seed repeats this run)"
profiles=$XDG_DATA_HOME/$(constant app_directory)/profiles

board=$data/Game/Board/Board.xml
read -r board_x board_y < <(sed -n 's/^<Board .*position="\([0-9]*\),\([0-9]*\)".*/\1 \2/p' "$board")
cell=$(sed -n 's/.*<CellProto .*size="\([0-9]*\),.*/\1/p' "$board")
drag() { # drag X Y DX DY: from the cell X, Y of the board's middle to its neighbour
    xdotool mousemove --window "$window" $((board_x + $1 * cell)) $((board_y + $2 * cell))
    sleep 0.2
    xdotool mousedown 1
    sleep 0.1
    xdotool mousemove --window "$window" $((board_x + ($1 + $3) * cell)) $((board_y + ($2 + $4) * cell))
    sleep 0.1
    xdotool mouseup 1
}

# One step of the session a player would take next; each is safe to repeat at any point of it.
step() {
    case $1 in
    0) click_at 512 260 ;; # Play (or nothing, off the menu)
    1) if grep -qF 'Comic 1 started' syslog.log; then click_at 880 720; click_at 144 720;
       elif ! grep -qF 'Modules/GameModule.xml" running' syslog.log && compgen -G "$profiles/*.save" >/dev/null; then
           click_at 402 470 # continue the level left running
       fi ;;
    2 | 3 | 4) if grep -qF 'Modules/GameModule.xml" running' syslog.log; then
           drag $((RANDOM % 7 - 3)) $((RANDOM % 7 - 3)) 1 0
       fi ;;
    5) xdotool key Escape ;;
    6) xdotool key Escape ;;
    7) python3 "$integration/close_window.py" "$window"; sleep 0.3; xdotool key Return ;;
    esac
    return 0
}

for round in 1 2 3 4 5 6 7 8; do
    : > syslog.log
    start_game
    wait_for_line 'Module "Modules/MenuModule.xml" running' 120
    connect_window
    if ((round == 1)); then
        new_player Tester
    else
        wait_for_line 'Player "Tester" plays'
        ! grep -qF 'New profile asked' syslog.log || fail "round $round: the profile was lost"
    fi
    last=$((RANDOM % 8))
    for ((s = 0; s <= last; ++s)); do
        step "$s"
        sleep 0.$((RANDOM % 10))
    done
    ! grep -qF 'Savegame corrupted' syslog.log || fail "round $round: the level save could not be read"
    [[ ! -e error.log ]] || fail "round $round: the game left an error.log"
    if kill -0 "$game_pid" 2>/dev/null; then
        echo "round $round: killed after step $last"
        kill -KILL "$game_pid"
        wait "$game_pid" 2>/dev/null || true
    fi
done

# The last start knows the player, and Play leads where the rules send it from what the kills left stored: the
# question whether to continue the level left running when its save exists, the intro comic while the profile
# has not seen it, the shop otherwise. Each way goes on to a level: Yes on the question, Skip on the comic (which
# may also end by itself), the hearts in the shop. Each step waits for the screen it acts on, and the save's
# check waits for the board to play, which comes after the save is read.
comic_to_level() { # comic_to_level: the level runs, or Skip is pressed while the intro comic still plays
    logged 'Modules/GameModule.xml" running' && return 0
    grep -qF 'Comic 1 finished' syslog.log || click_at 144 720
    logged_within 'Modules/GameModule.xml" running' 10
}
shop_to_level() { # shop_to_level: the level runs, or the hearts are pressed (a first press may close a tip)
    logged 'Modules/GameModule.xml" running' && return 0
    click_at 512 680
    logged_within 'Modules/GameModule.xml" running' 10
}

if compgen -G "$profiles/*.save" >/dev/null; then
    leads_to=question
elif comics=$(profile_value gp_ComicsState) && [[ ${comics:-0} == 0 ]]; then
    leads_to=comic
else
    leads_to=shop
fi
echo "Play leads to the $leads_to"
: > syslog.log
start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window
wait_for_line 'Player "Tester" plays'
! grep -qF 'New profile asked' syslog.log || fail "the profile was lost"
step 0
case $leads_to in
question)
    poll 120 continue_asked || fail "Play did not ask whether to continue the level left running"
    poll 120 continued 402 'Modules/GameModule.xml" running' || fail "Yes did not continue the level left running" ;;
comic)
    wait_for_line 'Comic 1 started' 120
    poll 120 comic_to_level || fail "the intro comic did not lead to the level" ;;
shop)
    wait_for_line 'Module "Modules/ShopModule.xml" running' 120
    poll 120 shop_to_level || fail "the shop's hearts did not lead to the level" ;;
esac
wait_for_line 'Board playing' 120
! grep -qF 'Savegame corrupted' syslog.log || fail "the level save could not be read"
close_window "$window" confirm
wait_for_exit "$game_pid" 60
[[ ! -e error.log ]] || fail "the last start left an error.log"
echo "PASS"
