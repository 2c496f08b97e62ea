# Shared steps of the integration tests: a fresh per-user folder and working folder for every run,
# the game started in the background, and checks of what it leaves behind.
# Usage: source common.sh EXECUTABLE DATA_FOLDER
set -euo pipefail

game=$1
data=$2
integration=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Everything the game writes goes below $work: logs to the current folder, the rest to the per-user one.
export XDG_DATA_HOME=$work/xdg
# A sanitizer build checks for leaks at exit; leaks inside system libraries are suppressed (tests/lsan.supp).
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/lsan.supp:print_suppressions=0
export SUNSTONES_NO_DIALOG=1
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
start_game() {
    "$game" "$@" &
    game_pid=$!
    pids+=("$game_pid")
}

# wait_for_file PATH SECONDS
wait_for_file() {
    local i
    for ((i = 0; i < $2 * 10; ++i)); do
        [[ -s $1 ]] && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before writing $1"
        sleep 0.1
    done
    fail "no $1 after $2 seconds"
}

# wait_for_exit PID SECONDS [CODE]: fails unless the process ends in time with CODE (default 0).
wait_for_exit() {
    local i expected=${3:-0}
    for ((i = 0; i < $2 * 10; ++i)); do
        if ! kill -0 "$1" 2>/dev/null; then
            local code=0
            wait "$1" || code=$?
            [[ $code == "$expected" ]] || fail "exit code $code, expected $expected"
            return 0
        fi
        sleep 0.1
    done
    fail "still running after $2 seconds"
}

# wait_for_line TEXT [SECONDS]: until syslog.log holds TEXT (10 seconds by default).
wait_for_line() {
    local i
    for ((i = 0; i < ${2:-10} * 10; ++i)); do
        grep -qF "$1" syslog.log 2>/dev/null && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before logging $1"
        sleep 0.1
    done
    fail "no '$1' in syslog.log after ${2:-10} seconds"
}

# close_window WINDOW [confirm]: asks the window to close as a window manager's close button does and
# waits for the exit question; with "confirm", answers it "yes" with Enter. A SIGTERM quits without asking.
close_window() {
    local asked i
    asked=$(questions_asked)
    python3 "$integration/close_window.py" "$1"
    for ((i = 0; i < 100; ++i)); do
        (($(questions_asked) > asked)) && break
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended without asking"
        sleep 0.1
    done
    (($(questions_asked) > asked)) || fail "closing the window asked nothing"
    if [[ ${2:-} == confirm ]]; then
        xdotool key Return
    fi
}
questions_asked() {
    local count
    count=$(grep -cF 'Exit question asked' syslog.log 2>/dev/null) || true
    echo "${count:-0}"
}

# find_game_window: waits up to 120 seconds (a sanitizer build starting under load is slow) for the game's
# window, focuses it and puts its id in $window.
find_game_window() {
    local start=$SECONDS
    window=""
    until [[ -n $window ]]; do
        ((SECONDS - start < 120)) || fail "no window titled $(constant window_title)"
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before showing its window"
        sleep 0.1
        window=$(xdotool search --name "^$(constant window_title)\$" 2>/dev/null | head -1) || true
    done
    xdotool windowfocus --sync "$window" || true
}

# connect_window: find_game_window, and the window's place on the screen in $window_x, $window_y.
connect_window() {
    find_game_window
    eval "$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^X=/window_x=/p; s/^Y=/window_y=/p')"
}

# new_player NAME: answers the first start's name question with NAME and Enter.
new_player() {
    wait_for_line 'New profile asked' 10
    xdotool type --delay 50 "$1"
    xdotool key Return
    wait_for_line "Player \"$1\" plays" 10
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

# long_comic_scenes: after without_game_screens, the comics' scenes in the copy last five minutes, so that
# only Next and Skip move them on in the time a test's steps take, however slow the run: a scene that ended
# by itself would let a check of those buttons pass without them and leave a later click to the level.
long_comic_scenes() {
    sed -i 's/<Scene\([0-9]*\) TimeShowing="[^"]*"/<Scene\1 TimeShowing="300"/' "$work/quiet/Comics/Comics.xml"
}

# logged_within TEXT SECONDS: syslog.log holds TEXT within SECONDS; unlike wait_for_line, no failure.
logged_within() {
    local i
    for ((i = 0; i < $2 * 10; ++i)); do
        grep -qF "$1" syslog.log && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before logging $1"
        sleep 0.1
    done
    return 1
}

# comic_next N: presses the comic's Next until comic N shows its second scene; a press may only run the
# scene on to its text, so one press is not enough.
comic_next() {
    local start=$SECONDS
    until logged_within "Comic $1 scene 2" 5; do
        ((SECONDS - start < 60)) || fail "Next did not move comic $1 on to its second scene"
        click_at 880 720
    done
}

# comic_skip N: Skip ends comic N, which had not ended before it.
comic_skip() {
    ! grep -qF "Comic $1 finished" syslog.log || fail "comic $1 ended before Skip"
    click_at 144 720
    wait_for_line "Comic $1 finished" 30
}

# continue_asked MENU: the display shows the question whether to continue the level left running, its buttons
# over those of the menu as grabbed in MENU.
continue_asked() {
    grab continue_asked
    differs "$1" continue_asked 380 440 640 500
}

# answer_continue yes|no LINE: Play on the menu, then the answer to whether to continue the level left
# running, pressed once the question shows and again until syslog.log holds LINE (a press while the question
# still fades in is lost).
answer_continue() {
    local x=402 start=$SECONDS
    [[ $1 == no ]] && x=622
    grab menu_before_play
    click_at 512 260
    until grep -qF "$2" syslog.log; do
        ((SECONDS - start < 90)) || fail "answering $1 to continuing the level did not lead to $2"
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before $2"
        if continue_asked menu_before_play; then
            click_at "$x" 470
            logged_within "$2" 5 && return 0
        fi
    done
}

# check_screenshot [SAMPLES]: SAMPLES lists the fractions "x,y x,y ..." of the picture that must show
# the back colour; by default points near the four corners and the middles of the top and bottom edges
# (the logo sequence shows its pictures in the centre).
check_screenshot() {
    local samples=${1:-"0.1,0.1 0.5,0.1 0.9,0.1 0.1,0.9 0.5,0.9 0.9,0.9"}
    wait_for_file "$shot" 60
    sleep 0.5 # the line follows the file
    grep -q 'Screenshot "shot.jpg" taken' syslog.log || fail "syslog.log does not name the screenshot"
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

# Under X (xvfb-run): grabs of the display and clicks, in the game window's coordinates ($window,
# $window_x, $window_y).
# grab NAME: the X display as a PPM picture.
grab() {
    sleep 0.5 # a few frames for fades to end
    import -window root -depth 8 "$work/$1.ppm" || fail "cannot grab the display for $1"
    [[ -n ${SUNSTONES_KEEP_GRABS:-} ]] && cp "$work/$1.ppm" "$SUNSTONES_KEEP_GRABS/" || true
}
# pixel NAME X Y: the colour at design (= window) pixel X, Y of a grab, as "R G B".
pixel() {
    python3 - "$work/$1.ppm" "$2" "$3" "$window_x" "$window_y" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
magic, size, depth, pixels = data.split(b"\n", 3)
width, height = map(int, size.split())
x, y = int(sys.argv[2]) + int(sys.argv[4]), int(sys.argv[3]) + int(sys.argv[5])
i = (y * width + x) * 3
print(*pixels[i:i + 3])
PY
}
# differs A B X0 Y0 X1 Y1: the two grabs differ somewhere in that window rectangle.
differs() {
    python3 - "$work/$1.ppm" "$work/$2.ppm" "$3" "$4" "$5" "$6" "$window_x" "$window_y" <<'PY'
import sys
def load(path):
    magic, size, depth, pixels = open(path, "rb").read().split(b"\n", 3)
    return int(size.split()[0]), pixels
width, a = load(sys.argv[1])
_, b = load(sys.argv[2])
x0, y0, x1, y1, ox, oy = map(int, sys.argv[3:9])
# Pixels are compared only on rows that differ at all, and only until enough have changed: a test polls
# this while a slow game moves on, so it must take well under a second.
changed = 0
for y in range(y0 + oy, y1 + oy):
    row = slice((y * width + x0 + ox) * 3, (y * width + x1 + ox) * 3)
    ra, rb = a[row], b[row]
    if ra == rb:
        continue
    for i in range(0, len(ra), 3):
        if max(abs(ra[i] - rb[i]), abs(ra[i + 1] - rb[i + 1]), abs(ra[i + 2] - rb[i + 2])) > 30:
            changed += 1
            if changed > 50:
                sys.exit(0)
sys.exit(1)
PY
}
# grab_until NAME SECONDS COMMAND...: grabs the display as NAME until COMMAND holds.
grab_until() {
    local name=$1 seconds=$2 start=$SECONDS
    shift 2
    while ((SECONDS - start < seconds)); do
        grab "$name"
        "$@" && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the screen showed $name"
    done
    fail "the screen did not show $name in $seconds seconds"
}
click_at() { # click_at X Y: a left click at a window position
    xdotool mousemove --window "$window" "$1" "$2"
    sleep 0.2
    xdotool click 1
    sleep 0.3
}

