#!/usr/bin/python3
"""Draws the installer's pictures and writes its resource file.

  draw_setup.py OUTPUT.res [PREVIEW_FOLDER]

Icons 128 (dialogs) and 130 (main window) at 16 and 32 pixels; bitmaps 136 and 137 (the two
frames of the copy dialog's animation), 140 and 141 (the British and the American flag
beside the welcome page's choices), 142 (the summary's bullet); string 103.
"""

import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "resources"))
import respack  # noqa: E402

NAVY = (0, 36, 125)
RED = (207, 20, 43)
WHITE = (255, 255, 255)
BLUE = (0, 82, 180)
SKY = (110, 170, 240)
YELLOW = (255, 210, 0)
GREEN = (40, 160, 60)
FACE = (192, 192, 192)
GREY = (128, 128, 128)


def disc_icon(size, colour):
    """A disc with a child's smile: the course's installer."""
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    k = size / 32.0
    d.ellipse([1 * k, 1 * k, 30 * k, 30 * k], fill=colour, outline=(0, 0, 0, 255))
    d.ellipse([12 * k, 12 * k, 19 * k, 19 * k], fill=WHITE)
    d.ellipse([8 * k, 7 * k, 12 * k, 11 * k], fill=(0, 0, 0))
    d.ellipse([20 * k, 7 * k, 24 * k, 11 * k], fill=(0, 0, 0))
    d.arc([8 * k, 15 * k, 24 * k, 27 * k], 20, 160, fill=(0, 0, 0), width=max(1, int(2 * k)))
    return image


def british(width, height):
    image = Image.new("RGB", (width, height), NAVY)
    d = ImageDraw.Draw(image)
    d.line([0, 0, width, height], fill=WHITE, width=height // 5)
    d.line([0, height, width, 0], fill=WHITE, width=height // 5)
    d.line([0, 0, width, height], fill=RED, width=height // 12)
    d.line([0, height, width, 0], fill=RED, width=height // 12)
    d.rectangle([width // 2 - height // 6, 0, width // 2 + height // 6, height], fill=WHITE)
    d.rectangle([0, height // 2 - height // 6, width, height // 2 + height // 6], fill=WHITE)
    d.rectangle([width // 2 - height // 10, 0, width // 2 + height // 10, height], fill=RED)
    d.rectangle([0, height // 2 - height // 10, width, height // 2 + height // 10], fill=RED)
    d.rectangle([0, 0, width - 1, height - 1], outline=GREY)
    return image


def american(width, height):
    image = Image.new("RGB", (width, height), WHITE)
    d = ImageDraw.Draw(image)
    stripe = height / 13.0
    for i in range(0, 13, 2):
        d.rectangle([0, round(i * stripe), width, round((i + 1) * stripe) - 1], fill=RED)
    d.rectangle([0, 0, width * 2 // 5, round(7 * stripe) - 1], fill=NAVY)
    for row in range(4):
        for column in range(5):
            x = 2 + column * (width * 2 // 5 - 4) // 5
            y = 2 + row * (round(7 * stripe) - 4) // 4
            d.point([(x + 1, y + 1), (x + 2, y + 1), (x + 1, y + 2), (x + 2, y + 2)], fill=WHITE)
    d.rectangle([0, 0, width - 1, height - 1], outline=GREY)
    return image


def bullet(size):
    image = Image.new("RGB", (size, size), FACE)
    d = ImageDraw.Draw(image)
    d.ellipse([1, 1, size - 2, size - 2], fill=GREEN, outline=(0, 96, 0))
    d.ellipse([3, 3, size // 2, size // 2], fill=(150, 220, 150))
    return image


def animation(width, height, frame):
    """Beads along a line, every other one lit; the two frames light the other half."""
    image = Image.new("RGB", (width, height), FACE)
    d = ImageDraw.Draw(image)
    count = 12
    step = width / count
    radius = min(height // 2 - 2, int(step / 2) - 2)
    for i in range(count):
        cx = int(step * (i + 0.5))
        cy = height // 2
        lit = (i + frame) % 2 == 0
        d.ellipse([cx - radius, cy - radius, cx + radius, cy + radius], fill=YELLOW if lit else SKY,
                  outline=BLUE)
    return image


def main(argv):
    if len(argv) not in (1, 2):
        sys.exit("usage: draw_setup.py OUTPUT.res [PREVIEW_FOLDER]")
    res = respack.ResourceFile()
    res.add_icon(128, [disc_icon(16, BLUE), disc_icon(32, BLUE)])
    res.add_icon(130, [disc_icon(16, RED), disc_icon(32, RED)])
    pictures = {
        136: animation(288, 20, 0),
        137: animation(288, 20, 1),
        140: british(45, 30),
        141: american(45, 30),
        142: bullet(11),
    }
    for rid, picture in pictures.items():
        res.add_bitmap(rid, picture)
    res.add_strings({103: "Property Sheet"})
    res.write(argv[0])
    if len(argv) == 2:
        os.makedirs(argv[1], exist_ok=True)
        for rid, picture in pictures.items():
            picture.save(os.path.join(argv[1], "%d.png" % rid))


if __name__ == "__main__":
    main(sys.argv[1:])
