#!/usr/bin/env bash
# The --stats figures of the menu, two rides and the park in a 1280x720 window under a private X server
# (Mesa's software renderer when there is no GPU), with the renderer's savings on and then off
# (--plain-render), back to back. The game steps 1/60 s a frame whatever the wall clock says, so a slow or
# busy machine still sees each frame's motion as a 60 fps run would (the frame times are wall time).
# Prints per scene the mean of the per-second lines after the first SKIP seconds (loading).
# Usage: bench/frame_stats.sh [path/to/coaster]   (FRAMES=900 SKIP=3 QUALITY=medium; theme 1 level 2 also at low)
set -euo pipefail
bin=${1:-build/coaster}
frames=${FRAMES:-900}
skip=${SKIP:-3}
quality=${QUALITY:-medium}
command -v xvfb-run >/dev/null || { echo "needs xvfb-run (apt-get install xvfb)" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

summarise() {  # label < log
    awk -v label="$1" -v skip="$skip" '
        function num(s) { return s ~ /k$/ ? s * 1000 : s ~ /M$/ ? s * 1000000 : s + 0 }
        /Frame stats:/ {
            if (++n <= skip) next
            line = $0; sub(/.*Frame stats: /, "", line)
            split(line, parts, "; ")
            split(parts[1], h, " "); fps += h[1]; mean += h[4]; p95 += h[7]
            for (i = 2; i <= 4; ++i) { split(parts[i], p, " "); d[i] += num(p[2]); t[i] += num(p[4]); c[i] += num(p[6]); name[i] = p[1] }
            m++
        }
        END {
            if (!m) { printf "%-26s no figures\n", label; exit }
            printf "%-26s %5.1f fps  frame %5.1f ms mean %5.1f ms p95", label, fps / m, mean / m, p95 / m
            for (i = 2; i <= 4; ++i) printf "  | %s %4.0f draws %6.1fk tris %4.0f changes", name[i], d[i] / m, t[i] / m / 1000, c[i] / m
            printf "\n"
        }'
}

run() {  # label, modes, then flags
    local label=$1 modes=$2; shift 2
    for mode in $modes; do
        local extra=()
        [ "$mode" = off ] && extra=(--plain-render)
        local dir="$data/$label-$mode"
        # An autoplay run cut short by --frames exits non-zero (level not finished): the figures still count.
        { xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --quality "$quality" --stats --frame-time 0.0166667 --frames "$frames" --data-dir "$dir" "${extra[@]}" "$@" || true; } \
            2>&1 | summarise "$label ($mode)"
    done
}

run menu "on off" --scene Menu --skip-splash
run "theme 1 level 2" "on off" --autoplay --theme 1 --level 2
run "theme 2 level 6" "on off" --autoplay --theme 2 --level 6
run park "on off" --scene Build
quality=low run "theme 1 level 2, low" on --autoplay --theme 1 --level 2
