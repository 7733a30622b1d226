#!/usr/bin/env bash
# Peak resident memory of the game in the menu, a ride and the park (windowed, under a private X
# server) and of a headless autoplay level, as /usr/bin/time -v reports it.
# Usage: bench/peak_memory.sh [path/to/coaster]   (default build/coaster)
set -euo pipefail
bin=${1:-build/coaster}
frames=${FRAMES:-600}
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "needs xvfb-run (apt-get install xvfb)" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

peak() {  # label, then the command
    local label=$1; shift
    local out="$data/time.txt"
    /usr/bin/time -v -o "$out" "$@" >/dev/null 2>&1 || true
    local kb
    kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$out")
    awk -v l="$label" -v kb="$kb" 'BEGIN { printf "%-22s %6.1f MB\n", l, kb / 1024 }'
}

win=(xvfb-run -a -s "-screen 0 1280x720x24")
peak "windowed menu" "${win[@]}" "$bin" --scene Menu --skip-splash --frames "$frames" --data-dir "$data/m"
peak "windowed ride t1 l2" "${win[@]}" "$bin" --autoplay --theme 1 --level 2 --data-dir "$data/r1"
peak "windowed ride t2 l6" "${win[@]}" "$bin" --autoplay --theme 2 --level 6 --data-dir "$data/r2"
peak "windowed park" "${win[@]}" "$bin" --scene Build --frames "$frames" --data-dir "$data/p"
peak "headless ride t1 l2" "$bin" --headless --autoplay --theme 1 --level 2 --data-dir "$data/h"
