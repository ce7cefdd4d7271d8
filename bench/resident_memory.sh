#!/usr/bin/env bash
# The real game's resident memory in the main menu and in play at 1920x1080,
# beside the least a game with these pictures can hold: gl-floor's own
# resident size (mode f: a 1920x1080 context, a scene target, the lighting
# pass) plus the decoded size of every image in Assets/Art at 4 bytes a
# pixel. Rounds alternate gl-floor and the game in one X server; then the
# medians and the game's figures over that floor. From the repository root,
# after a build:
#
#   xvfb-run -a -s "-screen 0 1920x1080x24" bench/resident_memory.sh [ROUNDS]
#
# The game is read by bench/resident_memory.py (8 s into the main menu, then
# 10 s after "Play"). MiB throughout (KiB / 1024).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
floor=../shared/tools/gl-floor/run.sh
[ -x "$floor" ] || floor=../../shared/tools/gl-floor/run.sh
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# The largest resident size a process reached, in KiB (its own, from wait4).
peak_kib() {
    python3 -c 'import os, subprocess, sys
p = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
print(os.wait4(p.pid, 0)[2].ru_maxrss)' "$@"
}

"$floor" a 1 >/dev/null  # builds gl-floor once, outside the rounds
images=$(python3 - <<'EOF'
import os, struct
total = 0
for name in sorted(os.listdir("Assets/Art")):
    data = open(os.path.join("Assets/Art", name), "rb").read()
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        w, h = struct.unpack(">II", data[16:24])
    elif data[:2] == b"\xff\xd8":  # JPEG: the size is in the frame header
        i = 2
        while data[i + 1] not in (0xC0, 0xC1, 0xC2):
            i += 2 + struct.unpack(">H", data[i + 2:i + 4])[0]
        h, w = struct.unpack(">HH", data[i + 5:i + 9])
    else:
        continue
    total += w * h * 4
print(total // 1024)
EOF
)

for round in $(seq "$rounds"); do
    f=$(peak_kib env FLOOR_W=1920 FLOOR_H=1080 "$floor" f 300)
    g=$(SDL_AUDIODRIVER=dummy gdb -q -batch -x bench/resident_memory.py --args build/quillfen \
        2>/dev/null | tail -1)
    case $g in
        menu_rss=*) ;;
        *) echo "round $round: the game: $g" >&2; exit 1 ;;
    esac
    echo "round $round: floor_hwm=$f $g load=$(cut -d' ' -f1 /proc/loadavg)" | tee -a "$out"
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed "s/.* $1=\([0-9]*\).*/\1/" "$out" | median; }
floor_kib=$(field floor_hwm)
menu=$(field menu_rss)
menu_hwm=$(field menu_hwm)
play=$(field play_rss)
play_hwm=$(field play_hwm)
awk -v f="$floor_kib" -v i="$images" -v m="$menu" -v mh="$menu_hwm" -v p="$play" -v ph="$play_hwm" 'BEGIN {
    least = f + i
    printf "gl-floor f %.1f MiB + images %.1f MiB = %.1f MiB\n", f / 1024, i / 1024, least / 1024
    printf "menu: %.1f MiB (ratio %.2f), peak so far %.1f MiB\n", m / 1024, m / least, mh / 1024
    printf "play: %.1f MiB (ratio %.2f), peak so far %.1f MiB\n", p / 1024, p / least, ph / 1024
}'
