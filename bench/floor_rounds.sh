#!/usr/bin/env bash
# The full frame beside the least work a frame needs, in one X server: rounds
# of gl-floor mode f and bench_graphics' FullFrame, alternating, at 1920x1080
# and 1024x768; then the medians over the rounds, their ratio and the median
# of the rounds' own ratios. From the repository root, after a build:
#
#   xvfb-run -a -s "-screen 0 1920x1080x24" bench/floor_rounds.sh [ROUNDS]
#
# Both give the median of their frames (each frame drawn, presented and
# finished); the benchmark also the CPU time of every thread, a mean a frame.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10}
# The shared tools sit beside the main checkout, or beside the worktrees' folder.
floor=../shared/tools/gl-floor/run.sh
[ -x "$floor" ] || floor=../../shared/tools/gl-floor/run.sh
out=$(mktemp)
trap 'rm -f "$out"' EXIT

for _ in $(seq "$rounds"); do
    for size in 1920x1080 1024x768; do
        w=${size%x*} h=${size#*x}
        f=$(FLOOR_W=$w FLOOR_H=$h "$floor" f | sed 's/.* median=\([0-9.]*\).*/\1/')
        # The median frame and the CPU a frame, found by their columns' names.
        b=$(build/bench/bench_graphics --benchmark_filter="FullFrame/$w/$h/" \
            --benchmark_min_time=3 --benchmark_format=csv 2>/dev/null | tr -d '"' |
            awk -F, '/^name,/ { for (i = 1; i <= NF; ++i) col[$i] = i; next }
                     /^FullFrame/ { print $col["frame_ms_median"], $col["cpu_time"] }')
        [ -n "$b" ] || { echo "FullFrame/$w/$h gave no figure" >&2; exit 1; }
        echo "$size $f $b" | tee -a "$out"
    done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for size in 1920x1080 1024x768; do
    f=$(awk -v s="$size" '$1 == s { print $2 }' "$out" | median)
    b=$(awk -v s="$size" '$1 == s { print $3 }' "$out" | median)
    c=$(awk -v s="$size" '$1 == s { print $4 }' "$out" | median)
    r=$(awk -v s="$size" '$1 == s { print $3 / $2 }' "$out" | median)
    awk -v s="$size" -v f="$f" -v b="$b" -v c="$c" -v r="$r" 'BEGIN {
        printf "%s: gl-floor f %.2f ms, FullFrame %.2f ms (CPU %.1f ms), ratio %.2f (median of the rounds\x27 ratios %.2f)\n", s, f, b, c, b / f, r }'
done
