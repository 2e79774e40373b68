#!/usr/bin/env bash
# "Copy to clipboard" on the picture strip with real pointer events: a picture shown zoomed
# in is copied as the file holds it, and another program (xclip) reads it back as PNG from
# the X clipboard while the program runs.
#   clipboard.sh <glimmerdeck> <xshot> <out-dir>
source "$(dirname "$0")/common.sh" "$@"
command -v xclip >/dev/null || { echo "xclip missing (scripts/deps.sh --test)"; exit 1; }
files=$home/pics
mkdir -p "$files"
python3 -c 'import sys; from e2e_files import bmp; bmp(sys.argv[1] + "/grad.bmp", 60, 40, lambda x, y: (x * 4, y * 6, 100))' "$files"
echo '{"top": 0, "left": 0, "width": 1024, "height": 700, "toolbar": 1}' > "$settings"

"$app" "$files/grad.bmp" &
pid=$!
# The program writes its settings as it ends: let it finish before its HOME goes.
trap 'kill -TERM $pid 2>/dev/null && wait $pid; rm -rf "$home"' EXIT
wait_window
# The side bar is on the right: the picture strip runs along the top of the display area.
xdotool mousemove $((233 + 12)) 14; sleep 0.4          # over but_zoom: Panel_zoom opens under it
click $((233 + 2 + 16)) $((1 + 2 + 5 * 24 + 12))        # its "Zoom In" button
click $((112 + 12)) 14                                  # b_icopy
"$shot" "$out/clipboard-zoomed.png"

xclip -selection clipboard -t TARGETS -o | grep -qx 'image/png' || { echo "the clipboard offers no PNG"; exit 1; }
xclip -selection clipboard -t image/png -o > "$out/clipboard.png"
python3 - "$out/clipboard.png" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, head = 8, b"", None
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR":
        head = struct.unpack(">IIBBBBB", body)
    elif kind == b"IDAT":
        idat += body
    pos += 12 + n
w, h, depth, colour, _, _, interlace = head
assert (w, h) == (60, 40), ("the file's own size, not the zoomed one", w, h)
assert depth == 8 and colour in (2, 6) and interlace == 0, head
bpp = 3 if colour == 2 else 4
raw, stride = zlib.decompress(idat), w * bpp
rows, prev, i = [], bytearray(stride), 0
for _ in range(h):
    f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
    i += 1 + stride
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x]
        c = prev[x - bpp] if x >= bpp else 0
        if f == 1: line[x] = (line[x] + a) & 255
        elif f == 2: line[x] = (line[x] + b) & 255
        elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
for y in range(h):
    for x in range(w):
        px = tuple(rows[y][x * bpp:x * bpp + 3])
        assert px == (x * 4, y * 6, 100), ("pixel", x, y, px)
print("clipboard holds the file's picture, 60x40, every pixel: ok")
PY
kill -TERM $pid; wait $pid
