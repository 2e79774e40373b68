#!/usr/bin/env bash
# The window's own chrome with real pointer events: the side bar moves to the left, the tool
# strips to the bottom (from their context menu), a zoomed picture becomes the logo, the exit
# hot spot closes the window; the next start comes back with both placements, the logo at its
# zoomed size and place, "Use logo" ticked, and the clock running.
#   chrome_logo.sh <glimmerdeck> <xshot> <out-dir>
source "$(dirname "$0")/common.sh" "$@"
files=$home/pics
mkdir -p "$files"
python3 -c 'import sys; from e2e_files import bmp; bmp(sys.argv[1] + "/logo.bmp", 400, 300, (200, 40, 40))' "$files"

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
wait_exit $pid "exit did not close the window"

"$app" &
pid=$!
wait_window
# Left side bar, strips at the bottom, the logo at its zoomed place, the clock showing the time.
"$shot" "$out/chrome-restart.png" $((156 + 216)),187=$red $((156 + 234 + 10)),193=$red
kill -TERM $pid; wait $pid
python3 - "$settings" "$files/logo.bmp" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
expect = {"bar side": 0, "toolside": 0, "toolbar": 1, "uselogo": 1, "logo": sys.argv[2],
          "logoleft": 214, "logotop": 185, "logowidth": 440, "logoheight": 330}
for k, v in expect.items():
    assert s.get(k) == v, (k, s.get(k), v)
print("placements, logo and its geometry restored: ok")
PY
