"""Files for the end-to-end scripts: 24-bit BMP pictures and HIM maps."""
import struct


def bmp(path, w, h, pixel):
    """A bottom-up 24-bit BMP; pixel(x, y) gives (r, g, b), or a tuple for one colour."""
    one = pixel if isinstance(pixel, tuple) else None
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        if one:
            line = bytes((one[2], one[1], one[0])) * w
        else:
            line = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(w)))
        data += line + b"\0" * (row - len(line))
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    open(path, "wb").write(head + info + data)


def record(*fields):
    """One zone record of 19 lines."""
    assert len(fields) == 19
    return [str(f) for f in fields]


def hot_zone(x, y, w, h, cmd, hint):
    """A plain hot zone ("b0") with its hint and the default font."""
    return record(x, y, w, h, cmd, "", hint, "b0", "", "", "MS Sans Serif", 8, "n", 0, 255, 0, 0, 0, 0)


def him(path, header, records, encoding="utf-8"):
    """A map file: the nine header lines, then the records, every line ended by CR LF."""
    lines = [str(h) for h in header]
    for r in records:
        lines += r
    open(path, "wb").write(("\r\n".join(lines) + "\r\n").encode(encoding))
