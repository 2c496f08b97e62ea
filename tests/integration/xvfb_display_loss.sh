#!/usr/bin/env bash
# The X server goes away under a level in play: the game is soon gone (the bound is 30 s, for a loaded machine)
# with a non-zero code, having saved what a quit saves (the level, the profile, the settings), and says so in
# syslog.log. A start after it runs (nothing is left holding the single instance), knows the player, offers the
# level left running and reads it back without calling it corrupted. Starts an Xvfb of its own; needs no DISPLAY.
source "$(dirname "$0")/common.sh" "$@"
without_game_screens
long_comic_scenes
profiles=$XDG_DATA_HOME/$(constant app_directory)/profiles
settings=$XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml

start_xvfb
first_start Tester
comic_next 1
comic_skip 1
# Nothing is clicked once the board plays, so a tip that comes up on a slow run takes no input meant for a screen.
wait_for_line 'Board playing' 120
# Only the display's loss may save them: a pause or a quit on the way would save them too.
[[ ! -f $settings ]] || fail "the settings were saved before the end"
! compgen -G "$profiles/*.save" >/dev/null || fail "the level was saved before the end"

kill -TERM "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
code=0
poll 30 ended "$game_pid" || fail "the game still runs 30 s after its display went away"
wait "$game_pid" || code=$?
((code != 0)) || fail "the game ended with code 0 when its display went away"
[[ -f $settings ]] || fail "the settings were not saved when the display went away"
compgen -G "$profiles/*.save" >/dev/null || fail "the level in play was not saved when the display went away"
grep -qF 'The connection to the display is lost: the game ends, having saved the level, the profile and the settings.' \
    syslog.log || fail "syslog.log does not say that the display was lost and what was saved"

# Nothing stands in for a running instance: the next start runs, knows the player and offers the level left
# running, which plays on from its save.
: >syslog.log
start_xvfb
start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window
wait_for_line 'Player "Tester" plays'
! grep -qF 'New profile asked' syslog.log || fail "the profile was lost with the display"
grab_until menu_again 60 menu_at_rest menu_again
click_at 512 260
grab_until offered 120 continue_asked
poll 120 continued 402 'Board playing' || fail "answering yes to continuing the level did not lead to its board"
echo "${SECONDS} s: Board playing"
! grep -qF 'Savegame corrupted' syslog.log || fail "the level saved when the display went away could not be read"
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
[[ ! -e error.log ]] || fail "the game left an error.log"
echo "PASS"
