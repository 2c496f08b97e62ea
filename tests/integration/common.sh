# Shared steps of the integration tests: a fresh per-user folder and working folder for every run,
# the game started in the background, and checks of what it leaves behind.
# Usage: source common.sh EXECUTABLE DATA_FOLDER
set -euo pipefail

game=$1
data=$2
integration=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The game logs to $XDG_STATE_HOME/Sunstones/: the run's working folder is that folder, so its syslog.log is
# read where it is written.
state=$(mktemp -d)
work=$state/Sunstones
mkdir "$work"
export XDG_STATE_HOME=$state
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    rm -rf "$state"
}
trap cleanup EXIT

# Everything the game writes goes below $work: logs to the current folder, the rest to the per-user one.
export XDG_DATA_HOME=$work/xdg
# A sanitizer build checks for leaks at exit; leaks inside system libraries are suppressed (tests/lsan.supp).
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/lsan.supp:print_suppressions=0
export SUNSTONES_NO_DIALOG=1
# Mesa's software renderer starts a rasterizer thread per core in every game; CTest runs as many tests as the
# machine has cores, so each game keeps to one, and the games side by side never ask for more cores than there
# are (a frame then waits on threads that have none, and the run slows many times over).
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}
cd "$work"

# The single-instance name comes from the executable's file name. A name of this run's own keeps every
# other run of the game on the machine (another checkout's tests, a player) from standing in for the
# first instance; the data folder is found next to the executable, as beside the built one.
mkdir "$work/bin"
ln "$game" "$work/bin/sunstones-test-$$" 2>/dev/null || cp "$game" "$work/bin/sunstones-test-$$"
ln -s "$data" "$work/bin/Data"
game=$work/bin/sunstones-test-$$

fail() {
    echo "FAIL: $*" >&2
    for log in syslog.log error.log; do
        [[ -f $log ]] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

# start_game [ARGS...]: starts the game in the background; its pid is in $game_pid.
declare -A stderr_of=()
starts=0
start_game() {
    # Its stderr is also kept, for wait_for_exit to read.
    local err=$work/stderr.$((++starts))
    : >"$err"
    "$game" "$@" 2> >(tee -a "$err" >&2) &
    game_pid=$!
    stderr_of[$game_pid]=$err
    pids+=("$game_pid")
}

# Every wait below is bounded by wall time, never by a count of tries: a sanitizer build on a loaded machine
# runs several times slower, and a passing run goes on the moment the state shows, so the bounds are generous.
# poll SECONDS COMMAND...: tries COMMAND every tenth of a second until it holds (status 0) or SECONDS have
# passed (status 1).
poll() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}

# game_runs WHAT: fails the run if the game has ended, saying that it ended before WHAT.
game_runs() {
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before $1"
}

# wait_for_file PATH SECONDS
wait_for_file() {
    poll "$2" written "$1" || fail "no $1 after $2 seconds"
}
written() { [[ -s $1 ]] || { game_runs "writing $1"; [[ -s $1 ]]; }; }

# wait_for_exit PID SECONDS [CODE]: fails unless the process ends in time with CODE (default 0).
wait_for_exit() {
    local expected=${3:-0} code=0
    poll "$2" ended "$1" || fail "still running after $2 seconds"
    wait "$1" || code=$?
    if [[ $code == 1 && $expected == 0 ]] && lsan_tracer_crashed "$1"; then
        echo "WARN: the game shut down cleanly, but LeakSanitizer's own tracer crashed at its exit (a fault of the" \
            "sanitizer runtime, not a leak): exit code 1 taken as 0"
        code=0
    fi
    [[ $code == "$expected" ]] || fail "exit code $code, expected $expected"
}
# lsan_tracer_crashed PID: the process's stderr ends in LeakSanitizer's tracer crashing, with no report of the
# sanitizers' own before it, and the game wrote no error.log: the exit code is the runtime's, not the game's.
lsan_tracer_crashed() {
    local err=${stderr_of[$1]:-}
    [[ -n $err && ! -e error.log ]] || return 1
    # tee may still be writing the last lines
    poll 5 grep -q 'LeakSanitizer has encountered a fatal error' "$err" || return 1
    grep -q '^Tracer caught signal' "$err" && ! grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$err"
}
ended() { ! kill -0 "$1" 2>/dev/null; }

# logged TEXT: syslog.log holds TEXT; fails the run if the game ended without logging it.
logged() {
    grep -qF "$1" syslog.log 2>/dev/null && return 0
    kill -0 "$game_pid" 2>/dev/null || grep -qF "$1" syslog.log 2>/dev/null || fail "the game ended before logging $1"
    return 1
}

# wait_for_line TEXT [SECONDS]: until syslog.log holds TEXT (60 seconds by default).
# Each wait says on stdout when its state came, so the output of a run that failed or ran out of time shows
# how far it got and how slowly.
wait_for_line() {
    poll "${2:-60}" logged "$1" || fail "no '$1' in syslog.log after ${2:-60} seconds"
    echo "${SECONDS} s: $1"
}

# logged_within TEXT SECONDS: syslog.log holds TEXT within SECONDS; unlike wait_for_line, no failure.
logged_within() {
    poll "$2" logged "$1"
}

# wait_for_shot NAME [SECONDS]: the test host logs that it took the screenshot NAME of the per-user folder
# (60 seconds by default); the line follows the whole file.
wait_for_shot() {
    wait_for_line "Screenshot \"$1\" taken" "${2:-60}"
    [[ -s $XDG_DATA_HOME/$(constant app_directory)/$1 ]] || fail "syslog.log names the screenshot $1, but it is not there"
}

# close_window WINDOW [confirm]: asks the window to close as a window manager's close button does and
# waits for the exit question; with "confirm", answers it "yes" with Enter. A SIGTERM quits without asking.
close_window() {
    local asked
    asked=$(questions_asked)
    python3 "$integration/close_window.py" "$1"
    poll 60 asked_since "$asked" || fail "closing the window asked nothing"
    if [[ ${2:-} == confirm ]]; then
        xdotool key Return
    fi
}
asked_since() { (($(questions_asked) > $1)) || { game_runs "asking whether to quit"; return 1; }; }
questions_asked() {
    local count
    count=$(grep -cF 'Exit question asked' syslog.log 2>/dev/null) || true
    echo "${count:-0}"
}

# find_game_window: waits up to 120 seconds (a sanitizer build starting under load is slow) for the game's
# window to show on the screen, focuses it and puts its id in $window.
find_game_window() {
    window=""
    poll 120 window_shown || fail "no window titled $(constant window_title) shows"
    timeout 30 xdotool windowfocus --sync "$window" || true # --sync alone waits for ever for a focus refused
    echo "${SECONDS} s: window $window shows"
}
window_shown() { # window_shown: a window of the game's title is mapped; its id in $window
    window=$(xdotool search --onlyvisible --name "^$(constant window_title)\$" 2>/dev/null | head -1) || true
    [[ -n $window ]] || { game_runs "showing its window"; return 1; }
}

# connect_window: find_game_window, and the window's place on the screen in $window_x, $window_y.
connect_window() {
    find_game_window
    eval "$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^X=/window_x=/p; s/^Y=/window_y=/p')"
}

# new_player NAME: answers the first start's name question with NAME and Enter.
new_player() {
    wait_for_line 'New profile asked'
    xdotool type --delay 50 "$1"
    xdotool key Return
    wait_for_line "Player \"$1\" plays"
}

# first_start NAME: starts the game on a fresh profile, answers the name question with NAME and presses Play
# once the menu rests (its grab is "menu"), which starts the intro comic.
first_start() {
    start_game
    wait_for_line 'Module "Modules/MenuModule.xml" running' 120
    connect_window
    new_player "$1"
    grab_until menu 60 menu_at_rest menu
    click_at 512 260
    wait_for_line 'Comic 1 started' 60
}

constant() { # constant NAME: a value of sys/constants.xml
    sed -n "s/.*\b$1=\"\([^\"]*\)\".*/\1/p" "$data/sys/constants.xml" | head -1
}

# The screenshot hook writes shot.jpg one second into the game and logs the frame rate.
take_screenshot() {
    export SUNSTONES_TEST_SCREENSHOT=shot.jpg
    shot=$XDG_DATA_HOME/$(constant app_directory)/shot.jpg
}

# without_game_screens [hold]: the game runs on a copy of the data with no logo sequence and modules that
# start without the loader fade, for tests of screens the test hooks put up (nothing of the game's covers
# them). With "hold" the menu never comes either: the logo sequence stays for ten minutes on logos drawn
# off the screen, several of them so that the inputs a test sends only move it on to the next.
without_game_screens() {
    cp -rL "$data" "$work/quiet"
    if [[ ${1:-} == hold ]]; then
        sed -i -e 's/position="[^"]*"/position="-4000,-4000"/' -e 's/ShowTime="[^"]*"/ShowTime="600"/' \
            -e '/<Logo /{h;p;p;p;p;g}' "$work/quiet/Logo/ShowLogo.xml"
    else
        sed -i '/<Logo /d' "$work/quiet/Logo/ShowLogo.xml"
    fi
    sed -i 's/NeedPreload="1"/NeedPreload="0"/' "$work/quiet/Modules/"*.xml
    ln -sfn "$work/quiet" "$work/bin/Data"
}

# only_tips TIP...: the stored profile of the run's one player holds every tip but these as learned, as for a
# player who has seen and closed them. The game brings up its next tip a few seconds after the last one closed,
# so on a slow run another tip (a cage's, a combo's, the possible-move hint) would come up while a step waits for
# the screen it needs, and take the key or the click meant for that screen. A mark in the data holds none back:
# the learned tips of the player the game opens replace every flag, the data's Off marks too. The game reads
# them only when it opens the player, and writes its own back when it ends, so this is called between two
# starts, with the game ended; the next start plays with those tips learned.
only_tips() {
    python3 - "$XDG_DATA_HOME/$(constant app_directory)/$(constant profiles)" \
        "$integration/../../src/Tutorial/TipIds.h" "$@" <<'PY' || fail "cannot mark the tips learned in the profile"
import pathlib, re, sys
folder, ids, keep = pathlib.Path(sys.argv[1]), sys.argv[2], set(sys.argv[3:])
# The flags are stored by the tip's number, its place in the game's list of tips.
tips = re.findall(r"^\s*(Tip_\w+)", open(ids).read().split("enum eTip", 1)[1].split("TIPS_COUNT", 1)[0], re.M)
unknown = keep - set(tips)
if unknown or not tips or tips[0] != "Tip_Some":
    sys.exit("no tips %s among %s" % (sorted(unknown), tips))

def read(path):
    raw = path.read_bytes()
    bom = raw[:2] if raw[:2] in (b"\xff\xfe", b"\xfe\xff") else b""
    codec = {b"\xff\xfe": "utf-16-le", b"\xfe\xff": "utf-16-be"}.get(bom, "utf-8")
    return raw[len(bom):].decode(codec), bom, codec

headers = read(folder / "profiles.xml")[0]
user = re.search(r'CurrentUser="([^"]*)"', headers).group(1)
number = re.search(r'<Profile Name="%s" ID="(\d+)"' % re.escape(user), headers).group(1)
path = folder / ("%08d.xml" % int(number))
text, bom, codec = read(path)
if "</Props>" not in text:
    sys.exit("%s holds no properties" % path)
for index, tip in enumerate(tips):
    if tip in keep:
        continue
    row = '<prop Name="tut_TutorialShowed_%d" Val="1" Type="Bool" />' % index
    text, found = re.subn(r'<prop Name="tut_TutorialShowed_%d" Val="[^"]*" Type="Bool" />' % index, row, text)
    if not found:
        text = text.replace("</Props>", row + "</Props>")
path.write_bytes(bom + text.encode(codec))
PY
}

# long_comic_scenes: after without_game_screens, the comics' scenes in the copy last five minutes, so that
# only Next and Skip move them on in the time a test's steps take, however slow the run: a scene that ended
# by itself would let a check of those buttons pass without them and leave a later click to the level.
long_comic_scenes() {
    sed -i 's/<Scene\([0-9]*\) TimeShowing="[^"]*"/<Scene\1 TimeShowing="300"/' "$work/quiet/Comics/Comics.xml"
}

# comic_next N: presses the comic's Next until comic N shows its second scene; a press may only run the
# scene on to its text, so one press is not enough.
comic_next() {
    poll 90 next_pressed "$1" || fail "Next did not move comic $1 on to its second scene"
}
next_pressed() { # next_pressed N: comic N shows its second scene, or a press of Next leads there
    logged "Comic $1 scene 2" && return 0
    click_at 880 720
    logged_within "Comic $1 scene 2" 10
}

# comic_skip N: Skip ends comic N, which had not ended before it.
comic_skip() {
    ! grep -qF "Comic $1 finished" syslog.log || fail "comic $1 ended before Skip"
    click_at 144 720
    wait_for_line "Comic $1 finished" 60
}

# continue_asked: the display shows the question whether to continue the level left running, faded in whole:
# its panel's deep blue on either side and below the text, and its two buttons blue (in any frame but the
# disabled one) where the menu behind shows only its sky. Nothing else on the menu is drawn there.
continue_asked() {
    grab continue_asked
    python3 - "$work/continue_asked.ppm" "$window_x" "$window_y" <<'PY'
import sys
magic, size, depth, pixels = open(sys.argv[1], "rb").read().split(b"\n", 3)
width = int(size.split()[0])
ox, oy = int(sys.argv[2]), int(sys.argv[3])
at = lambda x, y: tuple(pixels[((y + oy) * width + x + ox) * 3:((y + oy) * width + x + ox) * 3 + 3])
panel = all(max(abs(a - b) for a, b in zip(at(x, y), (36, 42, 89))) <= 12 for x, y in ((260, 300), (760, 300), (260, 420)))
buttons = all(b > 150 and b - r > 100 for r, g, b in (at(330, 480), at(700, 480)))
sys.exit(0 if panel and buttons else 1)
PY
}

# answer_continue yes|no LINE: Play on the menu once its player plays, then the answer to whether to continue
# the level left running, pressed once the question has faded in whole and, should syslog.log not hold LINE
# for a while, again while the question still shows.
answer_continue() {
    local x=402
    [[ $1 == no ]] && x=622
    wait_for_line 'Player "' 60
    click_at 512 260
    poll 120 continued "$x" "$2" || fail "answering $1 to continuing the level did not lead to $2"
}
continued() { # continued X LINE: LINE is logged, or the question shows and a click at X, 470 leads to it
    logged "$2" && return 0
    continue_asked || return 1
    click_at "$1" 470
    logged_within "$2" 10
}

# menu_at_rest NAME: the grab NAME shows the title screen with nothing over it where its dialogs and questions
# stand: its sky bare on either side of the column of buttons.
menu_at_rest() {
    holds "bare $1 MainMenu/Art/background.png 240 250 380 520" "bare $1 MainMenu/Art/background.png 644 250 784 460"
}

# check_screenshot [SAMPLES]: SAMPLES lists the fractions "x,y x,y ..." of the picture that must show
# the back colour; by default points near the four corners and the middles of the top and bottom edges
# (the logo sequence shows its pictures in the centre).
check_screenshot() {
    local samples=${1:-"0.1,0.1 0.5,0.1 0.9,0.1 0.1,0.9 0.5,0.9 0.9,0.9"}
    wait_for_shot "$(basename "$shot")" 60
    local fps min max
    fps=$(sed -n 's/.*taken at \([0-9]*\) frames per second.*/\1/p' syslog.log | tail -1)
    min=$(constant MinFps)
    max=$(constant MaxFps)
    # The loop sleeps to stay at or below MaxFps; MinFps only bounds how long one frame may count.
    # The sleep is truncated to whole milliseconds, so no frame is shorter than ms = 1000 / MaxFps
    # (16 for 60: 62.5 per second). The engine counts the frames of a window just over 0.1 s, and n
    # frames span only n - 1 whole frames of it, so the count may be one frame high: up to 10 per second
    # above the rate. The check allows exactly that, fps <= 1000 / ms + 10.
    local ms=$((1000 / max))
    ((fps >= 1 && fps * ms <= 1000 + 10 * ms)) || fail "frame rate $fps outside 1..$max (MinFps $min)"
    # Every sample of the picture shows the back colour (JPEG may move each channel a little).
    local back=$(constant back_color) pairs="" sample
    for sample in $samples; do pairs+=" $sample:${back: -6}"; done
    check_pixels "$pairs" || fail "the screenshot does not show the back colour"
}

# check_pixels "x,y:RRGGBB ...": each fraction x, y of the screenshot shows that colour, give or take
# what JPEG moves each channel.
check_pixels() {
    djpeg -pnm "$shot" | python3 -c '
import sys
data = sys.stdin.buffer.read()
magic, size, depth, pixels = data.split(b"\n", 3)
width, height = map(int, size.split())
for sample in sys.argv[1].split():
    place, colour = sample.split(":")
    fx, fy = map(float, place.split(","))
    want = int(colour, 16)
    want = ((want >> 16) & 255, (want >> 8) & 255, want & 255)
    i = (int(fy * height) * width + int(fx * width)) * 3
    got = tuple(pixels[i:i + 3])
    if max(abs(a - b) for a, b in zip(got, want)) > 6:
        sys.exit("pixel at %.3f, %.3f is %s, not %s" % (fx, fy, got, want))
' "$1"
}

# Under X: grabs of the display and clicks, in the game window's coordinates ($window,
# $window_x, $window_y).
# grab NAME: the X display as a PPM picture.
grab() {
    import -window root -depth 8 "$work/$1.ppm" || fail "cannot grab the display for $1"
    [[ -n ${SUNSTONES_KEEP_GRABS:-} ]] && cp "$work/$1.ppm" "$SUNSTONES_KEEP_GRABS/" || true
}
# The checks of grabs, in window coordinates (grabs.py); "holds" takes several at once, in one start of Python.
# differs A B X0 Y0 X1 Y1: the two grabs differ somewhere in that window rectangle.
differs() { holds "differs $*"; }
# looks NAME "X,Y:RRGGBB[~TOLERANCE] ...": each window point of the grab NAME shows that colour, give or take
# TOLERANCE (12 unless given) in every channel. A panel or button that fades in shows its own colour only
# once it is all there.
looks() { holds "looks $1 $2"; }
# bare NAME PICTURE X0 Y0 X1 Y1: in that window rectangle the grab NAME shows the screen's background picture
# PICTURE (of the data folder, drawn over the whole window) and nothing over it, not even fading.
bare() { holds "bare $*"; }
# holds CHECK...: every check holds, each one of the above as one argument ("differs A B X0 Y0 X1 Y1").
holds() { python3 "$integration/grabs.py" "$work" "$window_x" "$window_y" "$data" "$@"; }
# grab_until NAME SECONDS COMMAND...: grabs the display as NAME until COMMAND holds, for up to SECONDS.
grab_until() {
    local name=$1 seconds=$2
    shift 2
    poll "$seconds" grabbed_shows "$name" "$@" || fail "the screen did not show $name in $seconds seconds"
    echo "${SECONDS} s: the screen shows $name"
}
grabbed_shows() { # grabbed_shows NAME COMMAND...: one grab as NAME, and whether COMMAND holds for it
    local name=$1
    shift
    grab "$name"
    "$@" && return 0
    game_runs "the screen showed $name"
    return 1
}
click_at() { # click_at X Y: a left click at a window position, a moment after the pointer has moved there
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.2
    xdotool click 1
}

# profile_value KEY: the value the stored profile holds for KEY (nothing when no profile holds it). A profile is
# written as UTF-16 or as UTF-8; a run makes one player.
profile_value() {
    python3 - "$XDG_DATA_HOME/$(constant app_directory)/profiles" "$1" <<'PY'
import pathlib, re, sys
for path in pathlib.Path(sys.argv[1]).glob("*.xml"):
    raw = path.read_bytes()
    text = raw.decode("utf-16") if raw[:2] in (b"\xff\xfe", b"\xfe\xff") or b"\0" in raw[:8] else raw.decode()
    found = re.search(r'Name="%s" Val="([^"]*)"' % re.escape(sys.argv[2]), text)
    if found:
        print(found.group(1))
PY
}

# start_xvfb [SIZE]: a fresh X server of this run's own (SIZE as WIDTHxHEIGHT, 1280x1024 by default); -displayfd
# lets the server take a display no other server holds, so runs side by side never race for one. -noreset keeps
# the server as it is when its last client leaves: resetting, it also closes every connection it has just
# accepted, and a game whose connection came as a poll of xdotool ended had no display. Its pid is in
# $xvfb_pid, and DISPLAY is set.
start_xvfb() {
    rm -f display.txt
    Xvfb -displayfd 3 -noreset -screen 0 "${1:-1280x1024}x24" -nolisten tcp 3>display.txt 2>/dev/null &
    xvfb_pid=$!
    pids+=("$xvfb_pid")
    poll 60 test -s display.txt || fail "Xvfb did not start"
    export DISPLAY=:$(head -1 display.txt)
}
# start_openbox: openbox on this run's X server, running once it has named its check window on the root. An
# openbox that quit on its way there (a busy X server may refuse it the selection for a while) is started again,
# up to three times.
start_openbox() {
    local try
    for try in 1 2 3; do
        openbox --sm-disable >"$work/openbox.log" 2>&1 &
        openbox_pid=$!
        pids+=("$openbox_pid")
        poll 120 wm_up_or_gone || fail "openbox did not start in 120 s: $(cat "$work/openbox.log")"
        wm_running && return 0
        echo "openbox ended on start $try: $(cat "$work/openbox.log")"
    done
    fail "openbox did not start in three tries"
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wm_up_or_gone() { wm_running || ! kill -0 "$openbox_pid" 2>/dev/null; }

# The runs on a real X display say the size of its screen in SUNSTONES_XVFB_SCREEN.
if [[ -n ${SUNSTONES_XVFB_SCREEN:-} ]]; then
    start_xvfb "$SUNSTONES_XVFB_SCREEN"
fi
