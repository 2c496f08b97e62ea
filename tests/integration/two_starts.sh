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

    # The one that gives way ends within about a second; the other is still running some seconds later.
    sleep 4
    running=()
    for pid in "$first" "$second"; do
        kill -0 "$pid" 2>/dev/null && running+=("$pid")
    done
    ((${#running[@]} == 1)) || fail "attempt $attempt: ${#running[@]} instances running"
    for pid in "$first" "$second"; do
        [[ $pid == "${running[0]}" ]] || wait_for_exit "$pid" 1
    done
    kill -TERM "${running[0]}"
    wait_for_exit "${running[0]}" 30
done
echo "PASS"
