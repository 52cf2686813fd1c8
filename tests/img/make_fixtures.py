#!/usr/bin/env python3
"""Writes the picture files the codec tests decode, made by PIL and ImageMagick (and, for
the few layouts neither writes, by the small encoders below), each with the pixels an
independent decoder (PIL) reads from it.

    make_fixtures.py OUTDIR

For every NAME.EXT it writes NAME.expect: a line "WIDTH HEIGHT BPP ALPHA" (BPP the depth
the library's decoder must give, ALPHA 1 when the fourth bytes are to be compared) and
then WIDTH x HEIGHT pixels of red, green, blue, alpha bytes."""

import os
import struct
import subprocess
import sys
import warnings
import zlib

from PIL import Image

W, H = 37, 23
warnings.filterwarnings("ignore")


def pattern():
    im = Image.new("RGB", (W, H))
    px = im.load()
    for y in range(H):
        for x in range(W):
            px[x, y] = ((x * 7) % 256, (y * 11) % 256, ((x + y) * 5) % 256)
    return im


def with_alpha():
    im = pattern().convert("RGBA")
    px = im.load()
    for y in range(H):
        for x in range(W):
            r, g, b, _ = px[x, y]
            px[x, y] = (r, g, b, (x * 17 + y * 3) % 256)
    return im


def paletted(colors, size=(W, H)):
    im = Image.new("P", size)
    pal = []
    for i in range(colors):
        pal += [(i * 53 + 7) % 256, (i * 97 + 3) % 256, (i * 31 + 11) % 256]
    im.putpalette(pal + [0] * (768 - len(pal)))
    px = im.load()
    for y in range(size[1]):
        for x in range(size[0]):
            px[x, y] = (x + 3 * y) % colors
    return im


def grey(levels=256):
    im = Image.new("L", (W, H))
    px = im.load()
    step = 255 // (levels - 1)
    for y in range(H):
        for x in range(W):
            px[x, y] = ((x + 2 * y) % levels) * step
    return im


OUT = sys.argv[1]
os.makedirs(OUT, exist_ok=True)


def path(name):
    return os.path.join(OUT, name)


def expect(name, bpp, rgba=None, check_alpha=False, source=None):
    """rgba: an RGBA image with the expected pixels; by default PIL's reading of the file."""
    if rgba is None:
        im = Image.open(path(source or name))
        im.load()
        if im.mode in ("I;16", "I;16B", "I"):
            im = im.point(lambda v: v / 256).convert("L")
        rgba = im.convert("RGBA") if check_alpha else im.convert("RGB").convert("RGBA")
    base = os.path.splitext(name)[0]
    with open(path(base + ".expect"), "wb") as f:
        f.write(b"%d %d %d %d\n" % (rgba.width, rgba.height, bpp, 1 if check_alpha else 0))
        f.write(rgba.tobytes())


def magick(*args):
    subprocess.run(["convert"] + list(args), check=True)


def png_file(name, width, height, depth, ctype, rows, interlace=0, chunks=()):
    """A PNG of unfiltered rows (each a bytes object), written here for the layouts the
    tools reduce (16-bit samples whose low byte adds nothing)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + r for r in rows)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, ctype, 0, 0, interlace))
    for kind, payload in chunks:
        data += chunk(kind, payload)
    data += chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")
    open(path(name), "wb").write(data)


def sixteen(v, x, y):
    # A 16-bit sample whose high byte is v: stripping it to 8 bits must give v.
    return struct.pack(">H", v << 8 | (x * 13 + y * 7) & 0xFF)


def png_header(name):
    d = open(path(name), "rb").read()
    w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", d[16:29])
    return depth, ctype, interlace


# PNG
src = path("source.png")
pattern().save(src)
pattern().save(path("png_rgb8.png"))
expect("png_rgb8.png", 24)
magick(src, "-interlace", "PNG", path("png_rgb8_interlaced.png"))
assert png_header("png_rgb8_interlaced.png") == (8, 2, 1)
expect("png_rgb8_interlaced.png", 24)
with_alpha().save(path("png_rgba8.png"))
expect("png_rgba8.png", 32, check_alpha=True)
# Alphas of 0 and 255 only: composed over white they are white or the colour itself.
binary = pattern().convert("RGBA")
px = binary.load()
for y in range(H):
    for x in range(W):
        r, g, b, _ = px[x, y]
        px[x, y] = (r, g, b, 0 if (x + y) % 3 == 0 else 255)
binary.save(path("png_rgba_binary.png"))
white = Image.new("RGBA", (W, H), (255, 255, 255, 255))
expect("png_rgba_binary.png", 24, rgba=Image.alpha_composite(white, binary))
grey().convert("1").save(path("png_grey1.png"))
assert png_header("png_grey1.png")[:2] == (1, 0)
expect("png_grey1.png", 1)
grey(16).save(path("grey16levels.png"))
magick(path("grey16levels.png"), "-depth", "4", path("png_grey4.png"))
assert png_header("png_grey4.png")[:2] == (4, 0)
expect("png_grey4.png", 4)
grey().save(path("png_grey8.png"))
expect("png_grey8.png", 8)
g16 = Image.new("I;16", (W, H))
g16px = g16.load()
gpx = grey().load()
for y in range(H):
    for x in range(W):
        g16px[x, y] = gpx[x, y] * 257
g16.save(path("png_grey16.png"))
assert png_header("png_grey16.png")[:2] == (16, 0)
expect("png_grey16.png", 8, rgba=grey().convert("RGBA"))
la = Image.merge("LA", (grey(), grey().point(lambda v: 255 - v)))
la.save(path("png_greyalpha8.png"))
assert png_header("png_greyalpha8.png")[:2] == (8, 4)
expect("png_greyalpha8.png", 8, rgba=grey().convert("RGBA"))
png_file("png_greyalpha16.png", W, H, 16, 4,
         [b"".join(sixteen(grey().getpixel((x, y)), x, y) + sixteen(x * 5 % 256, x, y) for x in range(W))
          for y in range(H)])
expect("png_greyalpha16.png", 8, rgba=grey().convert("RGBA"))
paletted(2).save(path("png_pal1.png"), bits=1)
assert png_header("png_pal1.png")[:2] == (1, 3)
expect("png_pal1.png", 1)
# A 4-bit palette of 11 entries (PIL would pad it to 16).
pal11 = paletted(11)
png_file("png_pal4.png", W, H, 4, 3,
         [bytes((pal11.getpixel((x, y)) << 4 | (pal11.getpixel((x + 1, y)) if x + 1 < W else 0))
                for x in range(0, W, 2)) for y in range(H)],
         chunks=[(b"PLTE", bytes(pal11.getpalette()[:33]))])
expect("png_pal4.png", 4)
paletted(200).save(path("png_pal8.png"))
assert png_header("png_pal8.png")[:2] == (8, 3)
expect("png_pal8.png", 8)
paletted(16).save(path("png_pal_trns.png"), bits=4, transparency=bytes([0, 128, 255]))
expect("png_pal_trns.png", 4)
pattern().save(path("png_rgb_trns.png"), transparency=(7, 11, 5))
expect("png_rgb_trns.png", 24)
grey().save(path("png_grey_trns.png"), transparency=40)
expect("png_grey_trns.png", 8)
png_file("png_rgb16.png", W, H, 16, 2,
         [b"".join(b"".join(sixteen(c, x, y) for c in pattern().getpixel((x, y))) for x in range(W))
          for y in range(H)])
expect("png_rgb16.png", 24, rgba=pattern().convert("RGBA"))
png_file("png_rgba16.png", W, H, 16, 6,
         [b"".join(b"".join(sixteen(c, x, y) for c in with_alpha().getpixel((x, y))) for x in range(W))
          for y in range(H)])
expect("png_rgba16.png", 32, rgba=with_alpha(), check_alpha=True)
grey(4).save(path("grey4levels.png"))
magick(path("grey4levels.png"), "-depth", "2", path("png_grey2.png"))
assert png_header("png_grey2.png")[:2] == (2, 0)

# JPEG
pattern().save(path("jpg_baseline.jpg"), quality=90)
expect("jpg_baseline.jpg", 24)
pattern().save(path("jpg_progressive.jpg"), quality=85, progressive=True)
expect("jpg_progressive.jpg", 24)
pattern().save(path("jpg_444.jpg"), quality=95, subsampling=0)
expect("jpg_444.jpg", 24)
grey().save(path("jpg_grey.jpg"), quality=90)
expect("jpg_grey.jpg", 24)
pattern().convert("CMYK").save(path("jpg_cmyk.jpg"))

# BMP
grey().convert("1").save(path("bmp_1.bmp"))
expect("bmp_1.bmp", 1)
magick(src, "-colors", "16", "-type", "palette", "BMP3:" + path("bmp_4.bmp"))
assert struct.unpack("<H", open(path("bmp_4.bmp"), "rb").read()[28:30])[0] == 4
expect("bmp_4.bmp", 4)
paletted(200).save(path("bmp_8.bmp"))
expect("bmp_8.bmp", 8)
pattern().save(path("bmp_24.bmp"))
expect("bmp_24.bmp", 24)
with_alpha().save(path("bmp_32.bmp"))
expect("bmp_32.bmp", 32, rgba=with_alpha(), check_alpha=True)
magick(src, "-colors", "200", "-type", "palette", "-compress", "RLE", "BMP3:" + path("bmp_rle8.bmp"))
assert struct.unpack("<I", open(path("bmp_rle8.bmp"), "rb").read()[30:34])[0] == 1
expect("bmp_rle8.bmp", 8)
magick(src, "BMP2:" + path("bmp_core24.bmp"))
assert struct.unpack("<I", open(path("bmp_core24.bmp"), "rb").read()[14:18])[0] == 12
expect("bmp_core24.bmp", 24)
magick(src, "-colors", "200", "-type", "palette", "BMP2:" + path("bmp_core8.bmp"))
assert struct.unpack("<H", open(path("bmp_core8.bmp"), "rb").read()[24:26])[0] == 8
expect("bmp_core8.bmp", 8)


def bmp_file(name, width, height, bpp, compression, table, pixels, masks=b""):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, compression, len(pixels), 0, 0,
                       len(table) // 4, 0)
    offset = 14 + 40 + len(masks) + len(table)
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    with open(path(name), "wb") as f:
        f.write(head + info + masks + table + pixels)


# Top-down: the 24-bit rows in file order from the top, with a negative height.
rows = []
for y in range(H):
    row = b"".join(bytes((b, g, r)) for (r, g, b) in (pattern().getpixel((x, y)) for x in range(W)))
    rows.append(row + b"\0" * ((4 - len(row) % 4) % 4))
bmp_file("bmp_topdown.bmp", W, -H, 24, 0, b"", b"".join(rows))
expect("bmp_topdown.bmp", 24, rgba=pattern().convert("RGBA"))

# RLE4, bottom-up: absolute runs of up to six pixels, and an encoded run (which alternates
# the two nibbles of its byte) for the last one or two pixels of a row.
p16 = paletted(16)
table = b"".join(bytes((b, g, r, 0)) for r, g, b in zip(*[iter(p16.getpalette()[:48])] * 3))
data = b""
for y in reversed(range(H)):
    x = 0
    while x < W:
        n = min(6, W - x)
        values = [p16.getpixel((x + k, y)) for k in range(n)]
        if n >= 3:
            data += bytes((0, n))
            packed = bytes((values[k] << 4 | (values[k + 1] if k + 1 < n else 0)) for k in range(0, n, 2))
            data += packed + (b"\0" if len(packed) % 2 else b"")
        else:
            data += bytes((n, values[0] << 4 | (values[1] if n > 1 else 0)))
        x += n
    data += b"\0\0"
data += b"\0\1"
bmp_file("bmp_rle4.bmp", W, H, 4, 2, table, data)
expect("bmp_rle4.bmp", 4, rgba=p16.convert("RGBA"))

# 5-6-5 bit fields: 16-bit pixels with their masks; the image holds them as 5-5-5.
rows = []
expected = Image.new("RGB", (W, H))
epx = expected.load()
for y in reversed(range(H)):
    row = b""
    for x in range(W):
        r, g, b = pattern().getpixel((x, y))
        r5, g6, b5 = r >> 3, g >> 2, b >> 3
        row += struct.pack("<H", r5 << 11 | g6 << 5 | b5)
        # 5-5-5 keeps the high five bits of each channel, widened with three zero bits.
        epx[x, y] = (r5 << 3, (g6 >> 1) << 3, b5 << 3)
    rows.append(row + b"\0" * ((4 - len(row) % 4) % 4))
bmp_file("bmp_565.bmp", W, H, 16, 3, b"", b"".join(rows), struct.pack("<III", 0xF800, 0x07E0, 0x001F))
expect("bmp_565.bmp", 16, rgba=expected.convert("RGBA"))

# GIF
paletted(16).save(path("gif_p16.gif"), interlace=0)
expect("gif_p16.gif", 8)
paletted(16).save(path("gif_interlaced.gif"), interlace=1)
assert open(path("gif_interlaced.gif"), "rb").read().find(b"\x2c") > 0
expect("gif_interlaced.gif", 8)
paletted(2).save(path("gif_2col.gif"), interlace=0)
expect("gif_2col.gif", 8)
paletted(16).save(path("gif_transparent.gif"), interlace=0, transparency=5)
expect("gif_transparent.gif", 8)
first, second = paletted(16), paletted(8)
first.save(path("gif_two.gif"), save_all=True, append_images=[second], interlace=0)
expect("gif_two.gif", 8, rgba=paletted(16).convert("RGBA"))
noise = Image.new("P", (300, 200))
noise.putpalette([(i * 7 + j) % 256 for i in range(256) for j in range(3)])
npx = noise.load()
state = 12345
for y in range(200):
    for x in range(300):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        npx[x, y] = (state >> 16) % 256
noise.save(path("gif_full_table.gif"), interlace=0)
expect("gif_full_table.gif", 8)
# The global table moved into the first image's local table.
d = bytearray(open(path("gif_p16.gif"), "rb").read())
flags = d[10]
size = 3 << ((flags & 7) + 1)
table = d[13:13 + size]
d[10] = flags & 0x7F
del d[13:13 + size]
at = d.index(b"\x2c", 13)
d[at + 9] = 0x80 | (flags & 7)
d[at + 10:at + 10] = table
open(path("gif_local.gif"), "wb").write(bytes(d))
expect("gif_local.gif", 8, source="gif_p16.gif")

# PCX
grey().convert("1").save(path("pcx_1.pcx"))
expect("pcx_1.pcx", 1)
paletted(200).save(path("pcx_8.pcx"))
expect("pcx_8.pcx", 8)
pattern().save(path("pcx_24.pcx"))
expect("pcx_24.pcx", 24)
magick(src, "-colors", "100", "-type", "palette", "PCX:" + path("pcx_magick8.pcx"))
expect("pcx_magick8.pcx", 8)


def pcx_rle(line):
    out, i = b"", 0
    while i < len(line):
        n = 1
        while i + n < len(line) and n < 63 and line[i + n] == line[i]:
            n += 1
        out += bytes((line[i],)) if n == 1 and line[i] < 0xC0 else bytes((0xC0 + n, line[i]))
        i += n
    return out


# Four planes of one bit: plane k holds bit k of each pixel's index.
bpl = (W + 7) // 8 + 1
head = bytearray(128)
head[0:4] = bytes((10, 5, 1, 1))
head[4:12] = struct.pack("<hhhh", 0, 0, W - 1, H - 1)
pal16 = p16.getpalette()[:48]
head[16:64] = bytes(pal16)
head[65] = 4
head[66:68] = struct.pack("<h", bpl)
body = b""
for y in range(H):
    planes = [bytearray(bpl) for _ in range(4)]
    for x in range(W):
        v = p16.getpixel((x, y))
        for k in range(4):
            if v >> k & 1:
                planes[k][x // 8] |= 0x80 >> (x % 8)
    body += pcx_rle(b"".join(planes))
open(path("pcx_4planes.pcx"), "wb").write(bytes(head) + body)
expect("pcx_4planes.pcx", 4, rgba=p16.convert("RGBA"))

# Resampling goldens from the second writing of the formulas: 24-bit sources of random
# channels, modes 1 (bilinear), 2 (area, cubic) and 3 (area, linear).
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import resample_reference  # noqa: E402

state = 2718
sizes = [(5, 4, 11, 9), (13, 11, 4, 5), (7, 3, 3, 8), (6, 6, 6, 6), (1, 1, 3, 2), (1, 5, 4, 2), (9, 7, 13, 5),
         (2, 2, 7, 7), (17, 3, 5, 12)]
number = 0
for sw, sh, dw, dh in sizes:
    for mode in (1, 2, 3):
        channels = []
        for _ in range(3):
            plane = []
            for y in range(sh):
                row = []
                for x in range(sw):
                    state = (state * 1103515245 + 12345) & 0x7FFFFFFF
                    row.append((state >> 16) % 256 if (x + y) % 3 else 255 * ((x // 2 + y) % 2))
                plane.append(row)
            channels.append(plane)
        if mode == 1:
            results = [resample_reference.bilinear(c, sw, sh, dw, dh) for c in channels]
        else:
            results = [resample_reference.area(c, sw, sh, dw, dh, mode == 2) for c in channels]
        with open(path("resample_%02d.case" % number), "wb") as f:
            f.write(b"%d %d %d %d %d\n" % (sw, sh, dw, dh, mode))
            f.write(bytes(channels[c][y][x] for y in range(sh) for x in range(sw) for c in range(3)))
            f.write(bytes(results[c][y][x] for y in range(dh) for x in range(dw) for c in range(3)))
        number += 1

open(path("stamp"), "w").write("ok\n")
