#!/usr/bin/env bash
# A chain of three picture maps driven with the keyboard only: Tab to a zone shows the
# focus frame, Enter follows it (A to B to C), Alt+Left and Alt+Right walk back and forward,
# and Enter on C's "quit" zone closes the window the normal way.
#   map_keys.sh <glimmerdeck> <xshot> <out-dir>
source "$(dirname "$0")/common.sh" "$@"
files=$home/keys
mkdir -p "$files"
python3 - "$files" <<'PY'
import sys
from e2e_files import bmp, him, hot_zone as zone
folder = sys.argv[1]
header = ["1", "0", "0", "400", "300", "0", "", "", ""]
bmp(folder + "/A.bmp", 400, 300, (200, 40, 40))
bmp(folder + "/B.bmp", 400, 300, (40, 160, 60))
bmp(folder + "/C.bmp", 400, 300, (40, 60, 200))
him(folder + "/A.him", header, [zone(50, 50, 100, 100, folder + "/B.bmp", "to B")])
# B's zone to C comes second in the file but first in reading order.
him(folder + "/B.him", header, [zone(250, 150, 100, 100, "quit", "Quit"),
                                zone(50, 50, 100, 100, folder + "/C.bmp", "to C")])
him(folder + "/C.him", header, [zone(250, 50, 100, 100, "quit", "Quit")])
PY

"$app" "$files/A.bmp" &
pid=$!
wait_window
# The pointer rests over the file list, away from every zone. Without a window manager
# the window is given the input focus by hand, as a desktop gives it to a new window.
xdotool mousemove 950 500
wid=$(xdotool search --onlyvisible --class glimmerdeck | head -1)
xdotool windowfocus --sync "$wid"
sleep 0.3
press() { xdotool key "$@"; sleep 0.6; }
red=#c82828 green=#28a03c blue=#283cc8 ring=#ffff80
"$shot" "$out/keys-A.png" 300,250=$red
press Tab                          # the picture has the focus from the command line: A's zone
# The focus frame lies 3 pixels outside the zone (50,50 100x100), its dashes start at the corner.
"$shot" "$out/keys-A-zone.png" 49,49=$ring~60 53,49=$ring~60 49,53=$ring~60 100,100=$red 300,250=$red
press Return                       # as a click: picture B with its own map
"$shot" "$out/keys-B.png" 300,250=$green 10,10=$green
press Tab                          # reading order: "to C" at the top left first
"$shot" "$out/keys-B-zone.png" 49,49=$ring~60 249,149=$green
press Return
"$shot" "$out/keys-C.png" 300,250=$blue
press alt+Left                     # back to B
"$shot" "$out/keys-back.png" 300,250=$green
press alt+Right                    # forward to C
"$shot" "$out/keys-forward.png" 300,250=$blue
press Tab
"$shot" "$out/keys-C-zone.png" 249,49=$ring~60
press Return                       # C's "quit": the window closes and saves the settings
wait_exit $pid "Enter on the quit zone did not close the window"
python3 - "$settings" "$files/" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
assert s.get("path") == sys.argv[2], s.get("path")
print("chain walked with the keyboard, quit saved the settings: ok")
PY
