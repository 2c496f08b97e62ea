#!/usr/bin/env bash
# Two starts released at the same moment: exactly one goes on running, the other ends at once with code 0.
# The barrier is a lock this script holds: both starts wait for it (shared) and run the moment it goes.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen

for attempt in 1 2 3 4 5; do
    exec {barrier}>"$work/barrier"
    flock -x "$barrier"
    # Each start is a shell that waits for the lock, lets go of it and becomes the game (same pid).
    (flock -s 9 && exec 9<&- && exec "$game") 9<"$work/barrier" &
    first=$!
    (flock -s 9 && exec 9<&- && exec "$game") 9<"$work/barrier" &
    second=$!
    pids+=("$first" "$second")
    sleep 0.5 # both wait on the lock
    flock -u "$barrier"
    exec {barrier}>&-

    # The one that gives way ends soon (within about a second on an idle machine, longer on a loaded
    # one); the other is still running some seconds after that.
    for ((i = 0; i < 300; ++i)); do
        running=()
        for pid in "$first" "$second"; do
            kill -0 "$pid" 2>/dev/null && running+=("$pid")
        done
        ((${#running[@]} < 2)) && break
        sleep 0.1
    done
    sleep 3
    running=()
    for pid in "$first" "$second"; do
        kill -0 "$pid" 2>/dev/null && running+=("$pid")
    done
    ((${#running[@]} == 1)) || fail "attempt $attempt: ${#running[@]} instances running"
    for pid in "$first" "$second"; do
        [[ $pid == "${running[0]}" ]] || wait_for_exit "$pid" 1
    done
    # A quit signal is for a running game: on a loaded machine start-up alone can outlast the grace
    # time that the signal gives a frame.
    for ((i = 0; i < 600; ++i)); do
        (($(grep -c 'Module "Modules/LogoModule.xml" running' syslog.log 2>/dev/null) >= attempt)) && break
        sleep 0.1
    done
    kill -TERM "${running[0]}"
    wait_for_exit "${running[0]}" 30
done
echo "PASS"
