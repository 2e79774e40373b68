#!/usr/bin/env bash
# A chain of two maps exported by the window-less command line and opened in a headless
# browser: the picture, a text zone and a link are where the map puts them, and the link
# leads to the second map's page. Needs no X server.
#   html_chain.sh <glimmerdeck> <xshot (unused)> <out-dir>
set -euo pipefail
app=$1 out=$3
browser=$(command -v chromium || command -v chromium-browser || true)
if [[ -z $browser ]]; then
    echo "SKIP: no chromium on this machine (scripts/deps.sh --test installs it)"
    exit 77
fi
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/.config XDG_CACHE_HOME=$work/.cache XDG_RUNTIME_DIR=$work
export PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY
files=$work/chain
mkdir -p "$files"

# A: 200 x 150, shown at twice its size at 30, 40 on a grey background; a blue bold
# caption at 20 + 4, 10 + 2; a zone to B at 50, 60, 60 x 40. B leads back to A.
python3 - "$files" <<'PY'
import sys
from e2e_files import bmp, him, record
folder = sys.argv[1]
def zone(x, y, w, h, cmd, text, kind="b0", size=8, style="n", colour=0):
    return record(x, y, w, h, cmd, "", text, kind, "", "", "DejaVu Sans", size, style, colour, 255,
                  4 if kind == "t1" else 0, 2 if kind == "t1" else 0, 0, 0)
grey = 0x808080
bmp(folder + "/A.bmp", 200, 150, (200, 40, 40))
bmp(folder + "/B.bmp", 200, 150, (40, 160, 60))
him(folder + "/A.him", ["1", "30", "40", "400", "300", str(grey), "", "", ""],
    [zone(20, 10, 60, 14, "", "WWWWWW", "t1", 12, "b", 0xFF0000),
     zone(50, 60, 60, 40, "B.bmp", "to B")])
him(folder + "/B.him", ["1", "0", "0", "200", "150", "0", "", "", ""], [zone(0, 0, 50, 50, "A.bmp", "back")])
PY

written=$("$app" --export-html "$files/A.bmp")
[[ $written == "$files/A.html"$'\n'"$files/B.html" ]] || { echo "pages written: $written"; exit 1; }

cat > "$files/probe.html" <<'HTML'
<!DOCTYPE html><html><head><meta charset="utf-8"><title>probe</title>
<style>html, body { margin: 0 } iframe { border: 0; width: 800px; height: 600px; display: block }</style>
</head><body><iframe id="f" src="A.html"></iframe><pre id="out">not loaded</pre>
<script>
var loads = 0, lines = [];
document.getElementById('f').addEventListener('load', function () {
  var d = this.contentDocument;
  if (++loads === 1) {
    var at = function (x, y) {
      var e = d.elementFromPoint(x, y);
      return e ? e.tagName.toLowerCase() + (e.getAttribute('href') ? ' ' + e.getAttribute('href') : '') : 'none';
    };
    var box = function (sel) {
      var r = d.querySelector(sel).getBoundingClientRect();
      return [r.left, r.top, r.width, r.height].map(Math.round).join(' ');
    };
    lines.push('picture ' + box('img.picture'));
    lines.push('text ' + box('span.zone'));
    lines.push('link-inside ' + at(30 + 2 * 80, 40 + 2 * 80));
    lines.push('link-edge ' + at(30 + 2 * 50 + 1, 40 + 2 * 60 + 1));
    lines.push('beside-link ' + at(30 + 2 * 120, 40 + 2 * 80));
    lines.push('outside ' + at(10, 10));
    d.querySelector('area[href]').click();
  } else {
    lines.push('followed ' + d.location.pathname.split('/').pop() + ' ' + d.title);
    document.getElementById('out').textContent = lines.join('\n');
  }
});
</script></body></html>
HTML

run_browser() {
    timeout 60 "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
        --allow-file-access-from-files --virtual-time-budget=5000 "$@" 2>/dev/null
}
dom=$(run_browser --dump-dom "file://$files/probe.html")
report=$(python3 -c 'import html, re, sys; m = re.search(r"<pre id=\"out\">(.*?)</pre>", sys.stdin.read(), re.S); print(html.unescape(m.group(1)) if m else "no report")' <<<"$dom")
echo "$report"
expected="picture 30 40 400 300
link-inside area B.html
link-edge area B.html
beside-link img
outside body
followed B.html B.bmp"
grep -qx 'text 78 64 [0-9]* [0-9]*' <<<"$report" || { echo "the caption is not at 78, 64"; exit 1; }
[[ $(grep -v '^text ' <<<"$report") == "$expected" ]] || { echo "expected:"; echo "$expected"; exit 1; }

# What is drawn: the picture's red at its place, the grey around it, the blue caption
# inside the text zone's box and nowhere else.
run_browser --screenshot="$out/html-chain-A.png" --window-size=800,600 "file://$files/A.html" >/dev/null
python3 - "$out/html-chain-A.png" "$report" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, w, h, ctype = 8, b"", 0, 0, 0
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR":
        w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        assert depth == 8 and ctype in (2, 6) and interlace == 0, (depth, ctype, interlace)
    elif kind == b"IDAT":
        idat += body
    pos += 12 + n
bpp = 3 if ctype == 2 else 4
raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
px = lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])
assert px(300, 300) == (200, 40, 40), px(300, 300)   # the picture
assert px(10, 10) == (128, 128, 128), px(10, 10)     # the map's background
assert px(431, 341) == (128, 128, 128), px(431, 341) # right below the picture's corner
tl, tt, tw, th = [int(v) for v in next(l for l in sys.argv[2].splitlines() if l.startswith("text ")).split()[1:]]
blue = [(x, y) for y in range(h) for x in range(w) if (lambda p: p[2] > 150 and p[0] < 120)(px(x, y))]
assert len(blue) > 50, len(blue)
xs, ys = [p[0] for p in blue], [p[1] for p in blue]
assert tl - 1 <= min(xs) and max(xs) <= tl + tw + 1 and tt - 1 <= min(ys) and max(ys) <= tt + th + 1, \
    (min(xs), max(xs), min(ys), max(ys), tl, tt, tw, th)
print("picture, caption and link where the map puts them: ok")
PY
