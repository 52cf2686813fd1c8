#!/usr/bin/python3
"""Draws the report tool's pictures and writes its resource file.

  draw_pictures.py OUTPUT.res [PREVIEW_FOLDER]

Bitmap 164: the 28 tree pictures at 16 x 16, side by side, on magenta (the image list's mask
colour). Bitmap 163: the same at 32 x 32. Icon 128 at 16 and 32 pixels. Strings 61840-61842.
Shapes are drawn without smoothing so that every pixel is either magenta or a picture colour.
"""

import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "resources"))
import respack  # noqa: E402

MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
SILVER = (192, 192, 192)
DARK = (64, 64, 64)
NAVY = (0, 0, 128)
BLUE = (0, 96, 208)
SKY = (96, 160, 240)
TEAL = (0, 128, 128)
GREEN = (0, 160, 0)
DKGREEN = (0, 96, 0)
YELLOW = (255, 208, 0)
FOLDER = (240, 200, 80)
FOLDER_DARK = (176, 128, 32)
RED = (208, 0, 0)
ORANGE = (240, 128, 0)
PURPLE = (128, 0, 160)
PAPER = (255, 255, 240)
BROWN = (128, 64, 0)

PICTURE_COUNT = 28


class Pen:
    """Drawing in a 32-unit square scaled to the picture's size."""

    def __init__(self, draw, left, size):
        self.d = draw
        self.left = left
        self.k = size / 32.0

    def p(self, x, y):
        return (self.left + round(x * self.k), round(y * self.k))

    def box(self, x0, y0, x1, y1):
        a = self.p(x0, y0)
        b = self.p(x1, y1)
        return [a, (max(a[0], b[0] - 1), max(a[1], b[1] - 1))]

    def rect(self, x0, y0, x1, y1, fill=None, outline=None):
        self.d.rectangle(self.box(x0, y0, x1, y1), fill=fill, outline=outline)

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None):
        self.d.ellipse(self.box(x0, y0, x1, y1), fill=fill, outline=outline)

    def poly(self, points, fill=None, outline=None):
        self.d.polygon([self.p(x, y) for x, y in points], fill=fill, outline=outline)

    def line(self, points, fill, width=1):
        self.d.line([self.p(x, y) for x, y in points], fill=fill, width=max(1, round(width * self.k)))


def computer(g):
    g.rect(4, 3, 28, 21, fill=SILVER, outline=BLACK)
    g.rect(7, 6, 25, 18, fill=NAVY)
    g.rect(9, 8, 17, 12, fill=SKY)
    g.rect(13, 21, 19, 24, fill=GREY)
    g.rect(6, 24, 26, 29, fill=SILVER, outline=BLACK)
    g.line([(9, 27), (23, 27)], DARK)


def closed_folder(g):
    g.poly([(2, 8), (12, 8), (15, 11), (30, 11), (30, 27), (2, 27)], fill=FOLDER, outline=FOLDER_DARK)
    g.line([(2, 13), (30, 13)], FOLDER_DARK)


def open_folder(g):
    g.poly([(2, 8), (12, 8), (15, 11), (27, 11), (27, 15), (2, 15)], fill=FOLDER_DARK, outline=FOLDER_DARK)
    g.poly([(2, 27), (7, 15), (31, 15), (26, 27)], fill=FOLDER, outline=FOLDER_DARK)


def leaf(g):
    g.poly([(8, 3), (20, 3), (26, 9), (26, 29), (8, 29)], fill=PAPER, outline=GREY)
    g.poly([(20, 3), (20, 9), (26, 9)], fill=SILVER, outline=GREY)
    for y in (13, 17, 21, 25):
        g.line([(11, y), (23, y)], BLUE)


def general(g):
    g.ellipse(3, 3, 29, 29, fill=BLUE, outline=NAVY)
    g.rect(14, 13, 18, 25, fill=WHITE)
    g.rect(14, 7, 18, 11, fill=WHITE)


def system(g):
    g.rect(3, 5, 29, 27, fill=SILVER, outline=BLACK)
    g.rect(3, 5, 29, 10, fill=NAVY)
    g.rect(24, 6, 28, 9, fill=SILVER)
    g.ellipse(10, 13, 22, 25, fill=GREY, outline=DARK)
    g.ellipse(14, 17, 18, 21, fill=SILVER)
    for x0, y0, x1, y1 in ((15, 11, 17, 14), (15, 24, 17, 27), (8, 18, 11, 20), (21, 18, 24, 20)):
        g.rect(x0, y0, x1, y1, fill=DARK)


def user(g):
    g.ellipse(10, 3, 22, 15, fill=(240, 192, 144), outline=BROWN)
    g.poly([(4, 29), (7, 19), (12, 16), (20, 16), (25, 19), (28, 29)], fill=BLUE, outline=NAVY)


def times(g):
    g.ellipse(3, 3, 29, 29, fill=WHITE, outline=BLACK)
    g.ellipse(5, 5, 27, 27, outline=GREY)
    g.line([(16, 16), (16, 8)], BLACK, 2)
    g.line([(16, 16), (22, 19)], RED, 2)


def processor(g):
    for x in range(9, 24, 4):
        g.line([(x, 3), (x, 29)], GREY, 2)
    for y in range(9, 24, 4):
        g.line([(3, y), (29, y)], GREY, 2)
    g.rect(7, 7, 25, 25, fill=DARK, outline=BLACK)
    g.rect(12, 12, 20, 20, fill=SILVER)


def memory(g):
    g.rect(2, 10, 30, 22, fill=DKGREEN, outline=BLACK)
    for x in (5, 12, 19, 25):
        g.rect(x, 12, x + 4, 18, fill=DARK)
    for x in range(4, 29, 3):
        g.line([(x, 22), (x, 25)], YELLOW)


def drives(g):
    g.rect(2, 11, 30, 24, fill=SILVER, outline=BLACK)
    g.rect(5, 15, 20, 18, fill=DARK)
    g.rect(24, 19, 27, 21, fill=GREEN)
    g.line([(3, 12), (29, 12)], WHITE)


def video(g):
    g.rect(3, 4, 29, 23, fill=SILVER, outline=BLACK)
    bars = (RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE)
    for i, colour in enumerate(bars):
        g.rect(6 + i * 3.33, 7, 6 + (i + 1) * 3.33, 20, fill=colour)
    g.rect(12, 23, 20, 26, fill=GREY)
    g.rect(8, 26, 24, 29, fill=SILVER, outline=BLACK)


def speaker(g, colour=DARK):
    g.rect(4, 12, 10, 20, fill=colour, outline=BLACK)
    g.poly([(10, 12), (18, 5), (18, 27), (10, 20)], fill=colour, outline=BLACK)


def audio(g):
    speaker(g, GREY)
    g.ellipse(21, 8, 29, 16, fill=PURPLE)
    g.rect(27, 3, 29, 12, fill=PURPLE)
    g.ellipse(19, 18, 27, 26, fill=PURPLE)
    g.rect(25, 13, 27, 22, fill=PURPLE)


def sound_in(g):
    g.ellipse(11, 2, 21, 12, fill=DARK, outline=BLACK)
    g.rect(11, 7, 21, 18, fill=DARK)
    g.ellipse(11, 13, 21, 23, fill=DARK, outline=BLACK)
    g.line([(7, 14), (7, 18), (11, 24), (21, 24), (25, 18), (25, 14)], BLACK, 2)
    g.line([(16, 24), (16, 29)], BLACK, 2)
    g.line([(10, 29), (22, 29)], BLACK, 2)


def sound_out(g):
    speaker(g)
    g.line([(21, 11), (23, 16), (21, 21)], BLUE, 2)
    g.line([(25, 7), (28, 16), (25, 25)], BLUE, 2)


def registry(g):
    g.poly([(16, 3), (28, 9), (16, 15), (4, 9)], fill=SKY, outline=NAVY)
    g.poly([(4, 9), (16, 15), (16, 29), (4, 23)], fill=BLUE, outline=NAVY)
    g.poly([(16, 15), (28, 9), (28, 23), (16, 29)], fill=NAVY, outline=NAVY)


def mail(g):
    g.rect(3, 8, 29, 25, fill=WHITE, outline=DARK)
    g.line([(3, 8), (16, 18), (29, 8)], DARK)
    g.line([(3, 25), (12, 16)], GREY)
    g.line([(29, 25), (20, 16)], GREY)


def mci(g):
    g.rect(3, 6, 29, 26, fill=DARK, outline=BLACK)
    for x in range(5, 28, 5):
        g.rect(x, 8, x + 2, 10, fill=WHITE)
        g.rect(x, 22, x + 2, 24, fill=WHITE)
    g.rect(7, 12, 25, 20, fill=SKY)


def processes(g):
    g.rect(2, 3, 22, 19, fill=WHITE, outline=BLACK)
    g.rect(2, 3, 22, 7, fill=NAVY)
    g.rect(10, 13, 30, 29, fill=WHITE, outline=BLACK)
    g.rect(10, 13, 30, 17, fill=TEAL)
    for y in (20, 23, 26):
        g.line([(13, y), (27, y)], GREY)


def startup(g):
    g.line([(8, 3), (8, 29)], DARK, 2)
    g.poly([(9, 4), (27, 9), (9, 15)], fill=GREEN, outline=DKGREEN)


def winini(g):
    g.poly([(6, 3), (22, 3), (27, 8), (27, 29), (6, 29)], fill=WHITE, outline=GREY)
    g.rect(6, 3, 27, 7, fill=TEAL)
    g.line([(9, 12), (14, 12)], DARK)
    g.line([(9, 17), (20, 17)], DARK)
    g.line([(9, 22), (17, 22)], DARK)
    g.rect(17, 10, 24, 14, fill=BLUE)


def start(g):
    g.ellipse(3, 3, 29, 29, fill=GREEN, outline=DKGREEN)
    g.poly([(12, 9), (24, 16), (12, 23)], fill=WHITE)


def document(g):
    g.poly([(6, 3), (20, 3), (26, 9), (26, 29), (6, 29)], fill=WHITE, outline=DARK)
    g.poly([(20, 3), (20, 9), (26, 9)], fill=SILVER, outline=DARK)
    for y in (12, 16, 20, 24):
        g.line([(9, y), (23, y)], BLACK)


def configsys(g):
    g.poly([(6, 3), (20, 3), (26, 9), (26, 29), (6, 29)], fill=WHITE, outline=DARK)
    g.poly([(20, 3), (20, 9), (26, 9)], fill=SILVER, outline=DARK)
    g.ellipse(10, 13, 22, 25, fill=ORANGE, outline=BROWN)
    g.ellipse(14, 17, 18, 21, fill=WHITE)


def misc(g):
    g.rect(3, 12, 29, 27, fill=RED, outline=BLACK)
    g.rect(11, 7, 21, 12, outline=BLACK)
    g.line([(3, 18), (29, 18)], BLACK)
    g.rect(14, 16, 18, 21, fill=SILVER, outline=BLACK)


def speech(g):
    g.ellipse(2, 3, 30, 23, fill=WHITE, outline=BLUE)
    g.poly([(8, 19), (6, 29), (15, 21)], fill=WHITE, outline=BLUE)
    g.line([(8, 12), (24, 12)], BLUE, 2)
    g.line([(8, 16), (19, 16)], BLUE, 2)


def modems(g):
    g.rect(2, 13, 30, 25, fill=SILVER, outline=BLACK)
    for x in (6, 11, 16):
        g.rect(x, 20, x + 3, 22, fill=GREEN)
    g.line([(22, 13), (22, 5)], DARK, 2)
    g.line([(22, 5), (28, 5)], DARK, 2)
    g.line([(26, 20), (28, 20)], RED, 2)


def fonts(g):
    g.poly([(4, 29), (13, 3), (19, 3), (28, 29), (23, 29), (20, 21), (12, 21), (9, 29)], fill=NAVY)
    g.poly([(13, 17), (16, 8), (19, 17)], fill=MAGENTA)


PICTURES = [
    computer, closed_folder, open_folder, leaf, general, system, user, times, processor, memory,
    drives, video, audio, sound_in, sound_out, registry, mail, mci, processes, startup,
    winini, start, document, configsys, misc, speech, modems, fonts,
]
assert len(PICTURES) == PICTURE_COUNT


def strip(size):
    image = Image.new("RGB", (size * PICTURE_COUNT, size), MAGENTA)
    draw = ImageDraw.Draw(image)
    for index, picture in enumerate(PICTURES):
        picture(Pen(draw, index * size, size))
    return image


def icon(size):
    """The tool's icon: the computer with a magnifying glass, on transparent pixels."""
    image = Image.new("RGB", (size, size), MAGENTA)
    draw = ImageDraw.Draw(image)
    g = Pen(draw, 0, size)
    computer(g)
    g.ellipse(14, 12, 28, 26, fill=WHITE, outline=BLACK)
    g.ellipse(16, 14, 26, 24, fill=SKY)
    g.line([(25, 24), (30, 30)], BROWN, 3)
    rgba = image.convert("RGBA")
    pixels = rgba.load()
    for y in range(size):
        for x in range(size):
            if pixels[x, y][:3] == MAGENTA:
                pixels[x, y] = (0, 0, 0, 0)
    return rgba


STRINGS = {
    61840: "Unable to load mail system support.",
    61841: "Mail system DLL is invalid.",
    61842: "Send Mail failed to send message.",
}


def main(argv):
    if len(argv) not in (1, 2):
        raise SystemExit(__doc__)
    res = respack.ResourceFile()
    small, big = strip(16), strip(32)
    res.add_bitmap(164, small)
    res.add_bitmap(163, big)
    icons = [icon(16), icon(32)]
    res.add_icon(128, icons)
    res.add_strings(STRINGS)
    res.write(argv[0])
    if len(argv) == 2:
        os.makedirs(argv[1], exist_ok=True)
        small.save(os.path.join(argv[1], "tree16.png"))
        big.save(os.path.join(argv[1], "tree32.png"))
        for picture in icons:
            picture.save(os.path.join(argv[1], "icon%d.png" % picture.size[0]))


if __name__ == "__main__":
    main(sys.argv[1:])
