#!/usr/bin/env bash
# A game whose display cannot be opened ends: code 1, and stderr and error.log say that the display could not
# be opened, naming it. It holds nothing after it: a second start ends the same way, not as one brought forward.
# The offscreen driver, named on purpose, still runs.
source "$(dirname "$0")/common.sh" "$@"
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

# no_display WHAT TEXT: two starts in a row, each ending with code 1 and TEXT on stderr and in error.log.
no_display() {
    local start
    for start in 1 2; do
        rm -f error.log
        start_game
        wait_for_exit "$game_pid" 120 1
        grep -qF "$2" "${stderr_of[$game_pid]}" || fail "$1, start $start: stderr does not say: $2"
        [[ -f error.log ]] || fail "$1, start $start: no error.log"
        grep -qF "$2" error.log || fail "$1, start $start: error.log does not say: $2"
    done
}

unset DISPLAY
no_display "DISPLAY unset" "the display could not be opened (DISPLAY not set, WAYLAND_DISPLAY not set)"
export DISPLAY=:4321
xprop -root >/dev/null 2>&1 && fail "an X server answers on $DISPLAY"
no_display "DISPLAY naming no server" "the display could not be opened (DISPLAY \":4321\""

rm -f error.log
export SDL_VIDEODRIVER=offscreen
start_game
wait_for_line 'Logo 1 shown' 120
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
[[ ! -f error.log ]] || fail "the offscreen run wrote error.log: $(cat error.log)"
echo "PASS"
