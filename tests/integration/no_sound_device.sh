#!/usr/bin/env bash
# Without any audio device the game runs on, silently, says so once in syslog.log, and a sound it is
# asked to play changes nothing.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen
export ALSOFT_DRIVERS=no-such-device # OpenAL Soft then finds no output at all
export SUNSTONES_TEST_SOUND=Sounds/Click.wav

take_screenshot
start_game
check_screenshot
grep -q 'Sound "Sounds/Click.wav" played' syslog.log || fail "the sound hook did not run"
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
count=$(grep -c 'No audio device' syslog.log || true)
[[ $count == 1 ]] || fail "syslog.log says $count times that there is no audio device"
echo "PASS"
