#!/usr/bin/env bash
# A start that fails (here: a data folder without the required SocialNetwork.xml) reports the call
# stack in error.log and on stderr, innermost first and the main body's "Kestrune" once last, and
# still ends with code 0.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen

mkdir -p broken
cp -r "$data/sys" broken/
# The data folder is named relative to the executable's folder.
folder=$(python3 -c 'import os, sys; print(os.path.relpath(sys.argv[1], os.path.dirname(os.path.realpath(sys.argv[2]))))' \
    "$work/broken" "$game")
start_game -data "$folder" 2>stderr.txt
wait_for_exit "$game_pid" 60
[[ -f error.log ]] || fail "no error.log"
grep -q 'socialnetwork.xml' error.log || fail "error.log does not name the missing file"
last=$(tail -1 stderr.txt | tr -d '\r')
before=$(tail -2 stderr.txt | head -1 | tr -d '\r')
[[ $last == Kestrune && $before != Kestrune ]] ||
    fail "the report does not end with the main body's label, once: $(tail -3 stderr.txt)"
echo "PASS"
