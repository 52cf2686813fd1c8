#!/usr/bin/python3
"""Writes resource files (".res", language modules) in the layer's own format.

Format: "TVRS", WORD version 1, WORD count, then count entries of WORD type, WORD id,
DWORD offset, DWORD size; the data follows, each block aligned to 4 bytes. Little-endian.

As a module: ResourceFile().add_bitmap(id, image) / add_icon(id, [images]) /
add_strings({id: text}) / add(type, id, data), then write(path). Pictures are PIL images.

As a command:
  respack.py --output FRA.lan --strings texts.txt [--bitmap 136=a.png] [--icon 128=16.png,32.png]
where texts.txt holds lines "<id><TAB><text>" in UTF-8 ("\\n" in a text stands for a line break).
"""

import argparse
import struct
import sys

RT_BITMAP = 2
RT_ICON = 3
RT_STRING = 6
RT_GROUP_ICON = 14
RT_VERSION = 16

SIGNATURE = b"TVRS"
VERSION = 1


def dib_bytes(image, bits=24):
    """A packed DIB (BITMAPINFOHEADER and bottom-up rows) of a PIL image, 24 or 32 bits."""
    image = image.convert("RGBA")
    width, height = image.size
    pixels = image.load()
    row_bytes = ((bits * width + 31) // 32) * 4
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b, a = pixels[x, y]
            row += bytes((b, g, r)) if bits == 24 else bytes((b, g, r, a))
        row += b"\0" * (row_bytes - len(row))
        rows.append(bytes(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, row_bytes * height, 2835, 2835, 0, 0)
    return header + b"".join(rows)


def icon_image_bytes(image):
    """An icon picture as Windows stores it: a 32-bit DIB of twice the height (colour rows,
    then the 1-bit AND mask), alpha in the fourth byte."""
    image = image.convert("RGBA")
    width, height = image.size
    pixels = image.load()
    colour = bytearray()
    for y in range(height - 1, -1, -1):
        for x in range(width):
            r, g, b, a = pixels[x, y]
            colour += bytes((b, g, r, a))
    mask_row = ((width + 31) // 32) * 4
    mask = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray(mask_row)
        for x in range(width):
            if pixels[x, y][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + bytes(colour) + bytes(mask)


def string_block(strings, block):
    """Block n holds ids 16 * (n - 1) .. 16 * n - 1: for each, a WORD length in UTF-16 units
    and the units; an absent string has length 0."""
    data = bytearray()
    for k in range(16):
        text = strings.get(16 * (block - 1) + k, "")
        units = text.encode("utf-16-le")
        data += struct.pack("<H", len(units) // 2) + units
    return bytes(data)


class ResourceFile:
    def __init__(self):
        self.entries = []  # (type, id, bytes)
        self._next_icon = 1

    def add(self, rtype, rid, data):
        if not (0 <= rtype <= 0xFFFF and 0 <= rid <= 0xFFFF):
            raise ValueError("type and id are 16-bit numbers")
        self.entries.append((rtype, rid, bytes(data)))

    def add_bitmap(self, rid, image, bits=24):
        self.add(RT_BITMAP, rid, dib_bytes(image, bits))

    def add_icon(self, rid, images):
        """A group icon with one RT_ICON picture per image (ids taken from 1 up)."""
        directory = struct.pack("<HHH", 0, 1, len(images))
        for image in images:
            data = icon_image_bytes(image)
            icon_id = self._next_icon
            self._next_icon += 1
            self.add(RT_ICON, icon_id, data)
            width, height = image.size
            directory += struct.pack("<BBBBHHIH", width % 256, height % 256, 0, 0, 1, 32, len(data), icon_id)
        self.add(RT_GROUP_ICON, rid, directory)

    def add_strings(self, strings):
        for block in sorted({sid // 16 + 1 for sid in strings}):
            self.add(RT_STRING, block, string_block(strings, block))

    def image(self):
        count = len(self.entries)
        offset = 8 + 12 * count
        table = bytearray()
        data = bytearray()
        for rtype, rid, payload in self.entries:
            while (offset + len(data)) % 4:
                data += b"\0"
            table += struct.pack("<HHII", rtype, rid, offset + len(data), len(payload))
            data += payload
        return SIGNATURE + struct.pack("<HH", VERSION, count) + bytes(table) + bytes(data)

    def write(self, path):
        with open(path, "wb") as out:
            out.write(self.image())


def read_strings(path):
    strings = {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            sid, sep, text = line.partition("\t")
            if not sep:
                raise SystemExit("%s:%d: expected <id><TAB><text>" % (path, number))
            strings[int(sid)] = text.replace("\\n", "\n")
    return strings


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--output", required=True)
    parser.add_argument("--strings", action="append", default=[])
    parser.add_argument("--bitmap", action="append", default=[], help="ID=picture")
    parser.add_argument("--icon", action="append", default=[], help="ID=picture[,picture...]")
    args = parser.parse_args(argv)
    res = ResourceFile()
    strings = {}
    for path in args.strings:
        strings.update(read_strings(path))
    if strings:
        res.add_strings(strings)
    if args.bitmap or args.icon:
        from PIL import Image
        for spec in args.bitmap:
            rid, _, path = spec.partition("=")
            res.add_bitmap(int(rid), Image.open(path))
        for spec in args.icon:
            rid, _, paths = spec.partition("=")
            res.add_icon(int(rid), [Image.open(p) for p in paths.split(",")])
    res.write(args.output)


if __name__ == "__main__":
    main(sys.argv[1:])
