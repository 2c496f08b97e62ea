#!/usr/bin/env bash
# Sound through OpenAL Soft's wave writer: a sample sound played through the mixer reaches the file
# the device writes, and sox finds it not silent. The game then ends with code 0 and stores the volumes.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen

cat >alsoft.conf <<CONF
[general]
drivers = wave
[wave]
file = $work/out.wav
CONF
export ALSOFT_CONF=$work/alsoft.conf
unset ALSOFT_DRIVERS
export SUNSTONES_TEST_SOUND=Sounds/MatchComboX3.wav

start_game
wait_for_file out.wav 60
for ((i = 0; i < 600; ++i)); do
    grep -q 'Sound "Sounds/MatchComboX3.wav" played' syslog.log 2>/dev/null && break
    sleep 0.1
done
grep -q 'Sound "Sounds/MatchComboX3.wav" played' syslog.log || fail "the sound was never played"
sleep 1.5 # the sound lasts about 0.6 s
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 30
grep -q 'No audio device' syslog.log && fail "the wave device did not open"

peak=$(sox out.wav -n stat 2>&1 | sed -n 's/^Maximum amplitude: *//p')
[[ -n $peak ]] || fail "sox cannot read out.wav"
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.05 else 1)" "$peak" ||
    fail "out.wav is silent (peak $peak)"
iconv -f UTF-16LE -t UTF-8 "$XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml" | grep -q 'Sound="1"' ||
    fail "the effects volume was not stored"
echo "PASS"
