#!/usr/bin/env bash
# The X server goes away under a running game: the game is soon gone (the bound is 30 s, for a loaded
# machine) with a non-zero code, its settings saved and a line in syslog.log. A start after it runs (nothing
# is left holding the single instance). Starts an Xvfb of its own; needs no DISPLAY.
source "$(dirname "$0")/common.sh" "$@"

start_xvfb
start_game
wait_for_line 'Module "Modules/LogoModule.xml" running' 120
settings=$XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml
[[ ! -f $settings ]] || fail "the settings were saved before the end"
kill -TERM "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
code=0
poll 30 ended "$game_pid" || fail "the game still runs 30 s after its display went away"
wait "$game_pid" || code=$?
((code != 0)) || fail "the game ended with code 0 when its display went away"
[[ -f $settings ]] || fail "the settings were not saved when the display went away"
grep -q 'The connection to the display is lost' syslog.log || fail "syslog.log does not say that the display was lost"

# Nothing stands in for a running instance: the next start runs.
start_xvfb
start_game
second_runs() {
    (($(grep -c 'Module "Modules/LogoModule.xml" running' syslog.log) == 2)) || { game_runs "the start after the loss ran"; return 1; }
}
poll 120 second_runs || fail "the start after the loss did not run"
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
echo "PASS"
