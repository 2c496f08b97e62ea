#!/usr/bin/env bash
# A start that fails (here: a data folder without the required SocialNetwork.xml) reports the call
# stack in error.log and on stderr, innermost first and the main body's "Kestrune" once last, and
# ends with code 1. The data folder is named both ways: relative to the executable's folder, and
# by its absolute path. A start-up callback that fails (no Application.xml) passes through the
# engine's run as well, and nothing is saved; so does a broken file of a manager, read a few frames later (which
# keeps only what those frames wrote).
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen

# The report on stderr ends with the main body's label, once.
ends_with_label() {
    local last before
    last=$(tail -1 stderr.txt | tr -d '\r')
    before=$(tail -2 stderr.txt | head -1 | tr -d '\r')
    [[ $last == Kestrune && $before != Kestrune ]] ||
        fail "the report does not end with the main body's label, once: $(tail -3 stderr.txt)"
}

mkdir -p broken
cp -r "$data/sys" broken/
relative=$(python3 -c 'import os, sys; print(os.path.relpath(sys.argv[1], os.path.dirname(os.path.realpath(sys.argv[2]))))' \
    "$work/broken" "$game")
for folder in "$relative" "$work/broken"; do
    rm -f error.log
    start_game -data "$folder" 2>stderr.txt
    wait_for_exit "$game_pid" 120 1
    [[ -f error.log ]] || fail "no error.log for -data $folder"
    grep -q 'socialnetwork.xml' error.log || fail "error.log does not name the missing file (-data $folder)"
    ends_with_label
done

# failed_start NAME TEXT...: the copy of the data in NAME ends its start with code 1, an error.log naming each
# TEXT, the report ending with the label, and no settings saved.
failed_start() {
    local name=$1 text
    shift
    rm -f error.log
    export XDG_DATA_HOME=$work/xdg-$name # the failed starts before saved their settings on the way out
    start_game -data "$work/$name" 2>stderr.txt
    wait_for_exit "$game_pid" 120 1
    for text in "$@"; do
        grep -qiF "$text" error.log || fail "error.log does not name $text"
    done
    ends_with_label
    # A start that fails before its first frame has written nothing; one that fails a few frames in keeps what those
    # frames changed, as any frame does.
    if [[ -z ${frames_ran:-} ]]; then
        [[ ! -f $XDG_DATA_HOME/$(constant app_directory)/sys/settings.xml ]] || fail "a failed run saved the settings"
    fi
}

cp -r "$data" nostart
rm -f nostart/Application.xml
failed_start nostart 'application.xml' 'initializeAll' 'engine->process()'

# A broken file of a manager, read once the logo sequence is under way, ends the run the same way.
cp -r "$data" brokenmanager
rm -f brokenmanager/Balance.xml # a link to the source file, maybe: never written through
echo '<Broken' >brokenmanager/Balance.xml
frames_ran=1 failed_start brokenmanager 'balance.xml' 'startManagers' 'engine->process()'
echo "PASS"
