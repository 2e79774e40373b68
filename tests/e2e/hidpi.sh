#!/usr/bin/env bash
# At a device pixel ratio of 2 (QT_SCALE_FACTOR=2) the window fills the screen, its side bar
# is laid out at twice the size, and the glyphs of a text are drawn at the screen's own
# resolution, not scaled up from half of it.
#   hidpi.sh <glimmerdeck> <xshot> <out-dir>
export E2E_NO_SETTINGS=1
source "$(dirname "$0")/common.sh" "$@"
export QT_SCALE_FACTOR=2
mkdir -p "$(dirname "$settings")"
# 1024 x 700 device pixels are 512 x 350 of the window's own.
echo '{"top": 0, "left": 0, "width": 512, "height": 350, "fontsize": 12}' > "$settings"
printf 'Illumination HHHH lllll\nWWWW mmmm 1111 ||||\n' > "$home/text.txt"
"$app" "$home/text.txt" &
pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --class glimmerdeck | head -n 1)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
[[ $WIDTH -eq 1024 && $HEIGHT -eq 700 ]] || { echo "window ${WIDTH}x$HEIGHT, not 1024x700"; exit 1; }
# Text on black in the display area (the first 356 x 350 of the window, doubled); the side
# bar starts at 712: its file list is black too, its frame is not.
"$shot" "$out/hidpi.png" --sharp-edge=8,8,600,120 500,400=#000000
echo "scale 2: sharp glyphs: ok"
kill -TERM $pid
wait $pid

# A map with an icon zone: the icon is drawn at the screen's resolution, not scaled up.
python3 - "$home" <<'PY'
import sys
from e2e_files import bmp, him, record
d = sys.argv[1]
bmp(d + "/desk.bmp", 200, 150, (0, 0, 0))
open(d + "/notes.txt", "w").write("notes\n")
him(d + "/desk.him", ["1", "10", "10", "200", "150", "0", "", "", ""], [
    record(100, 40, 32, 32, d + "/notes.txt", d, "notes", "b1", d + "/notes.txt", "", "MS Sans Serif", 8, "n",
           0, 255, 0, 0, 0, 0)])
PY
"$app" "$home/desk.bmp" &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --class glimmerdeck >/dev/null
sleep 1.5
# The surface at 10,10 of the display area, the icon at 100,40 of the picture: 220,100 on
# the screen, 64 x 64 device pixels.
"$shot" "$out/hidpi_map.png" --sharp-edge=220,100,64,64
echo "scale 2: sharp icon zone: ok"
kill -TERM $pid
wait $pid
