#!/usr/bin/env bash
# A new player on the profile selection screen, opened over the first start's name question, in a real X
# window: a name typed on the keyboard and Enter make the profile. The screen then opens again, and its screenshot shows the new
# name's entry in the list; the profile list names it, and after the game ends its property file exists.
source "$(dirname "$0")/common.sh" "$@"
without_game_screens
export SUNSTONES_TEST_SELECT_PROFILE=1
folder=$XDG_DATA_HOME/$(constant app_directory)

start_game
find_game_window
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
wait_for_line 'Profile list opened'

# The screen takes keys from the moment it opens, while it still fades in; the name's characters reach the
# game ahead of Enter.
xdotool type --window "$window" --delay 80 "Mira"
xdotool key --window "$window" Return
wait_for_line 'Profile chosen'
wait_for_line 'Screenshot "profiles.jpg" taken'
[[ -f $folder/$(constant profiles)/profiles.xml ]] || fail "no profile list"
grep -qa 'M.i.r.a' "$folder/$(constant profiles)/profiles.xml" || fail "the profile list does not name Mira"

# The list's first entry, left of its centred text: the normal frame of the entry button.
shot=$folder/profiles.jpg
check_pixels "0.36,0.326:396AD0" || fail "the screenshot shows no entry in the list"

close_window "$window" confirm
wait_for_exit "$game_pid" 60
# The player is saved at shut-down.
[[ -f $folder/$(constant profiles)/00000001.xml ]] || fail "no property file for the new profile"
echo "PASS"
