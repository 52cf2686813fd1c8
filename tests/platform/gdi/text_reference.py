#!/usr/bin/env python3
"""Writes the expected values of the text tests, measured by Pillow (its own FreeType
layout) and read from the font files' tables, into a C++ header.

    text_reference.py <output header>
"""
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

FONTS = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
]
SIZES = [12, 18, 36, 48]
TEXTS = ["Hello", "Wo", "aaa", "bbb", "ccc", "aaa bbb", "bbb ccc", "aaa bbb ccc", "x", " ",
         "The quick brown fox", "\u00e9\u20ac\u0153", "&", "A"]
GLYPHS = ["e", "\u00e9", "\u20ac", "\u0153"]
GLYPH_SIZE = 40


def c_string(text):
    data = text.encode("cp1252")
    # Each escape ends its piece of the literal, so that a following letter is not read
    # as more hex digits.
    return '"' + "".join('\\x%02x""' % b if b >= 0x80 or b < 0x20 or b in (0x22, 0x5C) else chr(b)
                         for b in data) + '"'


def tables(path):
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack(">H", data[4:6])[0]
    found = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        found[tag.decode("latin-1")] = data[offset:offset + length]
    return found


def face_metrics(path):
    t = tables(path)
    upem = struct.unpack(">H", t["head"][18:20])[0]
    ascender, descender, line_gap = struct.unpack(">hhh", t["hhea"][4:10])
    avg = struct.unpack(">h", t["OS/2"][2:4])[0]
    win_ascent, win_descent = struct.unpack(">HH", t["OS/2"][74:78])
    return upem, win_ascent, win_descent, ascender, descender, line_gap, avg


def main():
    out = ["// Written by text_reference.py: widths measured by Pillow, tables read from the files.",
           "#pragma once", "", "struct TextWidth { const char* file; int em; const char* text; int width; int monoWidth; };",
           "struct FaceTables { const char* file; int upem; int winAscent; int winDescent; int ascender;"
           " int descender; int lineGap; int averageWidth; };",
           "struct GlyphBits { const char* file; int em; unsigned char c; int width; int height; const char* bits; };",
           "", "static const TextWidth kTextWidths[] = {"]
    for path in FONTS:
        for size in SIZES:
            font = ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)
            for text in TEXTS:
                # Characters one by one: GDI adds advances and applies no kerning.
                width = sum(int(font.getlength(c)) for c in text)
                mono = sum(int(font.getlength(c, mode="1")) for c in text)
                out.append('    {"%s", %d, %s, %d, %d},' % (path, size, c_string(text), width, mono))
    out.append("};")
    out.append("")
    out.append("static const FaceTables kFaceTables[] = {")
    for path in FONTS:
        out.append('    {"%s", %d, %d, %d, %d, %d, %d, %d},' % ((path,) + face_metrics(path)))
    out.append("};")
    out.append("")
    out.append("static const GlyphBits kGlyphBits[] = {")
    for path in FONTS:
        font = ImageFont.truetype(path, GLYPH_SIZE, layout_engine=ImageFont.Layout.BASIC)
        for ch in GLYPHS:
            image = Image.new("1", (GLYPH_SIZE * 3, GLYPH_SIZE * 3), 0)
            draw = ImageDraw.Draw(image)
            draw.fontmode = "1"
            draw.text((GLYPH_SIZE, GLYPH_SIZE), ch, font=font, fill=1)
            box = image.getbbox()
            glyph = image.crop(box)
            bits = "".join("1" if glyph.getpixel((x, y)) else "0"
                           for y in range(glyph.height) for x in range(glyph.width))
            out.append('    {"%s", %d, 0x%02x, %d, %d, "%s"},' % (path, GLYPH_SIZE, ch.encode("cp1252")[0],
                                                                 glyph.width, glyph.height, bits))
    out.append("};")
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
