#!/usr/bin/env python3
"""Draws the page's home-screen icon (a square of farmland seen from above, tilted as a diamond) as PNGs.
    web-icon.py OUT_FOLDER  ->  icon-192.png, icon-512.png
Only the standard library: the PNG is written by hand (zlib + CRC chunks)."""
import struct
import sys
import zlib
from pathlib import Path

SKY = (126, 190, 224)
GRASS = (108, 178, 74)
FIELD = (226, 190, 84)
FURROW = (190, 146, 58)
EDGE = (70, 128, 50)


def pixel(u, v):
    """Colour at (u, v) in [0, 1) of the icon."""
    # Diamond: |x| + |y| <= r around the centre.
    x, y = u - 0.5, v - 0.52
    d = abs(x) + abs(y)
    if d > 0.42:
        return SKY
    if d > 0.39:
        return EDGE
    # Rows of the field along one diagonal, grass around it.
    a, b = x + y, x - y
    if abs(a) < 0.24 and abs(b) < 0.24:
        return FURROW if int((a + 0.24) * 40) % 3 == 0 else FIELD
    return GRASS


def png(size):
    rows = bytearray()
    for j in range(size):
        rows.append(0)  # no filter
        for i in range(size):
            rows.extend(pixel((i + 0.5) / size, (j + 0.5) / size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for size in (192, 512):
        (out / f"icon-{size}.png").write_bytes(png(size))


if __name__ == "__main__":
    main()
