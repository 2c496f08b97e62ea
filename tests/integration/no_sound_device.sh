#!/usr/bin/env bash
# Without any audio device the game runs on, silently, says so once in syslog.log, and a sound it is
# asked to play changes nothing. The volumes the player stored are still there when it ends.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen
export ALSOFT_DRIVERS=no-such-device # OpenAL Soft then finds no output at all
export SUNSTONES_TEST_SOUND=Sounds/Click.wav

settings=$XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml
mkdir -p "$(dirname "$settings")"
cat >"$settings" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<settings><graphics width="1024" height="768" fullscreen="0"/><Sound Sound="0.27" Music="0.6"/></settings>
XML

take_screenshot
start_game
check_screenshot
grep -q 'Sound "Sounds/Click.wav" played' syslog.log || fail "the sound hook did not run"
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
count=$(grep -c 'No audio device' syslog.log || true)
[[ $count == 1 ]] || fail "syslog.log says $count times that there is no audio device"
stored=$(iconv -f UTF-16LE -t UTF-8 "$settings" | grep -o '<Sound [^>]*>') || fail "the settings lost their volumes"
[[ $stored == *'Sound="0.27"'* && $stored == *'Music="0.6"'* ]] || fail "the stored volumes changed: $stored"
echo "PASS"
