#!/usr/bin/env bash
# The shop as a new player meets it, in a real X window: after the first level is started once, play offers
# to continue it (Escape keeps it, "No" opens the shop); with stars in the profile the player builds the
# first house (its build button, Escape, the button again, then Return), closes the notice of the upgrade
# it opens, opens the scroll from the statue of that colour and buys the upgrade step. Screenshots of the X
# display show each step; the profile written at exit holds the house and the step.
source "$(dirname "$0")/common.sh" "$@"
without_game_screens
long_comic_scenes

profiles=$XDG_DATA_HOME/$(constant app_directory)/profiles

# A new player: the name, then play starts the intro comic and Skip the first level.
start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window
new_player Tester
click_at 512 260
wait_for_line 'Comic 1 started' 60
comic_skip 1
wait_for_line 'Module "Modules/GameModule.xml" running' 60
# A close saves the level only once its board plays, not while it slides in and fills.
wait_for_line 'Board playing' 120
close_window "$window" confirm
wait_for_exit "$game_pid" 60

# Stars for the purchases, as levels would have paid them.
python3 - "$profiles" <<'PY'
import pathlib, re, sys
for path in pathlib.Path(sys.argv[1]).glob("*.xml"):
    raw = path.read_bytes()
    utf16 = raw[:2] in (b"\xff\xfe", b"\xfe\xff") or b"\0" in raw[:8]
    text = raw.decode("utf-16") if utf16 else raw.decode()
    text, count = re.subn(r'Name="pi_Stars" Val="[^"]*"', 'Name="pi_Stars" Val="500"', text)
    if count:
        path.write_bytes(text.encode("utf-16") if utf16 else text.encode())
PY
[[ $(profile_value pi_Stars) == 500 ]] || fail "could not give the player stars"

# The level was left running, so it was saved: play offers to continue it. Escape only puts the question
# away: the title again, the level still saved. On the next Play, "No" opens the shop.
compgen -G "$profiles/*.save" >/dev/null || fail "the level left running was not saved"
: > syslog.log
start_game
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
connect_window
wait_for_line 'Player "' 60
click_at 512 260
poll 120 continue_asked || fail "Play did not ask whether to continue the level left running"
xdotool key Escape
wait_for_line 'Continue question put away' 30
grab_until title_again 60 menu_at_rest title_again
logged 'Module "Modules/ShopModule.xml" running' && fail "Escape on whether to continue opened the shop"
compgen -G "$profiles/*.save" >/dev/null || fail "Escape on whether to continue dropped the level left running"
answer_continue no 'Module "Modules/ShopModule.xml" running'
compgen -G "$profiles/*.save" >/dev/null && fail "the level declined was still saved"
# The shop's first tip comes on this first visit; a click beside it, on the sky, closes it and does nothing else.
wait_for_line 'Tip Tip_SHOP_FIRST_ENTER shown' 60
sleep 1 # past the tip's block-close time
click_at 512 140
wait_for_line 'Tip Tip_SHOP_FIRST_ENTER learned' 30
# The shop's sky, bare where the house panel will stand: the question and the tip have gone from over it.
sky=Shop/Art/background.png
grab_until shop 60 bare shop "$sky" 302 170 722 390

# The first house: its build button opens the house panel, shown whole (its deep blue and both buttons);
# Escape puts it away unpaid, and once it is open again Return builds.
# A tip may come up in the shop at any moment it stands idle (the upgrade the stars now pay for); a click that
# lands while one stands only closes it, as a hand's would, and is made again.
tips_open() {
    local shown learned
    shown=$(grep -c 'Tip Tip_[A-Z_]* shown' syslog.log || true)
    learned=$(grep -c 'Tip Tip_[A-Z_]* learned' syslog.log || true)
    ((shown > learned))
}
learned_at_click=0
click_build() {
    learned_at_click=$(grep -c 'Tip Tip_[A-Z_]* learned' syslog.log || true)
    click_at 46 600
}
house_panel_up() {
    holds "differs shop $1 302 170 722 390" "looks $1 320,190:283365 700,375:1F2752 380,330:396CD2 600,330:396CD2" &&
        return 0
    if tips_open; then
        sleep 1 # past the tip's block-close time
        click_at 512 140
    elif (($(grep -c 'Tip Tip_[A-Z_]* learned' syslog.log || true) > learned_at_click)); then
        click_build
    fi
    return 1
}
click_build
grab_until house_panel_first 60 house_panel_up house_panel_first
xdotool key Escape
grab_until house_panel_gone 60 bare house_panel_gone "$sky" 302 170 722 390
click_build
grab_until house_panel 60 house_panel_up house_panel
xdotool key Return
grab_until house_built 60 differs house_panel house_built 10 560 110 700
# Its notice of the new upgrade (the panel, its two buttons and the statue of that colour); Escape closes it,
# and the sky shows bare where it stood, right of the first monument's next-stage line.
grab_until notice 60 looks notice "270,250:263163 750,520:20264D 400,500:3260C6 640,500:3260C6 512,330:4ACE67"
xdotool key Escape
# A tip may come up once the notice has gone: a click beside it, on the sky, closes it, as a player would.
bare_without_tips() {
    if tips_open; then
        sleep 1 # past the tip's block-close time
        click_at 512 140
        return 1
    fi
    bare "$@"
}
grab_until notice_closed 60 bare_without_tips notice_closed "$sky" 300 224 772 420

# The statue of that colour opens the scroll; once it has unrolled (both rollers home, the parchment between
# them), its buy button buys the upgrade step and the caption moves on to the next step. Back closes the
# scroll: the sky shows bare where it was, right of the first monument's next-stage line.
scroll_open() {
    holds "differs notice_closed $1 200 180 820 600" "looks $1 150,384:CC9E61 874,384:CC9E61 230,250:F4E5BB 230,520:E6D8B0"
}
scroll_closed() { ! tips_open && holds "differs upgrade_scroll $1 200 180 820 600" "bare $1 $sky 310 180 820 420" || { tips_open && sleep 1 && click_at 512 140; return 1; }; }
click_at 283 470
grab_until upgrade_scroll 60 scroll_open upgrade_scroll
click_at 650 560
grab_until bought 60 differs upgrade_scroll bought 380 175 650 205
click_at 820 560
grab_until scroll_closed 60 scroll_closed scroll_closed

close_window "$window" confirm
wait_for_exit "$game_pid" 60
[[ $(profile_value gp_HouseBuilded_0) == 1 ]] || fail "the profile does not hold the built house"
[[ $(profile_value iu_ItemUpgrade_1_0) == 1 ]] || fail "the profile does not hold the bought step ($(profile_value iu_ItemUpgrade_1_0))"
[[ $(profile_value pi_Stars) == 400 ]] || fail "the profile holds $(profile_value pi_Stars) stars, not 500 - 20 - 80"
echo "PASS"
