#!/usr/bin/env bash
# The real program under a Wayland compositor, with no X server in reach:
#  1. weston's headless back end (desktop shell): a picture, a picture with a map and a text
#     are shown, checked by pixels of weston's own screenshot, and the X11 platform plug-in is
#     never loaded;
#  2. weston nested in a virtual X server (its X11 back end, the desktop shell, which places
#     windows itself): real pointer drags on the caption strip and on the grip move and resize
#     the borderless window through the compositor.
#   wayland.sh <glimmerdeck> <xshot> <out-dir>
# Exits 77 (skipped) when weston is not installed: scripts/deps.sh --test installs it.
set -euo pipefail
app=$(realpath "$1") shot=$(realpath "$2") out=$3
command -v weston >/dev/null && command -v weston-screenshooter >/dev/null || {
    echo "weston is not installed (Debian package weston)"; exit 77; }
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
chmod 700 "$work"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=glimmer-test
unset DISPLAY
settings=$XDG_CONFIG_HOME/Kestrova/Glimmerdeck.json
mkdir -p "$(dirname "$settings")" "$work/files"
export PYTHONPATH="$(cd "$(dirname "$0")" && pwd)"
python3 - "$work/files" <<'PY'
import sys
from e2e_files import bmp, him, record
d = sys.argv[1]
bmp(d + "/red.bmp", 200, 150, (220, 20, 20))
bmp(d + "/desk.bmp", 300, 200, (40, 60, 200))
him(d + "/desk.him", ["1", "20", "30", "300", "200", "8421504", "", "", ""], [
    record(10, 10, 120, 24, "", "", "Hello map", "t1", "", "", "DejaVu Sans", 18, "b", 65535, 0, 0, 0, 0, 0)])
open(d + "/notes.txt", "w").write("text on Wayland\n")
PY
cat > "$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff00ff00
panel-position=none
locking=false
animation=none
startup-animation=none
INI

# start_weston <args...>: a compositor on $WAYLAND_DISPLAY, ready for clients.
start_weston() {
    weston --config="$work/weston.ini" --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug "$@" \
        >"$work/weston.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && return; sleep 0.1; done
    cat "$work/weston.log"; echo "weston did not start"; exit 1
}
# screenshot <name>: weston's own picture of its output.
screenshot() {
    rm -f "$work"/wayland-screenshot-*.png
    (cd "$work" && weston-screenshooter)
    mv "$work"/wayland-screenshot-*.png "$out/$1.png"
}
# run <file>: the program shows it; its pid in $pid.
run() {
    (cd "$work/files" && exec "$app" "$@" >"$work/app.log" 2>&1) &
    pid=$!
    sleep 2.5
    kill -0 $pid 2>/dev/null || { cat "$work/app.log"; echo "the program ended on Wayland"; exit 1; }
    grep -q libQt6XcbQpa "/proc/$pid/maps" && { echo "the X11 plug-in was loaded on Wayland"; exit 1; }
    grep -q "wayland" "/proc/$pid/maps" || { echo "the Wayland plug-in was not loaded"; exit 1; }
}
stop() { kill -TERM $pid; wait $pid || true; }
# probe <name> <x,y=#colour>...: weston's screenshot, pixels taken from the window's top left
# (the shell places the window itself; the background around it is green).
probe() {
    local name=$1; shift
    screenshot "$name"
    local x y w h
    read -r x y w h < <("$shot" --file "$out/$name.png" --bbox-not=#00ff00 2>/dev/null)
    [[ $w -eq 1024 && $h -eq 700 ]] || { echo "window at $x,$y ${w}x$h, not 1024x700"; cat "$work/app.log"; exit 1; }
    local probes=()
    for p in "$@"; do
        local at=${p%%=*} rest=${p#*=}
        probes+=("$((x + ${at%,*})),$((y + ${at#*,}))=$rest")
    done
    "$shot" --file "$out/$name.png" "${probes[@]}" 2>/dev/null || {
        "$shot" --file "$out/$name.png" "${probes[@]}"; cat "$work/app.log"; exit 1; }
}

# 1. Headless; the window as large as the output, its display area 868 wide on the left.
start_weston --backend=headless-backend.so --use-pixman --width=1024 --height=700 --shell=desktop-shell.so
echo '{"top": 0, "left": 0, "width": 1024, "height": 700}' > "$settings"
run red.bmp
probe headless_picture 434,350=#dc1414 10,10=#000000
echo "picture: ok"; stop
# The map places the picture at 20,30 on grey.
run desk.bmp
probe headless_map 10,10=#808080 200,150=#283cc8
echo "map: ok"; stop
run notes.txt
probe headless_text 600,400=#000000
echo "text: ok"; stop
kill "${pids[-1]}"; wait "${pids[-1]}" || true; unset 'pids[-1]'

# 2. Nested in a virtual X server, with the desktop shell and real pointer events.
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "no xvfb-run or xdotool"; exit 1; }
# The X screen is larger than weston's window, so that the pointer comes into that window
# from outside (weston takes pointer focus on the way in).
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
set -euo pipefail
app=$1 shot=$2 out=$3 work=$4 settings=$5
pids=()
start_weston() {
    weston --config="$work/weston.ini" --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug "$@" >"$work/weston-x11.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && return; sleep 0.1; done
    cat "$work/weston-x11.log"; echo "nested weston did not start"; exit 1
}
trap "kill \${pids[@]} 2>/dev/null || true" EXIT
xdotool mousemove 1200 760
start_weston --backend=x11-backend.so --use-pixman --width=1024 --height=700 --shell=desktop-shell.so
sleep 1
echo "{\"top\": 0, \"left\": 0, \"width\": 420, \"height\": 300}" > "$settings"
(cd "$work/files" && DISPLAY= WAYLAND_DEBUG=${GLIMMER_WAYLAND_DEBUG:-0} exec "$app" red.bmp >"$work/app-x11.log" 2>&1) &
pid=$!; pids+=($pid)
sleep 3
# Where the shell placed the window: everything that is not the green background.
read -r x y w h < <("$shot" "$out/nested_before.png" --bbox-not=#00ff00,1024x700 2>/dev/null)
echo "window at $x,$y ${w}x$h (X display $DISPLAY)"
[[ $w -eq 420 && $h -eq 300 ]] || { echo "unexpected window size"; exit 1; }
# Drag the caption strip (the top 14 pixels of the side bar on the right) by 60 and 40 pixels
# towards the middle of the output, so the window stays whole on it.
dx=$(( x > 100 ? -60 : 60 )) dy=$(( y > 100 ? -40 : 40 ))
cx=$((x + w - 60)) cy=$((y + 6))
# Into weston from outside, then inside the window: the compositor gives it the pointer on the
# way in.
xdotool mousemove 1100 300; sleep 0.2
xdotool mousemove $((x + 100)) $((y + 100)); sleep 0.3
xdotool mousemove $((cx - 2)) $((cy + 1)); sleep 0.2
xdotool mousemove $cx $cy; sleep 0.5
xdotool mousedown 1; sleep 0.3
for i in 1 2 3 4; do xdotool mousemove $((cx + dx * i / 4)) $((cy + dy * i / 4)); sleep 0.1; done
xdotool mouseup 1; sleep 0.8
read -r x2 y2 w2 h2 < <("$shot" "$out/nested_moved.png" --bbox-not=#00ff00,1024x700 2>/dev/null)
echo "after the drag: $x2,$y2 ${w2}x$h2"
[[ $((x2 - x)) -eq $dx && $((y2 - y)) -eq $dy && $w2 -eq $w && $h2 -eq $h ]] || {
    grep -E "wl_pointer|move|xdg_toplevel" "$work/app-x11.log" | tail -30; echo "the caption drag did not move the window"; exit 1; }
echo "move through the compositor: ok"
# Drag the grip (bottom right) by (+80, +50).
(( x2 + w2 + 80 <= 1024 && y2 + h2 + 50 <= 700 )) || { echo "no room to grow the window"; exit 1; }
gx=$((x2 + w2 - 8)) gy=$((y2 + h2 - 8))
xdotool mousemove $gx $gy; sleep 0.3
xdotool mousedown 1; sleep 0.3
for i in 1 2 3 4; do xdotool mousemove $((gx + 20 * i)) $((gy + 25 * i / 2)); sleep 0.1; done
xdotool mouseup 1; sleep 1
read -r x3 y3 w3 h3 < <("$shot" "$out/nested_resized.png" --bbox-not=#00ff00,1024x700 2>/dev/null)
echo "after the grip drag: $x3,$y3 ${w3}x$h3"
[[ $x3 -eq $x2 && $y3 -eq $y2 && $w3 -eq $((w2 + 80)) && $h3 -eq $((h2 + 50)) ]] || { echo "the grip drag did not resize the window"; exit 1; }
echo "resize through the compositor: ok"
kill -TERM $pid; wait $pid || true
' wayland "$app" "$shot" "$out" "$work" "$settings"
