#!/usr/bin/env python3
"""Draws the game's icon (a coaster loop against the sky) as square PNGs: make_icon.py SIZE OUT.png ..."""
import math
import struct
import sys
import zlib


def icon(size):
    px = bytearray()
    s = float(size)
    cx, cy, r_out, r_in = 0.5 * s, 0.47 * s, 0.33 * s, 0.26 * s
    ground = 0.80 * s
    for y in range(size):
        px.append(0)  # PNG filter byte: none
        for x in range(size):
            # Rounded corners stay transparent.
            corner = 0.18 * s
            dx = max(corner - x, 0, x - (s - 1 - corner))
            dy = max(corner - y, 0, y - (s - 1 - corner))
            if dx * dx + dy * dy > corner * corner:
                px += b"\0\0\0\0"
                continue
            t = y / s
            col = (int(40 + 80 * t), int(120 + 90 * t), int(210 + 30 * t))  # sky
            if y > ground:
                col = (60, 150, 70)  # grass
            d = math.hypot(x - cx, y - cy)
            if r_in <= d <= r_out and (y < cy + 0.2 * s or abs(x - cx) > 0.05 * s):
                col = (220, 40, 40)  # the loop
            if ground - 0.035 * s <= y <= ground + 0.01 * s:
                col = (220, 40, 40)  # the straight under it
            # The train at the loop's foot.
            if cx + 0.06 * s <= x <= cx + 0.30 * s and ground - 0.12 * s <= y <= ground - 0.04 * s:
                col = (250, 205, 40)
            px += bytes(col) + b"\xff"
    return bytes(px)


def png(size, data):
    def chunk(kind, body):
        c = struct.pack(">I", len(body)) + kind + body
        return c + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(data, 9)) +
            chunk(b"IEND", b""))


if __name__ == "__main__":
    args = sys.argv[1:]
    for size, out in zip(args[0::2], args[1::2]):
        with open(out, "wb") as f:
            f.write(png(int(size), icon(int(size))))
