#!/usr/bin/env bash
# The game as a distribution installs it: `cmake --install` of the build into a prefix of this run's own, which is
# then moved elsewhere; the installed game, started from an empty folder in a real X window, finds its data from
# its own place (no -data), reaches the menu, logs to $XDG_STATE_HOME/Sunstones/ and quits when asked; the folder
# it was started from is still empty. The desktop entry and the metainfo pass their validators where installed.
# Usage: installed.sh EXECUTABLE DATA_FOLDER BUILD_FOLDER
source "$(dirname "$0")/common.sh" "$1" "$2"
build=$3

cmake --install "$build" --prefix "$work/installed" >"$work/install.log" 2>&1 || fail "the install failed: $(cat "$work/install.log")"
mv "$work/installed" "$work/moved"
prefix=$work/moved
for file in bin/sunstones share/sunstones/sys/constants.xml share/applications/org.sunstones.sunstones.desktop \
    share/metainfo/org.sunstones.sunstones.metainfo.xml share/icons/hicolor/48x48/apps/org.sunstones.sunstones.png \
    share/icons/hicolor/256x256/apps/org.sunstones.sunstones.png share/man/man6/sunstones.6.gz; do
    [[ -s $prefix/$file ]] || fail "the install has no $file"
done
# Every installed data file stands on its own: none is a link back into the build or the checkout.
links=$(find "$prefix/share/sunstones" -type l | head -3)
[[ -z $links ]] || fail "the installed data holds links: $links"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/org.sunstones.sunstones.desktop" || fail "the desktop entry does not validate"
fi
if command -v appstreamcli >/dev/null; then
    report=$(appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.sunstones.sunstones.metainfo.xml" 2>&1) ||
        fail "the metainfo does not validate: $report"
    grep -qE '^[EWIP]:' <<<"$report" && fail "the metainfo validator reports: $report"
fi

# A name of this run's own for the single instance, beside the installed one, so it finds the same data.
cp "$prefix/bin/sunstones" "$prefix/bin/sunstones-test-$$"
game=$prefix/bin/sunstones-test-$$
empty=$work/empty
mkdir "$empty"

(cd "$empty" && exec "$game") &
game_pid=$!
pids+=("$game_pid")
# The logs are in the state folder, which is this run's working folder (common.sh).
wait_for_line 'Module "Modules/MenuModule.xml" running' 120
[[ -s $XDG_STATE_HOME/Sunstones/syslog.log ]] || fail "no syslog.log in \$XDG_STATE_HOME/Sunstones"
find_game_window
close_window "$window" confirm
wait_for_exit "$game_pid" 60
leftover=$(ls -A "$empty")
[[ -z $leftover ]] || fail "the game wrote into the folder it was started from: $leftover"
echo "PASS"
