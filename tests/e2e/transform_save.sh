#!/usr/bin/env bash
# Pixel transforms and saving with real clicks: the zoom pop-up's "Flip horiz" and
# "Invert" change the picture on screen; "Save" writes it as JPEG at quality 50
# through the file dialog and the quality dialog, and djpeg decodes the file.
#   transform_save.sh <glimmerdeck> <xshot> <out-dir>
source "$(dirname "$0")/common.sh" "$@"
files=$home/pics
mkdir -p "$files"
# Tool strips on, so the picture strip comes with the picture.
echo '{"top": 0, "left": 0, "width": 1024, "height": 700, "toolbar": 1}' > "$settings"
python3 - "$files" <<'PY'
import sys
from e2e_files import bmp, him, record
folder = sys.argv[1]
# Left half red with a green band at the top, right half blue.
def pixel(x, y):
    if x >= 200:
        return (0, 0, 255)
    return (0, 255, 0) if y < 40 else (255, 0, 0)
bmp(folder + "/halves.bmp", 400, 300, pixel)
# The map only places the picture at 40,30 on a grey area; its one plain zone lies in a corner.
him(folder + "/halves.him", ["1", "40", "30", "400", "300", "8421504", "", "", ""],
    [record(396, 296, 4, 4, "", "", "corner", "b0", "", "", "MS Sans Serif", 8, "n", 0, 255, 0, 0, 0, 0)])
PY

"$app" "$files/halves.bmp" &
pid=$!
wait_window
# Screen = picture + (40, 30).
"$shot" "$out/ts-shown.png" 100,200=#ff0000 350,200=#0000ff 100,50=#00ff00 350,50=#0000ff

# but_zoom on the picture strip (233,2 24x24) shows Panel_zoom at 233,1; its second
# column (36,2 + 24 per row, 54x24) holds the transforms: Invert row 0, Flip horiz row 4.
popup() { xdotool mousemove 245 14; sleep 0.3; xdotool mousemove 246 14; sleep 0.4; }
away() { xdotool mousemove 700 600; sleep 0.5; }
popup
"$shot" "$out/ts-popup.png" 296,111=#000000~255 >/dev/null
click 296 111                        # Flip horiz
away
"$shot" "$out/ts-flipped.png" 100,200=#0000ff 350,200=#ff0000 350,50=#00ff00 100,50=#0000ff
echo "flip: ok"
popup
click 296 15                         # Invert
away
"$shot" "$out/ts-inverted.png" 100,200=#ffff00 350,200=#00ffff 350,50=#ff00ff 100,50=#ffff00
echo "invert: ok"

# Save (b_isave, 48,2 40x24) -> the file dialog: type the name -> the quality dialog.
click 68 14
timeout 10 xdotool search --sync --onlyvisible --name "^Save picture$" >/dev/null
sleep 0.5
xdotool type --delay 20 "$files/saved.jpg"
xdotool key Return
quality=$(timeout 10 xdotool search --sync --onlyvisible --name "^JPEG compression quality$" | head -1)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$quality")"
# TrackBar1 at 8,30 389x33: a click on it gives it the keys; Home is 0 %, ten steps right 50 %.
click $((X + 200)) $((Y + 46))
xdotool key Home
for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool key Right; done
sleep 0.3
"$shot" "$out/ts-quality.png" >/dev/null
click $((X + 126 + 37)) $((Y + 92 + 12)) # Ok
# The click is handled when the program gets to it: on a loaded machine that takes a while.
for _ in $(seq 100); do test -s "$files/saved.jpg" && break; sleep 0.1; done
test -s "$files/saved.jpg" || { echo "no JPEG written"; kill $pid; exit 1; }
djpeg -pnm "$files/saved.jpg" > "$out/ts-saved.ppm"
python3 - "$files/saved.jpg" "$out/ts-saved.ppm" <<'PY'
import sys
jpeg, ppm = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
# The first luminance quantisation step: 16 at quality 50 (the standard table unscaled).
dqt = jpeg.index(b"\xff\xdb")
assert jpeg[dqt + 4] == 0 and jpeg[dqt + 5] == 16, "not quality 50: first step %d" % jpeg[dqt + 5]
parts = ppm.split(maxsplit=4)
assert parts[0] == b"P6" and parts[1:3] == [b"400", b"300"], parts[:4]
pixels = parts[4]
def at(x, y):
    return tuple(pixels[3 * (y * 400 + x):3 * (y * 400 + x) + 3])
# Flipped and inverted: yellow left, cyan right, magenta band at the top right.
for (x, y), want in {(60, 170): (255, 255, 0), (310, 170): (0, 255, 255), (310, 20): (255, 0, 255),
                     (60, 20): (255, 255, 0)}.items():
    got = at(x, y)
    assert all(abs(a - b) <= 24 for a, b in zip(got, want)), ((x, y), got, want)
print("saved JPEG (quality 50): ok")
PY
kill -TERM $pid
wait $pid
