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

# heard: the samples the device has written to out.wav so far reach the peak the check below asks for (read
# here past the header, whose sizes the device fills in only when it closes the file).
heard() {
    python3 - out.wav <<'PY' || { game_runs "the sound reached out.wav"; return 1; }
import array, struct, sys
data = open(sys.argv[1], "rb").read()
fmt, at = data.find(b"fmt "), data.find(b"data")
if fmt < 0 or at < 0:
    sys.exit(1)
tag, channels, rate, byte_rate, align, bits = struct.unpack_from("<HHIIHH", data, fmt + 8)
if tag == 0xFFFE:  # extensible: the sample format is the first field of the sub-format
    tag = struct.unpack_from("<H", data, fmt + 8 + 24)[0]
body = data[at + 8:]
kinds = {(3, 32): ("f", 1.0), (1, 16): ("h", 32768.0), (1, 32): ("i", 2147483648.0)}
if (tag, bits) not in kinds:
    sys.exit("out.wav holds %d-bit samples of format %d" % (bits, tag))
code, scale = kinds[(tag, bits)]
samples = array.array(code, body[:len(body) // (bits // 8) * (bits // 8)])
peak = max(map(abs, samples), default=0) / scale
sys.exit(0 if peak > 0.05 else 1)
PY
}

start_game
wait_for_file out.wav 60
wait_for_line 'Sound "Sounds/MatchComboX3.wav" played' 60
# The device writes what it mixes as it goes: the run waits for the sound to reach the file.
poll 60 heard || fail "the sound never reached out.wav"
kill -TERM "$game_pid"
wait_for_exit "$game_pid" 60
grep -q 'No audio device' syslog.log && fail "the wave device did not open"

peak=$(sox out.wav -n stat 2>&1 | sed -n 's/^Maximum amplitude: *//p')
[[ -n $peak ]] || fail "sox cannot read out.wav"
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.05 else 1)" "$peak" ||
    fail "out.wav is silent (peak $peak)"
iconv -f UTF-16LE -t UTF-8 "$XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml" | grep -q 'Sound="1"' ||
    fail "the effects volume was not stored"
echo "PASS"
