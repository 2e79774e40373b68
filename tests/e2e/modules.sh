#!/usr/bin/env bash
# Printing and the HTML image-map import are modules of their own: a start with a text or
# a picture maps neither their libraries nor them, the print button loads the print module
# (its dialog opens), and an import through the map menu loads the import module and
# brings the page's zone into the map.
#   modules.sh <glimmerdeck> <xshot> <out-dir>
# With GLIMMER_E2E_MODULE_DIR set (the install check), the modules must come from that folder.
source "$(dirname "$0")/common.sh" "$@"
moddir=${GLIMMER_E2E_MODULE_DIR:-}
echo '{"top": 0, "left": 0, "width": 1024, "height": 700, "toolbar": 1, "toolside": 1}' > "$settings"
printf 'some text\n' > "$home/text.txt"
python3 - "$home" <<'PY'
import sys
from e2e_files import bmp, him, hot_zone
d = sys.argv[1]
bmp(d + "/bare.bmp", 400, 300, (90, 90, 90))
him(d + "/bare.him", ["1", "234", "200", "400", "300", "0", "", "", ""], [hot_zone(50, 50, 80, 80, "", "first")])
PY
cat > "$home/page.html" <<'HTML'
<img src="bare.bmp" usemap="#m"><map name="m"><area shape="rect" coords="200,30,300,90" href="text.txt" title="Imported"></map>
HTML

# mapped <pid> <pattern> <what>: fails unless the process maps a file matching the pattern.
mapped() { grep -q "$2" "/proc/$1/maps" || { echo "$3"; kill "$1"; exit 1; }; }
unmapped() { if grep "$2" "/proc/$1/maps"; then echo "$3"; kill "$1"; exit 1; fi; }

"$app" "$home/text.txt" &
pid=$!
wait_window
unmapped $pid 'libQt6PrintSupport\|glimmer_print' "printing was loaded at start"
unmapped $pid 'libxml2\|glimmer_htmlmap' "the HTML parser was loaded at start"
click 49 14                               # but_print, the third glyph of the text strip
timeout 10 xdotool search --sync --onlyvisible --name '^Print' >/dev/null || { echo "no print dialog"; kill $pid; exit 1; }
mapped $pid "$moddir/glimmer_print\\.so$" "the print dialog came without the print module"
unmapped $pid 'libxml2' "printing loaded the HTML parser"
xdotool key Escape
sleep 0.5
kill -TERM $pid
wait_exit $pid "the program did not end after the print dialog"
echo "printing loaded on the print button: ok"

"$app" "$home/bare.bmp" &
pid=$!
wait_window
unmapped $pid 'libxml2\|glimmer_htmlmap' "the HTML parser was loaded with a picture"
click 24 14                               # but_work: the editor on
# The map menu over the zone (picture pixel 50,50 is screen 284,250); its last item is the import.
xdotool mousemove 300 270 sleep 0.2 mousemove 302 272 sleep 0.2 click 3
sleep 0.6
xdotool key Up Return
sleep 0.8
xdotool type --delay 20 "$home/page.html"
xdotool key Return
sleep 0.8
mapped $pid "$moddir/glimmer_htmlmap\\.so$" "the import did not load the import module"
click 518 14                              # but_savezone
grep -q '^Imported' "$home/bare.him" || { echo "the imported zone was not saved: $(cat "$home/bare.him")"; kill $pid; exit 1; }
kill -TERM $pid
wait_exit $pid "the program did not end after the import"
echo "import loaded its module and brought the zone: ok"
