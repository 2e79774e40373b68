#!/usr/bin/env bash
# Builds a map on a bare picture with real pointer events: the editor switch, a hot zone
# sized by dragging, an icon and a text, one moved and one resized, the command "quit"
# through the command dialog, the save button. Then the file is checked line by line, the
# editor switched off, and a quick click on the "quit" zone closes the program.
#   map_editor.sh <glimmerdeck> <xshot> <out-dir>
source "$(dirname "$0")/common.sh" "$@"
echo '{"top": 0, "left": 0, "width": 1024, "height": 700, "toolbar": 1, "toolside": 1}' > "$settings"
files=$home/bare
mkdir -p "$files"
python3 - "$files" <<'PY'
import sys
from e2e_files import bmp
bmp(sys.argv[1] + "/bare.bmp", 400, 300, (90, 90, 90))
bmp(sys.argv[1] + "/icon.bmp", 32, 24, (20, 200, 40))
PY

"$app" "$files/bare.bmp" &
pid=$!
wait_window
# The picture strip at the top of the display area; the 400 x 300 picture centred in
# the 868 x 700 display area, so picture pixel (x, y) is screen (234 + x, 200 + y).
click 24 14                               # but_work: the editor on
click 422 14                              # but_newzone
xdotool mousemove 284 250 sleep 0.2 mousedown 1 sleep 0.1 mousemove 300 270 sleep 0.1 mousemove 344 310 sleep 0.2 mouseup 1
sleep 1
xdotool key Escape                        # no file for the new zone
sleep 0.5
click 470 14                              # but_newicon
click 534 250                             # an icon at 301,50 (the click lands one right): the file dialog
xdotool type --delay 20 "$files/icon.bmp"
xdotool key Return
sleep 0.8
click 446 14                              # but_text
click 434 400                             # a text at 201,200: the input box
xdotool key ctrl+a
xdotool type --delay 20 "Hello"
xdotool key Return
sleep 0.8
# Move the text: press on the frame over it, drag 30 right and 20 down.
xdotool mousemove 438 404 sleep 0.2 mousemove 440 405 sleep 0.2 mousedown 1 sleep 0.1 mousemove 455 415 sleep 0.1 mousemove 470 425 sleep 0.2 mouseup 1
sleep 0.8
# Resize the hot zone by its handle to 80 x 80.
xdotool mousemove 300 270 sleep 0.2 mousemove 340 306 sleep 0.2 mousedown 1 sleep 0.1 mousemove 350 320 sleep 0.1 mousemove 364 330 sleep 0.2 mouseup 1
sleep 0.8
# The command "quit": the map menu from the frame, "Filename...", the command dialog.
xdotool mousemove 300 270 sleep 0.2 mousemove 302 272 sleep 0.2 click 3
sleep 0.6
xdotool key Down Down Return
sleep 0.8
xdotool type --delay 20 "quit"
xdotool key Return
sleep 0.6
click 518 14                              # but_savezone
"$shot" "$out/map-editor.png" 340,270=#5a5a5a
python3 - "$files/bare.him" "$files/icon.bmp" <<'PY'
import sys
raw = open(sys.argv[1], "rb").read()
assert raw.endswith(b"\r\n"), raw[-10:]
lines = raw.decode("utf-8").split("\r\n")[:-1]
assert len(lines) == 9 + 3 * 19, (len(lines), lines)
assert lines[:9] == ["1", "234", "200", "400", "300", "0", "", "", ""], lines[:9]
icon = sys.argv[2]
folder = icon[:icon.rindex("/") + 1]
zone = ["50", "50", "80", "80", "quit", "", "hint", "b0", "", "", "MS Sans Serif", "8", "n", "0", "255", "0", "0", "0", "0"]
picture = ["301", "50", "32", "24", icon, folder, icon, "b1", icon, "", "MS Sans Serif", "8", "n", "0", "255", "0", "0", "0", "0"]
text = ["231", "220", "60", "14", "", "", "Hello", "t1", "", "", "MS Sans Serif", "10", "b", "255", "65535", "0", "0", "0", "0"]
for n, want in enumerate([zone, picture, text]):
    got = lines[9 + 19 * n: 28 + 19 * n]
    for i, (g, w) in enumerate(zip(got, want)):
        assert g == w, ("record", n, "offset", i, g, w)
print("map saved line by line: ok")
PY
click 24 14                               # the editor off
click 300 270                             # a quick click on the "quit" zone
wait_exit $pid "the quit zone did not close the program"
echo "quit zone closed the program: ok"
