#!/usr/bin/env bash
# Renames a file from the file list's menu through the real rename dialog, with real
# pointer and key events: Enter presses Cancel and renames nothing; OK renames the
# file the menu was opened for, keeping its bytes.
#   rename_file.sh <glimmerdeck> <xshot> <out-dir>
source "$(dirname "$0")/common.sh" "$@"
files=$home/renaming
mkdir -p "$files"
printf 'bytes to keep\n' > "$files/old name.txt"
echo "{\"top\": 0, \"left\": 0, \"width\": 1024, \"height\": 700, \"path\": \"$files/\"}" > "$settings"

"$app" &
pid=$!
wait_window

# The side bar is the right 156 pixels; its list starts under the caption strip (14)
# and the tool strip (74). The right button in the icon column opens the menu.
list_x=$((1024 - 156 + 1 + 10)) row_y=$((1 + 14 + 74 + 8))
open_rename() {
    xdotool mousemove $list_x $row_y; sleep 0.2
    xdotool mousedown 3; sleep 0.1; xdotool mouseup 3; sleep 0.5
    # View, Open, Copy..., Move..., Delete..., Rename...
    xdotool key Down Down Down Down Down Down Return; sleep 0.7
    # The dialog opens at 461,107; keys go to the window under the pointer.
    xdotool mousemove 560 200; sleep 0.3
}
listing() { ls -A "$files"; }

open_rename
"$shot" "$out/rename-dialog.png"
xdotool type --delay 20 "new name.txt"; sleep 0.2
xdotool key Return; sleep 0.7
[[ "$(listing)" == "old name.txt" ]] || { echo "Enter renamed: $(listing)"; kill $pid; exit 1; }
echo "Enter pressed Cancel: ok"

open_rename
xdotool type --delay 20 "new name.txt"; sleep 0.2
xdotool key Tab space; sleep 0.7     # the focus on OK, and OK pressed
[[ "$(listing)" == "new name.txt" ]] || { echo "OK did not rename: $(listing)"; kill $pid; exit 1; }
[[ "$(cat "$files/new name.txt")" == "bytes to keep" ]] || { echo "bytes changed"; kill $pid; exit 1; }
echo "OK renamed the file: ok"
kill -TERM $pid; wait $pid || true
