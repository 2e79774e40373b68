#!/usr/bin/env bash
# The program as a screen reader reads it through AT-SPI (a private session bus, the
# accessibility bus it starts, and the Python bindings): every usable control named, the
# zones of a map listed as the picture's children, and the focus on a zone announced.
#   atspi.sh <glimmerdeck> <xshot> <out-dir>
source "$(dirname "$0")/common.sh" "$@"
python=
for p in python3 /usr/bin/python3; do
    if "$p" -c "import pyatspi" 2>/dev/null; then python=$p; break; fi
done
[[ -n "$python" ]] || { echo "python3-pyatspi is missing (scripts/deps.sh --test installs it)"; exit 1; }

files=$home/a11y
mkdir -p "$files"
"$python" - "$files" <<'PY'
import sys
from e2e_files import bmp, him, hot_zone as zone
folder = sys.argv[1]
bmp(folder + "/A.bmp", 400, 300, (200, 40, 40))
bmp(folder + "/B.bmp", 400, 300, (40, 160, 60))
him(folder + "/A.him", ["1", "0", "0", "400", "300", "0", "", "", ""],
    [zone(250, 50, 100, 100, "quit", "Quit"), zone(50, 50, 100, 100, folder + "/B.bmp", "to B")])
PY

# The picture strip on, so that its buttons are read too.
echo '{"top": 0, "left": 0, "width": 1024, "height": 700, "toolbar": 1}' > "$settings"
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
bus_pid=${bus##*$'\n'}
trap 'kill "$bus_pid" 2>/dev/null || true; rm -rf "$home"' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0

"$app" "$files/A.bmp" &
pid=$!
wait_window
xdotool mousemove 950 500
wid=$(xdotool search --onlyvisible --class glimmerdeck | head -1)
xdotool windowfocus --sync "$wid"
sleep 0.3
"$python" "$(dirname "$0")/atspi_names.py" "to B" "Quit"
"$shot" "$out/atspi.png"
kill "$pid"
wait "$pid" 2>/dev/null || true
