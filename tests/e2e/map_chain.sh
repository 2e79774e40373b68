#!/usr/bin/env bash
# A chain of picture maps driven with real pointer events: picture A's zone opens picture B,
# whose zones open a text file and quit. The back and forward hot spots walk the chain, and
# "quit" closes the window the normal way, which saves the settings.
#   map_chain.sh <glimmerdeck> <xshot> <out-dir>
set -euo pipefail
app=$1 shot=$2 out=$3
mkdir -p "$out"

if [[ -z "${GLIMMER_E2E_INSIDE:-}" ]]; then
    export GLIMMER_E2E_INSIDE=1
    exec xvfb-run -a -s "-screen 0 1024x700x24" bash "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
files=$home/chain
mkdir -p "$files" "$XDG_CONFIG_HOME/Kestrova"
echo '{"top": 0, "left": 0, "width": 1024, "height": 700}' > "$XDG_CONFIG_HOME/Kestrova/Glimmerdeck.json"

python3 - "$files" <<'PY'
import struct, sys
folder = sys.argv[1]
def bmp(path, w, h, rgb):
    row = (w * 3 + 3) & ~3
    line = bytes((rgb[2], rgb[1], rgb[0])) * w
    data = (line + b"\0" * (row - len(line))) * h
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    open(path, "wb").write(head + info + data)
def zone(x, y, w, h, cmd, hint):
    return [str(v) for v in (x, y, w, h, cmd, "", hint, "b0", "", "", "MS Sans Serif", 8, "n", 0, 255, 0, 0, 0, 0)]
def him(path, zones):
    lines = ["1", "0", "0", "400", "300", "0", "", "", ""]
    for z in zones:
        lines += z
    open(path, "wb").write(("\r\n".join(lines) + "\r\n").encode())
bmp(folder + "/A.bmp", 400, 300, (200, 40, 40))
bmp(folder + "/B.bmp", 400, 300, (40, 160, 60))
open(folder + "/note.txt", "w").write("the end of the chain\n")
him(folder + "/A.him", [zone(50, 50, 100, 100, folder + "/B.bmp", "to B")])
him(folder + "/B.him", [zone(50, 50, 100, 100, folder + "/note.txt", "to the note"),
                        zone(250, 50, 100, 100, "quit", "Quit")])
PY

"$app" "$files/A.bmp" &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --class glimmerdeck >/dev/null
sleep 0.7
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool mousemove "$(( $1 + 1 ))" "$2" click 1; sleep 0.6; }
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
timeout 10 tail --pid=$pid -f /dev/null || { echo "quit did not close the window"; kill $pid; exit 1; }
wait $pid
python3 - "$XDG_CONFIG_HOME/Kestrova/Glimmerdeck.json" "$files/" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
assert s.get("path") == sys.argv[2], s.get("path")
assert "fontname" in s and "uselogo" in s, sorted(s)
print("chain walked, quit saved the settings: ok")
PY
