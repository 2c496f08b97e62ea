#!/usr/bin/env bash
# Deleting the player who plays, in a real X window: two players, the second one playing; the players list,
# Delete, Return on the question, then Escape. The list leaves the first remaining player playing: the title
# names that player, and the profile list keeps that one alone, as the one the next start opens.
source "$(dirname "$0")/common.sh" "$@"
without_game_screens
folder=$XDG_DATA_HOME/$(constant app_directory)
profiles=$folder/$(constant profiles)

# times TEXT: how many lines of syslog.log hold TEXT.
times() { grep -cF "$1" syslog.log 2>/dev/null || true; }
more_than() { (($(times "$1") > $2)) || { game_runs "logging $1"; return 1; }; }
# wait_for_another TEXT COUNT: until syslog.log holds TEXT more than COUNT times.
wait_for_another() {
    poll 60 more_than "$1" "$2" || fail "no further '$1' in syslog.log after 60 seconds"
    echo "${SECONDS} s: $1 again"
}
# open_players: the players list from the title, once the title rests.
open_players() {
    local opened
    opened=$(times 'Players list opened')
    grab_until "$1" 60 menu_at_rest "$1"
    click_at 880 40
    wait_for_another 'Players list opened' "$opened"
}
# The title's line, where the menu shows the name of the player who plays.
title_box="420 180 604 212"

start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window
new_player Bob

# A second player, made on the players list: the name field holds the player who plays.
open_players menu_bob
xdotool key BackSpace BackSpace BackSpace
xdotool type --delay 50 "alice"
xdotool key Return
wait_for_line 'Player "alice" plays'
open_players menu_alice
differs menu_bob menu_alice $title_box || fail "the title did not change from Bob to alice"

# The list opens on the player who plays: Delete asks, Return answers yes once the question's buttons show.
bob_plays=$(times 'Player "Bob" plays')
click_at 440 590
wait_for_line 'Delete of player "alice" asked'
poll 60 continue_asked || fail "the question before deleting alice did not show"
xdotool key Return
wait_for_line 'Player "alice" deleted'
xdotool key Escape
wait_for_another 'Player "Bob" plays' "$bob_plays"
grab_until menu_after 60 menu_at_rest menu_after
differs menu_alice menu_after $title_box || fail "the title still names alice"
! differs menu_bob menu_after $title_box || fail "the title does not name Bob"

close_window "$window" confirm
wait_for_exit "$game_pid" 60
list=$(iconv -f UTF-16LE -t UTF-8 "$profiles/profiles.xml" | tr -d '\r')
grep -q 'CurrentUser="Bob"' <<<"$list" || fail "the profile list's current user is not Bob: $list"
! grep -q 'Name="alice"' <<<"$list" || fail "the profile list still lists alice: $list"
[[ ! -e $profiles/00000002.xml ]] || fail "alice's property file is back"
[[ -f $profiles/00000001.xml ]] || fail "Bob's property file is gone"
echo "PASS"
