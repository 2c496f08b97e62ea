#!/usr/bin/env bash
# Two starts released at the same moment: exactly one goes on running, the other ends at once with code 0.
# The barrier is a lock this script holds: both starts wait for it (shared) and run the moment it goes.
source "$(dirname "$0")/common.sh" "$@"
export SDL_VIDEODRIVER=offscreen

# waiting_on_barrier: how many processes wait for the barrier's lock.
waiting_on_barrier() { grep -c -- "-> FLOCK .*:$(stat -c %i "$work/barrier") " /proc/locks || true; }
both_wait() { (($(waiting_on_barrier) == 2)); }
# running_starts: the pids of the two starts still running.
running_starts() {
    local pid
    for pid in "$first" "$second"; do
        kill -0 "$pid" 2>/dev/null && echo "$pid"
    done
    return 0
}
one_gave_way() { (($(running_starts | wc -l) < 2)); }
# logo_runs N: the logo module has started N times in all: the one that went on is past its start-up, its
# claim of the single-instance name among it.
logo_runs() {
    local count
    count=$(grep -c 'Module "Modules/LogoModule.xml" running' syslog.log 2>/dev/null) || true
    ((${count:-0} >= $1))
}

for attempt in 1 2 3 4 5; do
    exec {barrier}>"$work/barrier"
    flock -x "$barrier"
    # Each start is a shell that waits for the lock, lets go of it and becomes the game (same pid).
    (flock -s 9 && exec 9<&- && exec "$game") 9<"$work/barrier" &
    first=$!
    (flock -s 9 && exec 9<&- && exec "$game") 9<"$work/barrier" &
    second=$!
    pids+=("$first" "$second")
    poll 60 both_wait || fail "attempt $attempt: the two starts did not both come to wait on the lock"
    flock -u "$barrier"
    exec {barrier}>&-

    # The one that gives way ends at once; the other goes on to its first module and is still running then.
    poll 120 one_gave_way || fail "attempt $attempt: both starts still run"
    poll 120 logo_runs "$attempt" || fail "attempt $attempt: no start went on to its first module"
    running=($(running_starts))
    ((${#running[@]} == 1)) || fail "attempt $attempt: ${#running[@]} instances running"
    for pid in "$first" "$second"; do
        [[ $pid == "${running[0]}" ]] || wait_for_exit "$pid" 1
    done
    kill -TERM "${running[0]}"
    wait_for_exit "${running[0]}" 60
done
echo "PASS"
