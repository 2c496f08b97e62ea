#!/usr/bin/env bash
# The real game on data folders that each hold one kind of hostile file (an image that declares more than its
# data can fill, layers nested past the bound, 50,000 logos, attribute defaults that would grow without bound,
# particles at the format's maxima, particle bitmaps that declare too much, documents of hundreds of megabytes;
# profile lists with shared IDs, the largest ID or damage), loose or inside a pack: each start ends with an error
# naming the file, or runs on with a log line naming it, never by a signal and never above 512 MiB, the outsized
# documents not above the idle game's peak + 64 MiB (hostile_data.py).
# Usage: hostile_data.sh EXECUTABLE DATA_FOLDER loose|pack [GROUP|KIND...] (hostile_data.py; all kinds by default)
source "$(dirname "$0")/common.sh" "$1" "$2"
export SDL_VIDEODRIVER=offscreen
mkdir "$work/runs"
python3 "$integration/hostile_data.py" "$game" "$data" "$work/runs" "${@:3}" || fail "a hostile file was not refused as it should be"
