#!/usr/bin/env bash
# A chain of picture maps driven with real pointer events: picture A's zone opens picture B,
# whose zones open a text file and quit. The back and forward hot spots walk the chain, and
# "quit" closes the window the normal way, which saves the settings.
#   map_chain.sh <glimmerdeck> <xshot> <out-dir>
source "$(dirname "$0")/common.sh" "$@"
files=$home/chain
mkdir -p "$files"
python3 - "$files" <<'PY'
import sys
from e2e_files import bmp, him, hot_zone as zone
folder = sys.argv[1]
header = ["1", "0", "0", "400", "300", "0", "", "", ""]
bmp(folder + "/A.bmp", 400, 300, (200, 40, 40))
bmp(folder + "/B.bmp", 400, 300, (40, 160, 60))
open(folder + "/note.txt", "w").write("the end of the chain\n")
him(folder + "/A.him", header, [zone(50, 50, 100, 100, folder + "/B.bmp", "to B")])
him(folder + "/B.him", header, [zone(50, 50, 100, 100, folder + "/note.txt", "to the note"),
                                zone(250, 50, 100, 100, "quit", "Quit")])
PY

"$app" "$files/A.bmp" &
pid=$!
wait_window
red=#c82828 green=#28a03c
"$shot" "$out/chain-A.png" 300,250=$red
click 100 100                       # A's zone: picture B with its own map
"$shot" "$out/chain-B.png" 300,250=$green
click 100 100                       # B's first zone: the note as text
"$shot" "$out/chain-note.png" 300,250=#000000
# The back hot spot of the side bar (tool strip at 869+1, 15; Labelback at 86,58 25x15).
back_x=$((1024 - 156 + 1 + 98)) back_y=$((15 + 65))
fwd_x=$((1024 - 156 + 1 + 122))
# The command-line picture A is not recorded, so the history is B, note.
click $back_x $back_y
"$shot" "$out/chain-back1.png" 300,250=$green
click $back_x $back_y               # nothing before B
"$shot" "$out/chain-back2.png" 300,250=$green
click $fwd_x $back_y
"$shot" "$out/chain-forward.png" 300,250=#000000
click $back_x $back_y
"$shot" "$out/chain-back3.png" 300,250=$green
click 300 100                       # B's "quit" zone: the window closes and saves the settings
wait_exit $pid "quit did not close the window"
python3 - "$settings" "$files/" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
assert s.get("path") == sys.argv[2], s.get("path")
assert "fontname" in s and "uselogo" in s, sorted(s)
print("chain walked, quit saved the settings: ok")
PY
