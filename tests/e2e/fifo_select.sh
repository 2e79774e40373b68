#!/usr/bin/env bash
# Selecting a FIFO named like a picture must not freeze the window: the real binary lists a
# folder holding x.jpg as a FIFO, the entry is clicked, an error box appears (the window went
# on), it is closed with Return, and the exit hot spot then ends the program.
#   fifo_select.sh <glimmerdeck> <xshot> <out-dir>
source "$(dirname "$0")/common.sh" "$@"
files=$home/files
mkdir -p "$files"
echo hello > "$files/a.txt"
echo zed > "$files/z.txt"
mkfifo "$files/x.jpg"

"$app" "$files/a.txt" &
pid=$!
wait_window
# The list holds a.txt, x.jpg, z.txt from y = 97 in steps of 18 in the side bar at the right.
click 910 115
windows() { xdotool search --onlyvisible --class glimmerdeck 2>/dev/null | wc -l; }
for _ in $(seq 1 50); do
    [[ $(windows) -ge 2 ]] && break
    sleep 0.2
done
"$shot" "$out/fifo_error.png"
if [[ $(windows) -lt 2 ]]; then
    echo "no error box after selecting the FIFO: the window does not answer"
    kill -KILL $pid
    exit 1
fi
echo "fifo: error box shown"
xdotool key Return; sleep 0.5
[[ $(windows) -eq 1 ]] || { echo "the error box did not close"; kill -KILL $pid; exit 1; }
click 910 133                   # the next entry still opens
click 1013 8                    # the exit hot spot
wait_exit $pid "the window did not close after the FIFO"
echo "fifo: window answered and closed"
