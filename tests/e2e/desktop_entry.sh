#!/usr/bin/env bash
# A desktop entry that is merely looked at never runs unless it is trusted: with real clicks,
# the Down arrow and a double click on a readme.desktop of mode 644 (as a download leaves it),
# its Exec line, which would create a marker file, does not run; a click on an entry the user
# made executable starts it, with its Exec line's escapes and quoting undone.
#   desktop_entry.sh <glimmerdeck> <xshot> <out-dir>
source "$(dirname "$0")/common.sh" "$@"
files=$home/files
mkdir -p "$files"
entry() { printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\n' "$1" "$2" > "$files/$1.desktop"; }
echo "hello" > "$files/a.txt"
entry readme "touch $files/marker"
# The value's escapes, then the quoting: "\\$HOME" reaches the program as the text $HOME.
entry trusted "touch \"$files/started\\\\\$HOME\" $files/started\\sseparately"
chmod 644 "$files/readme.desktop"
chmod 755 "$files/trusted.desktop"
echo "{\"top\": 0, \"left\": 0, \"width\": 1024, \"height\": 700, \"path\": \"$files/\"}" > "$settings"

"$app" &
pid=$!
wait_window
# The list (side bar on the right) shows a.txt, readme.desktop and trusted.desktop, 18 pixels apart.
x=940 a=97 readme=115 trusted=133
click $x $a                           # a.txt is shown ...
xdotool key Down; sleep 0.6           # ... and Down moves onto the entry
click $x $a
click $x $readme                      # a click on it
xdotool mousemove $x $readme click --repeat 2 --delay 80 1; sleep 0.8   # a double click ("Open")
"$shot" "$out/desktop-untrusted.png"
sleep 1
[[ ! -e $files/marker ]] || { echo "an untrusted desktop entry ran its Exec line"; exit 1; }
kill -0 $pid || { echo "the program ended"; exit 1; }
echo "untrusted entry not started: ok"

click $x $trusted
for _ in $(seq 50); do [[ -e $files/separately ]] && break; sleep 0.1; done
[[ -e $files/separately ]] || { echo "the trusted entry was not started"; ls "$files"; exit 1; }
[[ -e $files/'started$HOME' ]] || { echo "the Exec line's escapes were not undone:"; ls "$files"; exit 1; }
echo "trusted entry started, its arguments as written: ok"
kill -TERM $pid; wait $pid
