#!/usr/bin/env bash
# First start with a fresh HOME: the window appears at 0,0 over the whole screen width
# (height minus 27), the caption strip moves it and the grip resizes it with real pointer
# events, and closing writes every setting of a first run.
#   first_run.sh <glimmerdeck> <xshot> <out-dir>
export E2E_SCREEN=1280x800 E2E_NO_SETTINGS=1
source "$(dirname "$0")/common.sh" "$@"
cd "$home"
"$app" &
pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --class glimmerdeck | head -n 1)
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$win")"
echo "window at $X,$Y size ${WIDTH}x$HEIGHT"
[[ $X -eq 0 && $Y -eq 0 && $WIDTH -eq 1280 && $HEIGHT -eq 773 ]] || { echo "unexpected first-run geometry"; exit 1; }
"$shot" "$out/first_run.png"

# Drag the caption strip (side bar on the right, strip at the top): the window moves by the drag.
xdotool mousemove 1200 6 mousedown 1 mousemove 1210 12 mousemove 1170 16 mouseup 1
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$win")"
echo "after move: $X,$Y"
[[ $X -eq -30 && $Y -eq 10 ]] || { echo "caption drag did not move the window by (-30,10)"; exit 1; }

# Drag the resize grip (bottom right corner) inwards: the window shrinks by the drag.
gx=$((X + WIDTH - 8)) gy=$((Y + HEIGHT - 8))
xdotool mousemove $gx $gy mousedown 1 mousemove $((gx - 20)) $((gy - 10)) mousemove $((gx - 200)) $((gy - 100)) mouseup 1
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$win")"
echo "after resize: ${WIDTH}x$HEIGHT"
[[ $WIDTH -eq 1080 && $HEIGHT -eq 673 ]] || { echo "grip drag did not resize the window by (-200,-100)"; exit 1; }

kill -TERM $pid
wait $pid

python3 - "$settings" "$(cd "$(dirname "$app")" && pwd -P)/" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
expected = {"bar side": 1, "toolside": 1, "toolbar": 0, "fontsize": 10, "top": 10, "left": -30 & 0xFFFFFFFF,
            "height": 673, "width": 1080, "fontname": "MS Sans Serif", "fontcolor": 0xFFFFFF,
            "windcolor": 0, "imgcolor": 0, "fontstyle": 1, "uselogo": 0, "path": sys.argv[2]}
assert set(s) == set(expected), sorted(set(s) ^ set(expected))
for k, v in expected.items():
    assert s[k] == v, (k, s[k], v)
print("settings of the first run: ok")
PY
