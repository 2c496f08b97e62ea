#!/usr/bin/env bash
# The screen tour: the real game (the test host with only its view list on) in a real X window on a
# 1920 x 1080 Xvfb screen under openbox, driven by clicks and keys, visits the screens, dialogs and panels a
# player meets (menu, level, play, more and ending: see each part) and grabs each one. tour.py checks every grab against the views the host lists: panels,
# buttons and texts inside the design area, a label or icon on every button, no text over another, no text
# of the screen below showing through a panel, nothing on the letterbox bars, and a grab named for a screen
# shows it (the logo grab a logo). Faults being mended are listed in KNOWN_FAULTS of tour.py and only warn.
# The grabs (PNG) and a labelled contact sheet go to OUT/MODE/.
# Usage: tour.sh EXECUTABLE DATA_FOLDER OUT window|fullscreen menu|level|play|more|ending
#        (SUNSTONES_XVFB_SCREEN=1920x1080: common.sh starts the X server)
source "$(dirname "$0")/common.sh" "$1" "$2"
out=$3/$4
mode=$4
part=$5
mkdir -p "$out"
rm -f "$out/$part"-*.png
export SUNSTONES_TEST_VIEWS=$work/views.txt
tour_failed=0

start_openbox

# geometry: "x y width height" of the game window's client area on the screen.
geometry() {
    xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}
in_mode() { # in_mode: the window has the mode's size, the design size or the whole screen
    local x y w h
    read -r x y w h < <(geometry)
    if [[ $mode == fullscreen ]]; then [[ "$w $h" == "1920 1080" ]]; else [[ "$w $h" == "1024 768" ]]; fi
}

# open_window: finds the window and, for the full-screen tour, switches with Alt+Enter.
open_window() {
    connect_window
    if [[ $mode == fullscreen ]] && ! in_mode; then
        xdotool key alt+Return
    fi
    poll 60 in_mode || fail "the window did not take the $mode size: $(geometry)"
}

# settled CONDITION...: waits until the views hold every condition and have stopped moving (tour.py wait).
settled() {
    python3 "$integration/tour.py" wait "$SUNSTONES_TEST_VIEWS" "$game_pid" 120 "$@" || fail "waiting for $*"
}

# press_tip_ok: presses the standing tip's OK until the tip has gone: a press in the tip's first moments (its
# block-close time) closes nothing, as for a hand.
press_tip_ok() {
    local try
    for try in 1 2 3 4 5 6; do
        click_button OK
        python3 "$integration/tour.py" wait "$SUNSTONES_TEST_VIEWS" "$game_pid" 5 gone:cBlockingTip && return 0
    done
    fail "the tip's OK did not close it"
}

# shot NAME CONDITION...: once the screen has settled on the conditions, grabs it as OUT/MODE/PART-NAME.png and
# checks it; the views the grab shows are kept beside it (tour.py grab).
shots=0
shot() {
    local name x y w h
    ((++shots))
    name=$(printf '%02d' "$shots")-$1
    shift
    python3 "$integration/tour.py" grab "$SUNSTONES_TEST_VIEWS" "$game_pid" 120 "$work/$name.ppm" "$work/$name.views" "$@" ||
        fail "grabbing $name on $*"
    cp "$work/$name.views" "$out/$part-$name.views"
    read -r x y w h < <(geometry)
    # Written beside and moved in whole: the other parts, running side by side, make contact sheets of the folder.
    if [[ $mode == fullscreen ]]; then
        convert "$work/$name.ppm" "$out/.$part-$name.png"
    else
        convert "$work/$name.ppm" -crop "${w}x$h+$x+$y" +repage "$out/.$part-$name.png"
    fi
    mv -f "$out/.$part-$name.png" "$out/$part-$name.png"
    python3 "$integration/tour.py" check "$name" "$work/$name.ppm" "$work/$name.views" "$x" "$y" "$w" "$h" || tour_failed=1
}

# design X Y: the screen pixel of a design point; click X Y clicks it as a player's hand does.
design() {
    local x y w h
    read -r x y w h < <(geometry)
    python3 -c "import sys; x, y, w, h, dx, dy = map(float, sys.argv[1:]); s = min(w / 1024, h / 768)
print(round(x + (w - 1024 * s) / 2 + dx * s), round(y + (h - 768 * s) / 2 + dy * s))" "$x" "$y" "$w" "$h" "$1" "$2"
}
click() {
    local sx sy
    read -r sx sy < <(design "$1" "$2")
    xdotool mousemove --sync "$sx" "$sy"
    settled any # the hover pass has run: a press reaches only a hovered button
    xdotool click 1
}
key() { xdotool key "$@"; }

# exit_question NAME: the window's close button asks whether to quit; the grab shows the question over the
# screen, and Escape answers "No".
exit_question() {
    close_window "$window"
    shot "$1" shown:cYesNo
    key Escape
    settled gone:cYesNo
}

skipped_to_menu() { # skipped_to_menu: the menu runs, or a click on a logo at rest moves it on
    grep -qF 'Module "Modules/MenuModule.xml" running' syslog.log 2>/dev/null && return 0
    game_runs
    # A click sent while the menu comes in lands on the menu: on a known player's, with no name question over
    # it, it opens what lies under the pointer.
    settled any
    if awk '($4 ~ /cShowLogo/ || $5 ~ /cShowLogo/) && $10 >= 0.99 {found = 1} END {exit !found}' \
        "$SUNSTONES_TEST_VIEWS"; then
        click 512 384
    fi
    return 1
}
game_runs() { kill -0 "$game_pid" 2>/dev/null || fail "the game ended"; }

finish_tour() {
    close_window "$window" confirm
    wait_for_exit "$game_pid" 60
    [[ ! -e error.log ]] || fail "the run left an error.log"
}

# button_at PATTERN: the design centre "X Y" of the drawn button whose class, owners or label holds PATTERN.
button_at() { python3 "$integration/tour.py" where "$SUNSTONES_TEST_VIEWS" "$1"; }
click_button() {
    local x y
    read -r x y < <(button_at "$1") || true
    [[ -n ${x:-} ]] || fail "no button \"$1\" is drawn"
    click "$x" "$y"
}

# data_copy NAME: a copy of the data for this start, which the game runs on; its logos stay until skipped and
# its comics' scenes until Next or Skip, so no step races the game's own clock.
data_copy() {
    rm -rf "$work/$1"
    cp -rL "$data" "$work/$1"
    sed -i 's/ShowTime="[^"]*"/ShowTime="600"/g' "$work/$1/Logo/ShowLogo.xml"
    sed -i 's/<Scene\([0-9]*\) TimeShowing="[^"]*"/<Scene\1 TimeShowing="300"/' "$work/$1/Comics/Comics.xml"
    ln -sfn "$work/$1" "$work/bin/Data"
    copy=$work/$1
}

# to_menu: clicks through the logos until the menu runs. Each click waits for the logo to settle, some 20 s of a
# loaded machine, and the menu part's full-screen tour has four logos.
to_menu() {
    poll 300 skipped_to_menu || fail "clicks did not skip the logos"
}

# to_level: Play on the menu of a new player's first start, then Skip on the intro comic.
to_level() {
    click 512 260
    wait_for_line 'Comic 1 started' 60
    settled any
    click 144 720
    wait_for_line 'Module "Modules/GameModule.xml" running' 60
}

# close_tip NAME: clicks beside the board until the tip NAME is learned.
close_tip() {
    poll 60 tip_closed "$1" || fail "clicks did not close the tip $1"
}
tip_closed() {
    grep -qF "Tip $1 learned" syslog.log && return 0
    game_runs
    click 930 620
    return 1
}

# new_player TIP...: the game started, on to its menu, and a new player named on the first start's question; the
# game then ends, the player's profile gets every tip but TIP... learned (only_tips), and the part goes on in a
# start that reads it, on its menu with that player.
new_player() {
    start_game
    open_window
    to_menu
    wait_for_line 'New profile asked' 60
    xdotool type --delay 50 "Tester"
    key Return
    wait_for_line 'Player "Tester" plays' 30
    settled gone:cNewProfile
    finish_tour
    only_tips "$@"
    : >syslog.log
    rm -f "$SUNSTONES_TEST_VIEWS"
    start_game
    open_window
    to_menu
    wait_for_line 'Player "Tester" plays' 60
    ! grep -qF 'New profile asked' syslog.log || fail "the second start asked for a new player"
}

menu() {
    # The logos, the question on a first start, the menu and all it opens, and the exit question over the
    # logos and over the menu.
    data_copy tour
    # The two presses and two releases of Alt+Enter skip logos too (every other one skips): two more copies of the
    # first logo keep one up for the full-screen tour's first grab whatever the switch's keys skipped.
    if [[ $mode == fullscreen ]]; then
        sed -i '0,/<Logo /{/<Logo /{p;p}}' "$copy/Logo/ShowLogo.xml"
    fi
    start_game
    open_window
    # The loading screen comes first, and the logo only once its module runs.
    shot logo shown:cShowLogo
    exit_question exit_over_logo
    to_menu
    wait_for_line 'New profile asked' 60
    shot name_question any
    xdotool type --delay 50 "Tester"
    key Return
    wait_for_line 'Player "Tester" plays' 30
    shot menu gone:cNewProfile
    click 512 330
    shot options shown:cOptions
    key Escape
    settled gone:cOptions
    click 512 400
    shot achievements shown:cAchiv
    key Escape
    settled gone:cAchiv
    click 512 470
    shot more_games shown:cMoreGames
    key Escape
    settled gone:cMoreGames
    click 512 540
    shot credits shown:cCredits
    key Escape
    settled gone:cCredits
    click 880 40
    shot players shown:cScrollableSelectProfile
    key Escape
    settled gone:cScrollableSelectProfile
    exit_question exit_over_menu
    finish_tour
}

level() {
    # The intro comic on a new player's first Play, the exit question over it, a level's first seconds, its
    # round-start tip, play, the buy-steps offer, the pause menu and the possible-move tip.
    data_copy tour
    new_player Tip_ROUND_START Tip_POSSIBLE_MOVE
    settled any
    click 512 260
    wait_for_line 'Comic 1 started' 60
    shot comic_1 any
    exit_question exit_over_comic
    click 144 720
    wait_for_line 'Module "Modules/GameModule.xml" running' 60
    shot level_start any
    wait_for_line 'Tip Tip_ROUND_START shown' 120
    shot tip_round_start shown:cBlockingTip
    exit_question exit_over_level
    close_tip Tip_ROUND_START
    # Under load the possible-move tip (a marker on a stone, its panel empty) may already be up.
    shot level_playing any
    click 930 290
    shot buy_steps shown:cBuyStepsPanel
    key Escape
    settled gone:cBuyStepsPanel
    key Escape
    shot pause shown:cGameMenu
    key Escape
    settled gone:cGameMenu
    # Left alone, the board shows a possible move.
    wait_for_line 'Tip Tip_POSSIBLE_MOVE shown' 120
    shot tip_possible_move any
    finish_tour
}

# first_level_ended TIP...: a new player who has learned every tip but TIP..., Play, the intro skipped, the
# round-start tip closed, and the swap that ends the level (one line of three is the whole aim on the parts'
# data): the player looks for it on the board and swaps its two stones.
first_level_ended() {
    new_player "$@"
    to_level
    wait_for_line 'Tip Tip_ROUND_START shown' 120
    close_tip Tip_ROUND_START
    poll 120 level_won || fail "no swap ended the level"
}

won() {
    # A new player on data whose levels are won by one line and pay plenty of stars: the finish panel won, the
    # shop with its first tip and the panels of the elements the act brings.
    rm -rf "$XDG_DATA_HOME"
    : > syslog.log
    data_copy won
    sed -i 's/winScores="[^"]*"/winScores="1"/g' "$copy/Balance.xml"
    sed -i -e '/<LevelStars/s/\(normal\|bronze\|silver\|gold\)="[^"]*"/\1="500"/g' "$copy/Balance.xml"
    first_level_ended Tip_ROUND_START Tip_SHOP_FIRST_ENTER
    shot finish_won shown:cFinishLevelPanel
    click_button cHeartsButton
    wait_for_line 'Module "Modules/ShopModule.xml" running' 60
    # The shop's first tip and the panel of the element the act brings come up together.
    wait_for_line 'Tip Tip_SHOP' 60
    shot shop shown:cBlockingTip
    press_tip_ok
    # Each element the act brings has its panel, one after the other.
    local panels=0
    settled shown:cUnlockUpgradePanel
    while grep -q 'cUnlockUpgradePanel' "$SUNSTONES_TEST_VIEWS" && ((++panels <= 6)); do
        shot "unlock_element_$panels" shown:cUnlockUpgradePanel
        click_button Fine
        settled any
    done
    shot shop_bare gone:cBlockingTip
    # The moon under the pointer: its tooltip names it and what sends it away.
    local mx my
    read -r mx my < <(design 900 130)
    xdotool mousemove --sync "$mx" "$my"
    shot shop_moon_tooltip "text:The dark moon"
    read -r mx my < <(design 512 400)
    xdotool mousemove --sync "$mx" "$my"
    exit_question exit_over_shop
    finish_tour
}

more() {
    # A new player on data whose levels are won by one line and pay plenty of stars, whose first stage needs one
    # star and whose second more than the game pays: in the shop after the first level the house panel, the
    # notice of the upgrade a house opens, the scroll and the tip over it of a step that needs more houses, the
    # tip of a click on a pyramid; then a level of the second stage, which has a crystal, with its arrow tips at
    # the progress bar and at the time bar, and the question on leaving it for the shop.
    data_copy more
    sed -i -e 's/winScores="[^"]*"/winScores="1"/g' -e 's/needStars="[^"]*"/needStars="100000"/' \
        -e '0,/<Stage0 /s/\(<Stage0 [^>]*\)needStars="[^"]*"/\1needStars="1"/' \
        -e '/<LevelStars/s/\(normal\|bronze\|silver\|gold\)="[^"]*"/\1="500"/g' "$copy/Balance.xml"
    first_level_ended Tip_ROUND_START Tip_SHOP_FIRST_ENTER Tip_UPGRADE_LOCKED Tip_CLICK_PYRAMID Tip_PROGRESS_BAR \
        Tip_TIME_BAR
    to_shop
    # The first site's build button, its panel, and Yes (its label is the price).
    click 46 600
    shot shop_house_panel shown:cHousePanel
    click 440 330
    shot shop_unlock_upgrade shown:cUnlockUpgradePanel
    click_button Fine
    settled gone:cUnlockUpgradePanel
    # The green statue opens the scroll. Buy (its label the price) pays the first step; the second needs houses
    # not built yet, and its tip says so over the scroll. Escape then closes the scroll.
    click 283 470
    shot shop_scroll shown:cScroll
    click 650 560
    settled any
    click 650 560
    wait_for_line 'Tip Tip_UPGRADE_LOCKED shown' 60
    shot shop_tip_upgrade_locked shown:cBlockingTip
    press_tip_ok
    key Escape
    settled gone:cScroll
    # A click on the pyramid being built: a tip says how it grows.
    click 160 250
    wait_for_line 'Tip Tip_CLICK_PYRAMID shown' 60
    shot shop_tip_pyramid shown:cBlockingTip
    press_tip_ok
    # The next level plays the second stage: after its crystal's tip at the progress bar comes the time bar's.
    click_button cHeartsButton
    wait_for_line 'Tip Tip_PROGRESS_BAR shown' 120
    shot tip_progress_bar shown:cBlockingTip
    click_button OK
    wait_for_line 'Tip Tip_TIME_BAR shown' 120
    shot tip_time_bar shown:cBlockingTip
    click_button OK
    # No other tip follows: the player has learned the caged stone's and the possible-move hint's.
    settled gone:cBlockingTip
    key Escape
    settled shown:cGameMenu
    click_button 'To the shop'
    shot leave_level shown:cYesNo
    local shops
    shops=$(grep -cF 'Module "Modules/ShopModule.xml" running' syslog.log)
    click 402 470 # Yes: a search for "Yes" would find the question's own class in the No button's owners too
    poll 60 logged_more 'Module "Modules/ShopModule.xml" running' "$shops" || fail "Yes did not leave the level for the shop"
    finish_tour
}

ending() {
    # A new player on data whose first level is won by one line but starts with half a step, so that the move
    # takes its budget below nothing and the level is lost, and that pays stars enough for every act at once:
    # the finish panel of a lost level, and the ending comic once the monuments and the calendar stand.
    data_copy ending
    sed -i -e 's/winScores="[^"]*"/winScores="1"/g' -e '/<Times[0-9]/s/start="[^"]*"/start="0.5"/' \
        -e '/<LevelStars/s/\(normal\|bronze\|silver\|gold\)="[^"]*"/\1="5000"/g' "$copy/Balance.xml"
    first_level_ended Tip_ROUND_START Tip_SHOP_FIRST_ENTER
    shot finish_lost shown:cFinishLevelPanel
    # No sun on the panel: the level was lost.
    ! awk '$3 == "control" && $4 == "Engine::cPicture" && $5 ~ /^cFinishLevelPanel\// && $7 < 300 && $10 > 0.01' \
        "$work/$(printf '%02d' "$shots")-finish_lost.views" | grep -q . || fail "the level was won: its panel shows suns"
    to_shop
    # Each act's monument falls into place in turn, and the element it brings shows its panel (grabbed in the
    # play part); the enemy reacts to the next monument only once the panel is answered. The next monument
    # grows under the panel, so a panel may give way to the next one, or to the comic once the calendar stands.
    poll 300 story_ended || fail "the story did not end"
    shot comic_ending text:Skip text:Next
    exit_question exit_over_ending
    comic_skip_to_menu
    finish_tour
}

story_ended() { # story_ended: the ending comic has started, or Fine answers an element's panel shown whole
    grep -qF 'Comic 2 started' syslog.log && return 0
    game_runs
    settled any
    local x y
    grep -q '/cUnlockUpgradePanel [-0-9 ]* 1[.0-9]* Fine$' "$SUNSTONES_TEST_VIEWS" &&
        read -r x y < <(button_at Fine) && click "$x" "$y"
    return 1
}

to_shop() { # to_shop: the finish panel's hearts open the shop, and OK answers its first tip
    click_button cHeartsButton
    wait_for_line 'Module "Modules/ShopModule.xml" running' 60
    wait_for_line 'Tip Tip_SHOP_FIRST_ENTER shown' 60
    settled shown:cBlockingTip
    press_tip_ok
}

logged_more() { # logged_more TEXT COUNT: syslog.log holds TEXT more than COUNT times
    (($(grep -cF "$1" syslog.log) > $2)) || { game_runs; return 1; }
}

comic_skip_to_menu() { # comic_skip_to_menu: Skip ends the ending comic, and the menu runs
    click_button Skip
    wait_for_line 'Comic 2 finished' 60
    wait_for_line 'Module "Modules/MenuModule.xml" running' 60
}

level_won() { # level_won: the finish panel shows, or a swap seen on the board is made
    local x y w h x0 y0 x1 y1
    python3 "$integration/tour.py" wait "$SUNSTONES_TEST_VIEWS" "$game_pid" 60 any || fail "the level did not settle"
    grep -q ' cFinishLevelPanel ' "$SUNSTONES_TEST_VIEWS" && return 0
    import -window root -depth 8 "$work/board.ppm"
    read -r x y w h < <(geometry)
    read -r x0 y0 x1 y1 < <(python3 "$integration/tour.py" move "$work/board.ppm" "$SUNSTONES_TEST_VIEWS" "$x" "$y" "$w" "$h") ||
        return 1
    click "$x0" "$y0"
    click "$x1" "$y1"
    return 1
}

# drawn CLASS: a control of that class, or under a view of it, is in the views the game listed last.
drawn() { awk -v c="$1" '$4 ~ c || $5 ~ c {found = 1} END {exit !found}' "$SUNSTONES_TEST_VIEWS"; }

overlays() {
    # A level in play on data whose levels no cascade wins, for a player who has learned every tip. The close
    # question over it: the level's Menu button clicked under it opens nothing, Alt+Enter only switches the
    # window, and "No" gives the level back in play. Then the pause menu, the close question over it, and "No":
    # the question goes and the pause menu stays over the board until Resume.
    data_copy overlays
    sed -i 's/winScores="[^"]*"/winScores="100000"/g' "$copy/Balance.xml"
    new_player
    to_level
    settled gone:cStartLevelCounter shown:cDraggingItem
    close_window "$window"
    shot close_over_level shown:cYesNo
    click 930 230 # the level's Menu button, under the question
    settled shown:cYesNo
    ! drawn cGameMenu || fail "the Menu button under the close question opened the pause menu"
    key alt+Return
    poll 60 in_fullscreen || fail "Alt+Enter did not switch to full screen"
    settled shown:cYesNo
    shot close_in_full_screen shown:cYesNo
    game_runs
    ! drawn cGameMenu || fail "Alt+Enter under the close question opened the pause menu"
    key alt+Return
    poll 60 in_mode || fail "Alt+Enter did not switch back to the window"
    click_button label:No
    shot level_after_no gone:cYesNo shown:cDraggingItem
    ! drawn cGameMenu || fail "No on the close question left the pause menu open"
    click 930 230
    shot pause shown:cGameMenu
    close_window "$window"
    shot close_over_pause shown:cYesNo shown:cGameMenu
    click_button label:No
    shot pause_after_no gone:cYesNo shown:cGameMenu
    grep -qF 'Exit question answered no' syslog.log || fail "the close question was not answered no"
    click_button label:Resume
    shot resumed gone:cGameMenu shown:cDraggingItem
    finish_tour
}
in_fullscreen() { # in_fullscreen: the window covers the whole screen
    local x y w h
    read -r x y w h < <(geometry)
    [[ "$w $h" == "1920 1080" ]]
}

case $part in
menu) menu ;;
overlays) overlays ;;
level) level ;;
play) won ;;
more) more ;;
ending) ending ;;
*) fail "no part $part" ;;
esac

# The contact sheet of the mode: every grab of this mode so far, labelled. A part starting beside this one
# removes its grabs of the last run, so the sheet is made from copies of those still there.
mkdir -p "$work/sheet"
cp "$out"/*.png "$work/sheet/" 2>/dev/null || true
montage -label '%t' -pointsize 14 "$work/sheet"/*.png -tile 4x -geometry 480x360+6+6 -background '#202020' \
    -fill white "$3/.tour-$mode-$part.png" || fail "montage failed"
mv -f "$3/.tour-$mode-$part.png" "$3/tour-$mode.png"
((tour_failed == 0)) || fail "the tour found faults (above)"
echo "PASS"
