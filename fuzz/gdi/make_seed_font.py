#!/usr/bin/env python3
"""Writes a tiny TrueType font (a square for "A" and a triangle for the euro sign, with
family "Fuzz Seed") as a seed for fuzz_fontfile.

    make_seed_font.py <output.ttf>
"""
import struct
import sys


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def glyph(contours):
    # contours: lists of on-curve points
    xs = [x for c in contours for x, _ in c]
    ys = [y for c in contours for _, y in c]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    points = [p for c in contours for p in c]
    out += bytes([1] * len(points))  # on curve, two-byte deltas
    px = 0
    for x, _ in points:
        out += struct.pack(">h", x - px)
        px = x
    py = 0
    for _, y in points:
        out += struct.pack(">h", y - py)
        py = y
    return out + b"\0" * (len(out) % 2)


def name_table(family):
    records = []
    strings = b""
    for name_id, text in ((1, family), (2, "Regular"), (4, family + " Regular")):
        data = text.encode("utf-16-be")
        records.append(struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(data), len(strings)))
        strings += data
    return struct.pack(">HHH", 0, len(records), 6 + 12 * len(records)) + b"".join(records) + strings


def main():
    glyphs = [b"", glyph([[(100, 0), (100, 700), (600, 700), (600, 0)]]), glyph([[(50, 0), (350, 700), (650, 0)]])]
    loca = b""
    offset = 0
    glyf = b""
    for g in glyphs:
        loca += struct.pack(">H", offset // 2)
        glyf += g
        offset += len(g)
    loca += struct.pack(">H", offset // 2)
    # cmap format 4: 'A' -> 1, U+20AC -> 2
    segments = [(0x41, 0x41, 1), (0x20AC, 0x20AC, 2), (0xFFFF, 0xFFFF, 0)]
    n = len(segments)
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * n, 0, 2 * n, 2, 1, 2 * n - 2)
    sub += b"".join(struct.pack(">H", e) for _, e, _ in segments) + b"\0\0"
    sub += b"".join(struct.pack(">H", s) for s, _, _ in segments)
    sub += b"".join(struct.pack(">h", (g - s) if g else 1) for s, _, g in segments)
    sub += b"\0\0" * n
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    tables = {
        b"head": struct.pack(">IIIIHHQQhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                             0, 0, 700, 700, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">IhhhHhhhhhhhhhhhH", 0x10000, 800, -200, 0, 700, 0, 0, 700, 1, 0, 0,
                             0, 0, 0, 0, 0, 3),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x10000, 3, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
        b"hmtx": struct.pack(">HhHhHh", 500, 0, 700, 100, 700, 50),
        b"cmap": cmap,
        b"loca": loca,
        b"glyf": glyf,
        b"name": name_table("Fuzz Seed"),
        b"post": struct.pack(">IIhhIIIII", 0x30000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    tags = sorted(tables)
    header = struct.pack(">IHHHH", 0x10000, len(tags), 128, 3, len(tags) * 16 - 128)
    offset = 12 + 16 * len(tags)
    directory = b""
    body = b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    with open(sys.argv[1], "wb") as f:
        f.write(header + directory + body)


if __name__ == "__main__":
    main()
