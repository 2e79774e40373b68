#!/usr/bin/env bash
# The window's own chrome with real pointer events: the side bar moves to the left, the tool
# strips to the bottom (from their context menu), a zoomed picture becomes the logo, the exit
# hot spot closes the window; the next start comes back with both placements, the logo at its
# zoomed size and place, "Use logo" ticked, and the clock running.
#   chrome_logo.sh <glimmerdeck> <xshot> <out-dir>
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
files=$home/pics
mkdir -p "$files" "$XDG_CONFIG_HOME/Kestrova"
echo '{"top": 0, "left": 0, "width": 1024, "height": 700}' > "$XDG_CONFIG_HOME/Kestrova/Glimmerdeck.json"
python3 - "$files" <<'PY'
import struct, sys
w, h = 400, 300
row = (w * 3 + 3) & ~3
data = ((bytes((40, 40, 200)) * w) + b"\0" * (row - w * 3)) * h
head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
open(sys.argv[1] + "/logo.bmp", "wb").write(head + info + data)
PY

wait_window() { timeout 30 xdotool search --sync --onlyvisible --class glimmerdeck >/dev/null; sleep 0.7; }
click() { xdotool mousemove "$1" "$2"; sleep 0.15; xdotool mousemove "$(( $1 + 1 ))" "$2" click "${3:-1}"; sleep 0.5; }
red=#c82828

"$app" "$files/logo.bmp" &
pid=$!
wait_window
# Side bar on the right: its inner area starts at x 869; the tool strip at y 15.
click $((869 + 142)) $((15 + 26))            # Label_side: the side bar goes to the left
click $((1 + 9)) $((15 + 31))                 # Labeltool: the picture strip appears at the top
click $((156 + 400)) 14 3                     # its context menu ...
xdotool key Down Down Return; sleep 0.5       # ... "Bottom"
"$shot" "$out/chrome-left-bottom.png"
# The picture (400x300, natural size, centred in 868x700 at x 156): zoom in once from the pop-up.
xdotool mousemove $((156 + 233 + 12)) $((700 - 28 + 14)); sleep 0.4   # over but_zoom: Panel_zoom opens above the strip
click $((156 + 233 + 2 + 16)) $((700 - 28 - 120 + 2 + 5 * 24 + 12))  # its "Zoom In" button
click $((156 + 136 + 12)) $((700 - 28 + 14))  # but_logo: the zoomed picture becomes the logo
"$shot" "$out/chrome-zoomed.png" $((156 + 216)),187=$red
click $((1 + 144)) 8                          # the exit hot spot (side bar now on the left)
timeout 10 tail --pid=$pid -f /dev/null || { echo "exit did not close the window"; kill $pid; exit 1; }
wait $pid

"$app" &
pid=$!
wait_window
# Left side bar, strips at the bottom, the logo at its zoomed place, the clock showing the time.
"$shot" "$out/chrome-restart.png" $((156 + 216)),187=$red $((156 + 234 + 10)),193=$red
kill -TERM $pid; wait $pid
python3 - "$XDG_CONFIG_HOME/Kestrova/Glimmerdeck.json" "$files/logo.bmp" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
expect = {"bar side": 0, "toolside": 0, "toolbar": 1, "uselogo": 1, "logo": sys.argv[2],
          "logoleft": 214, "logotop": 185, "logowidth": 440, "logoheight": 330}
for k, v in expect.items():
    assert s.get(k) == v, (k, s.get(k), v)
print("placements, logo and its geometry restored: ok")
PY
