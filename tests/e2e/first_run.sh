#!/usr/bin/env bash
# First start with a fresh HOME: the window appears at 0,0 over the whole screen width
# (height minus 27), the caption strip moves it and the grip resizes it with real pointer
# events, and closing writes every setting of a first run.
#   first_run.sh <glimmerdeck> <xshot> <out-dir>
set -euo pipefail
app=$1 shot=$2 out=$3
mkdir -p "$out"

if [[ -z "${GLIMMER_E2E_INSIDE:-}" ]]; then
    export GLIMMER_E2E_INSIDE=1
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$home
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
cd "$home"
"$app" &
pid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --class glimmerdeck | head -n 1)
sleep 0.5

geometry() { xdotool getwindowgeometry --shell "$win" | tr '\n' ' '; }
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

python3 - "$XDG_CONFIG_HOME/Kestrova/Glimmerdeck.json" "$(cd "$(dirname "$app")" && pwd -P)/" <<'PY'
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
