#!/usr/bin/env bash
# SIGTERM while a message box is open ends the program the way a close does: the box
# goes as Cancel, the settings are written and the process exits by itself. Here the
# box is the one start-up shows for a setting of the wrong form, which must be kept
# as stored while the missing values are written.
#   termination.sh <glimmerdeck> <xshot> <out-dir>
source "$(dirname "$0")/common.sh" "$@"
cd "$home"
echo '{"top": 0, "left": 0, "width": 1024, "height": 700, "fontsize": "big"}' > "$settings"
"$app" &
pid=$!
timeout 30 xdotool search --sync --onlyvisible --class glimmerdeck >/dev/null
sleep 0.5
"$shot" "$out/termination_box.png"
kill -TERM $pid
wait_exit $pid "SIGTERM with the start-up message box open did not end the program"
python3 - "$settings" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
assert s["fontsize"] == "big", "the unreadable value was overwritten: %r" % s["fontsize"]
assert "toolside" in s and "path" in s, "the settings were not written at the end: %r" % s
PY

# And with the window up and no box: the window closes at once and writes what changed.
echo '{"top": 0, "left": 0, "width": 900, "height": 600}' > "$settings"
"$app" &
pid=$!
wait_window
kill -TERM $pid
wait_exit $pid "SIGTERM did not end the program"
python3 - "$settings" <<'PY'
import json, sys
s = json.load(open(sys.argv[1]))
assert s["width"] == 900 and "toolside" in s, "the settings were not written: %r" % s
PY
echo "termination ok"
