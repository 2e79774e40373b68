#!/usr/bin/env bash
# The real binary shows files given on its command line: a picture with a map of text,
# picture, icon and plain zones; a CP1251 text; a word-processor RTF; a web page whose
# link is then followed with a real click. Each is checked by pixels of a screenshot,
# and the screenshots are kept in <out-dir> to be looked at.
#   show_files.sh <glimmerdeck> <xshot> <out-dir>
source "$(dirname "$0")/common.sh" "$@"
files=$home/files
mkdir -p "$files"
echo '{"top": 0, "left": 0, "width": 1024, "height": 700, "codepages": "866/1251"}' > "$settings"

python3 - "$files" <<'PY'
import sys
from e2e_files import bmp, him, record
folder = sys.argv[1]
bmp(folder + "/desk.bmp", 400, 300, lambda x, y: (30 + x // 4, 60, 90 + y // 4))
# A red square whose corners are white: the zone's transparent colour (white) leaves them out.
bmp(folder + "/stamp.bmp", 40, 40, lambda x, y: (255, 255, 255) if (x < 6 and y < 6) else (255, 0, 0))
open(folder + "/notes.txt", "w").write("an icon zone shows this file's icon\n")
him(folder + "/desk.him", ["1", "40", "30", "400", "300", "8421504", "", "", ""], [
    record(20, 20, 120, 20, "", "", "Hello map", "t1", "", "", "DejaVu Sans", 18, "b", 65535, 0, 0, 0, 0, 0),
    record(200, 150, 40, 40, folder + "/stamp.bmp", folder, "stamp", "b1", folder + "/stamp.bmp", "",
           "MS Sans Serif", 8, "n", 0, 16777215, 0, 0, 0, 0),
    record(300, 40, 32, 32, folder + "/notes.txt", folder, "notes", "b1", folder + "/notes.txt", "",
           "MS Sans Serif", 8, "n", 0, 255, 0, 0, 0, 0),
    record(20, 200, 80, 60, "quit", "", "Quit", "b0", "", "", "MS Sans Serif", 8, "n", 0, 255, 0, 0, 0, 0)])
open(folder + "/ru.txt", "wb").write("Привет, мир!\r\nВторая строка.\r\n".encode("cp1251"))
open(folder + "/letter.rtf", "wb").write(
    rb"{\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red200\green0\blue0;}"
    rb"\pard\qc\f0\fs48{\b Dear reader}\par\pard\fs28 Plain, {\i italic} and {\cf1 red} words.\par}")
open(folder + "/page.html", "w").write(
    '<html><body style="margin:0;background:#3366cc">'
    '<a href="next.html" style="display:block;width:400px;height:200px;background:#ffcc00">next</a>'
    '</body></html>')
open(folder + "/next.html", "w").write('<html><body style="background:#cc6633"><p>second page</p></body></html>')
PY

run() { # run <file> <seconds> -- probes...
    local file=$1 wait=$2; shift 3
    "$app" "$files/$file" &
    pid=$!
    wait_window
    sleep "$wait"
    "$shot" "$out/${file%.*}.png" "$@"
}
stop() { kill -TERM $pid; wait $pid; }

# The map: grey background around the picture at 40,30; the stamp zone at picture 200,150
# is red except its transparent corner; the picture itself elsewhere.
run desk.bmp 0.7 -- 10,10=#808080 250,190=#ff0000 242,182=#503c80~6 100,250=#2d3c91~6
echo "map: ok"; stop
run ru.txt 0.7 -- 900,400=#000000
echo "cp1251 text: ok"; stop
run letter.rtf 0.7 -- 600,500=#ffffff
echo "rtf: ok"; stop
run page.html 3 -- 600,500=#3366cc 100,100=#ffcc00
xdotool mousemove 100 100 click 1
sleep 2
"$shot" "$out/next.png" 600,500=#cc6633
echo "web page and link: ok"; stop
