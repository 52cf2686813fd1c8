"""The sample course: a small course tree drawn, spoken and written from nothing but free
tools, laid out as an installed course is (hard-disk copy, standard disc, lesson disc and
the program's profile).

    course.py <folder>

writes, below the folder:
    bin/Tovi.ini        the profile, with the drive-letter roots of an installed course
    C/Tovi/             the hard-disk copy (PATHHD "C:\\Tovi")
    D/                  the standard disc (PATHMAIN "D:\\")
    E/                  the lesson disc (PATHLESSON "E:\\")
    drives              the TOVI_DRIVES value that maps C:, D: and E: onto the three folders

Description files name pictures and folders root-relative ("\\Home\\_Image\\Menu"), so the
program finds them under whichever root holds them.
"""

import os
import sys
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw, ImageFilter

import paint
import sounds

W, H = 1024, 768  # the design space

# Word zones of the place screens: zone value, vocabulary picture name, emoji, design box.
PLACES = {
    "bedroom": [
        (1, "bed", "\U0001F6CF", (560, 380, 940, 640)),
        (2, "teddy", "\U0001F9F8", (150, 470, 300, 640)),
        (3, "ball", "\u26BD", (380, 590, 490, 700)),
        (4, "book", "\U0001F4D5", (125, 215, 225, 300)),
        (5, "clock", "\u23F0", (640, 110, 760, 230)),
    ],
    "garden": [
        (1, "tree", "\U0001F333", (60, 150, 400, 620)),
        (2, "flower", "\U0001F33B", (520, 450, 640, 650)),
        (3, "butterfly", "\U0001F98B", (700, 260, 800, 350)),
        (4, "bird", "\U0001F426", (450, 150, 560, 240)),
        (5, "sun", "\u2600", (830, 40, 990, 200)),
    ],
}
# The garden's butterfly flaps: it is a background animation, not part of the background.
ANIMATED = {("garden", "butterfly")}

ENGLISH = {
    "bed": "bed", "teddy": "teddy bear", "ball": "ball", "book": "book", "clock": "clock",
    "tree": "tree", "flower": "flower", "butterfly": "butterfly", "bird": "bird", "sun": "sun",
}
FRENCH = {
    "bed": "le lit", "teddy": "le nounours", "ball": "le ballon", "book": "le livre", "clock": "le r\u00e9veil",
    "tree": "l'arbre", "flower": "la fleur", "butterfly": "le papillon", "bird": "l'oiseau", "sun": "le soleil",
}

# Menu items (picture, emoji, badge colours, action) of the worlds' place screens; the
# loader adds the help button after them.
MENU_ITEMS = [
    ("MenuHome", "\U0001F3E0", ((255, 214, 120), (240, 140, 40)), "stop"),
    ("MenuBedroom", "\U0001F6CF", ((190, 170, 255), (120, 90, 220)), "play place bedroom"),
    ("MenuGarden", "\U0001F33B", ((170, 235, 140), (70, 170, 60)), "play place garden"),
    ("MenuLesson", "\U0001F4D6", ((140, 210, 255), (40, 130, 220)), "play lesson lesson"),
    ("MenuKaraoke", "\U0001F3A4", ((255, 190, 230), (200, 80, 170)), "play karaoke karaoke"),
]
ITEM = 72  # a menu item's frame, design pixels
MENU_PANEL = (480, 100)


# ---------------------------------------------------------------------------------------
# Files

class Tree:
    def __init__(self, out):
        self.out = os.path.abspath(out)
        self.hd = os.path.join(self.out, "C", "Tovi")
        self.main = os.path.join(self.out, "D")
        self.lesson = os.path.join(self.out, "E")
        self.bin = os.path.join(self.out, "bin")

    def path(self, root, *parts):
        p = os.path.join(root, *parts)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        return p


def write_ini(path, sections):
    """An ini file as Windows tools write it: CR LF line ends, Windows-1252 text."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = []
    for name, keys in sections:
        if lines:
            lines.append("")
        lines.append("[%s]" % name)
        lines += ["%s=%s" % (k, v) for k, v in keys]
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))


# ---------------------------------------------------------------------------------------
# Pictures

def badge(size, top, bottom, symbol, state, ring=(255, 255, 255)):
    """A round button face: 0 normal, 1 pointer over (lit, with a yellow halo), 2 pressed
    (darker, sunk), 3 selected (a golden ring)."""
    w, h = size
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    pad = max(4, w // 12)
    dy = 3 if state == 2 else 0
    box = (pad, pad + dy, w - pad, h - pad + dy)
    if state == 1:
        im.alpha_composite(paint.radial_glow(size, (w / 2, h / 2), w / 2, (255, 180, 0), 255))
    circle = paint.ellipse_mask(size, box)
    if state != 2:
        im.alpha_composite(paint.shadow(circle, (0, 3), blur=2, opacity=110))
    edge = (255, 200, 40) if state in (1, 3) else ring
    paint.fill_masked(im, circle, edge)
    inner_pad = pad + max(3, w // 20) + (2 if state == 3 else 0)
    inner = paint.ellipse_mask(size, (inner_pad, inner_pad + dy, w - inner_pad, h - inner_pad + dy))
    face = paint.vertical_gradient(size, [(0, top), (1, bottom)])
    if state == 1:
        face = paint.brighten(face, 0.18)
    elif state == 2:
        face = paint.brighten(face, -0.18)
    paint.fill_masked(im, inner, face)
    gloss = paint.ellipse_mask(size, (inner_pad + w * 0.12, inner_pad + dy + h * 0.05,
                                      w - inner_pad - w * 0.12, h * 0.5 + dy))
    paint.fill_masked(im, gloss.point(lambda v: v * 60 // 255), (255, 255, 255))
    if isinstance(symbol, Image.Image):
        sym = symbol
    else:
        sym = paint.emoji(symbol, (int(w * 0.52), int(h * 0.52)))
    if state == 1:
        sym = paint.scaled(sym, 1.1)
    paint.paste_centred(im, sym, (w / 2, h / 2 + dy))
    return paint.no_pure_black(im)


def button_sheet(size, top, bottom, symbol, states):
    return paint.stack([badge(size, top, bottom, symbol, s) for s in range(states)])


def digit_symbol(size, n):
    """Stars for a level: n small stars on a transparent picture."""
    w, h = size
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    star = paint.emoji("\u2B50", (int(w * (0.4 if n == 1 else 0.24)), int(h * (0.4 if n == 1 else 0.24))))
    spots = {1: [(0.5, 0.5)], 2: [(0.37, 0.5), (0.63, 0.5)], 3: [(0.5, 0.37), (0.37, 0.61), (0.63, 0.61)]}[n]
    for x, y in spots:
        paint.paste_centred(im, star, (w * x, h * y))
    return im


def text_symbol(size, words, colour=(255, 255, 255)):
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    paint.text(im, (size[0] / 2, size[1] / 2 - 2), words, int(size[1] * 0.8), colour,
               outline=(60, 40, 120), outline_width=2)
    return im


def signalization():
    """The tab at the bottom-left corner that opens the menu: 120 x 26 from (50, 742)."""
    w, h = 120, 26
    big = Image.new("RGBA", (w, h + 14), (0, 0, 0, 0))
    tab = paint.panel((w, h + 14), 13, (255, 200, 90), (240, 120, 40), border=(255, 255, 255),
                      border_width=2)
    big.alpha_composite(tab)
    im = big.crop((0, 0, w, h))
    draw = ImageDraw.Draw(im)
    for i, x in enumerate((42, 60, 78)):
        c = [(255, 255, 255), (255, 250, 200), (255, 255, 255)][i]
        draw.ellipse([x - 5, 8, x + 5, 18], fill=c + (255,))
    return paint.no_pure_black(im)


def menu_panel():
    w, h = MENU_PANEL
    im = paint.panel((w, h), 26, (255, 247, 215), (255, 214, 150), border=(250, 150, 60), border_width=4)
    # Dots along the rim, like stitching on a cushion.
    draw = ImageDraw.Draw(im)
    for x in range(24, w - 20, 22):
        draw.ellipse([x - 2, 9, x + 2, 13], fill=(255, 180, 90, 255))
        draw.ellipse([x - 2, h - 13, x + 2, h - 9], fill=(255, 180, 90, 255))
    return paint.no_pure_black(im)


def word_card():
    """The card that shows a clicked word: picture area (18, 24)-(194, 168), text area
    (18, 172)-(194, 244)."""
    w, h = 212, 262
    im = paint.panel((w, h), 22, (255, 255, 255), (255, 246, 225), border=(90, 170, 240), border_width=6)
    pic = paint.rounded_mask((w, h), 14)
    area = Image.new("L", (w, h), 0)
    area.paste(paint.rounded_mask((176, 144), 14), (18, 24))
    paint.fill_masked(im, area, paint.vertical_gradient((w, h), [(0, (225, 242, 255)), (1, (200, 228, 255))]))
    band = Image.new("L", (w, h), 0)
    band.paste(paint.rounded_mask((176, 72), 14), (18, 172))
    paint.fill_masked(im, band, (255, 244, 190))
    del pic
    return im


def disc_prompt():
    """The prompt for the other disc. Its two lines are centred on (299, 84) in a box from
    (118, 40) to (480, 128), growing up and down as they wrap; its stop button sits at
    (506, 294)."""
    w, h = 600, 380
    im = paint.panel((w, h), 34, (236, 226, 255), (200, 180, 250), border=(130, 90, 220), border_width=7)
    box = Image.new("L", (w, h), 0)
    box.paste(paint.rounded_mask((440, 164), 22), (79, 12))
    paint.fill_masked(im, box, (255, 255, 255))
    # The disc and the drive it goes into.
    tray = Image.new("L", (w, h), 0)
    tray.paste(paint.rounded_mask((200, 30), 12), (60, 330))
    paint.fill_masked(im, tray, (110, 100, 150))
    paint.paste_centred(im, paint.emoji("\U0001F4BF", (140, 140)), (160, 265))
    arrow = paint.shape_mask((w, h), lambda d, s: d.polygon(
        [(p[0] * s, p[1] * s) for p in ((260, 252), (305, 252), (305, 232), (345, 268), (305, 304), (305, 284),
                                         (260, 284))], fill=255))
    paint.fill_masked(im, arrow, (255, 160, 60))
    paint.paste_centred(im, paint.emoji("\U0001F4BB", (110, 110)), (420, 262))
    return paint.no_pure_black(im)


def stop_button():
    """Three frames of the prompt's stop button, one above the other, growing and glowing."""
    frames = []
    for i, grow in enumerate((0.86, 0.93, 1.0)):
        size = (72, 72)
        im = Image.new("RGBA", size, (0, 0, 0, 0))
        if i:
            im.alpha_composite(paint.radial_glow(size, (36, 36), 36, (255, 220, 120), 90 * i))
        face = badge((int(72 * grow), int(72 * grow)), (255, 120, 110), (210, 30, 40), "\u270B", 0)
        paint.paste_centred(im, face, (36, 36))
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def name_field():
    """The identification screen's name field: one state."""
    w, h = 400, 72
    return paint.panel((w, h), 30, (255, 255, 255), (238, 246, 255), border=(90, 160, 235), border_width=5)


def sky(size, top=(110, 185, 255), bottom=(215, 240, 255)):
    return paint.vertical_gradient(size, [(0, top), (0.65, bottom), (1, bottom)])


def clouds(im, spots):
    layer = Image.new("RGBA", im.size, (255, 255, 255, 0))
    draw = ImageDraw.Draw(layer)
    for x, y, s in spots:
        for dx, dy, r in ((0, 0, 1.0), (-0.9, 0.25, 0.7), (0.9, 0.25, 0.75), (0.4, -0.35, 0.7), (-0.4, -0.25, 0.6)):
            rr = 40 * s * r
            cx, cy = x + dx * 40 * s, y + dy * 40 * s
            draw.ellipse([cx - rr * 1.3, cy - rr, cx + rr * 1.3, cy + rr], fill=(255, 255, 255, 235))
    im.alpha_composite(layer.filter(ImageFilter.GaussianBlur(2)))


def hills(im, top, layers):
    """Rolling hills: each layer (y, colour top, colour bottom, bumps[(x, r)])."""
    for y0, c0, c1, bumps in layers:
        mask = Image.new("L", im.size, 0)
        draw = ImageDraw.Draw(mask)
        draw.rectangle([0, y0, im.width, im.height], fill=255)
        for x, r in bumps:
            draw.ellipse([x - r, y0 - r * 0.35, x + r, y0 + r * 0.35], fill=255)
        mask = mask.filter(ImageFilter.GaussianBlur(1.5))
        paint.fill_masked(im, mask, paint.vertical_gradient(im.size, [(0, c0), (top, c0), (1, c1)]))


def place_objects(place, im, zones):
    """Draws the place's objects on the background and their zones (value, else 0xFF)."""
    for value, word, symbol, box in PLACES[place]:
        x0, y0, x1, y1 = box
        pic = paint.emoji(symbol, (x1 - x0, y1 - y0))
        if (place, word) not in ANIMATED:
            shade = paint.shadow(pic.getchannel("A"), (0, 6), blur=5, opacity=80)
            im.alpha_composite(shade, (x0, y0))
            im.alpha_composite(pic, (x0, y0))
        # A little wider than the object, so that small fingers on a mouse still hit it.
        solid = pic.getchannel("A").point(lambda a: 255 if a >= 96 else 0).filter(ImageFilter.MaxFilter(9))
        zone = Image.new("L", solid.size, value)
        zones.paste(zone, (x0, y0), solid)


def butterfly_frames(box):
    """Four frames of the garden's butterfly, side by side: wings open, closing, closed,
    closing (the frame-sequence text walks them back and forth)."""
    w, h = box[2] - box[0], box[3] - box[1]
    full = paint.emoji("\U0001F98B", (w, h))
    frames = []
    for squeeze in (1.0, 0.72, 0.42, 0.72):
        f = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        narrow = full.convert("RGBa").resize((max(1, int(w * squeeze)), h), Image.LANCZOS).convert("RGBA")
        f.alpha_composite(narrow, ((w - narrow.width) // 2, 0))
        frames.append(paint.no_pure_black(f))
    return paint.side_by_side(frames)


def bedroom():
    im = paint.vertical_gradient((W, H), [(0, (236, 222, 252)), (0.67, (214, 198, 246)), (1, (214, 198, 246))])
    draw = ImageDraw.Draw(im)
    for y in range(40, 520, 60):  # wallpaper: rows of pale stars
        for x in range((y // 60) % 2 * 40 + 20, W, 80):
            draw.ellipse([x - 4, y - 4, x + 4, y + 4], fill=(246, 238, 255, 255))
    floor = paint.vertical_gradient((W, H - 520), [(0, (214, 160, 110)), (1, (176, 118, 76))])
    im.alpha_composite(floor, (0, 520))
    draw = ImageDraw.Draw(im)
    for i, y in enumerate(range(560, H, 52)):
        draw.line([(0, y), (W, y)], fill=(160, 105, 66, 255), width=3)
        for x in range((i % 2) * 150 + 60, W, 300):
            draw.line([(x, y - 52), (x, y)], fill=(168, 112, 70, 255), width=3)
    draw.rectangle([0, 512, W, 526], fill=(255, 250, 240, 255))
    # Window with a day sky and curtains.
    win = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    frame_mask = Image.new("L", (W, H), 0)
    frame_mask.paste(paint.rounded_mask((232, 232), 22), (294, 84))
    paint.fill_masked(win, frame_mask, (255, 255, 255))
    glass = Image.new("L", (W, H), 0)
    glass.paste(paint.rounded_mask((204, 204), 14), (308, 98))
    paint.fill_masked(win, glass, sky((W, H), (90, 170, 250), (190, 230, 255)).crop((0, 0, W, H)))
    im.alpha_composite(paint.shadow(frame_mask, (0, 6), 6, 70))
    im.alpha_composite(win)
    clouds(im, [(370, 170, 0.6), (450, 240, 0.45)])
    draw = ImageDraw.Draw(im)
    draw.rectangle([407, 98, 413, 302], fill=(255, 255, 255, 255))
    draw.rectangle([308, 196, 512, 202], fill=(255, 255, 255, 255))
    for x0 in (262, 498):
        curtain = paint.panel((60, 270), 20, (255, 170, 200), (240, 120, 170))
        im.alpha_composite(curtain, (x0, 70))
    draw = ImageDraw.Draw(im)
    draw.rounded_rectangle([250, 62, 570, 74], radius=6, fill=(200, 130, 90, 255))
    # Shelf for the book; rug on the floor.
    draw.rounded_rectangle([100, 300, 262, 314], radius=5, fill=(180, 120, 80, 255))
    rug = Image.new("L", (W, H), 0)
    rug.paste(paint.ellipse_mask((470, 150), (0, 0, 470, 150)), (300, 600))
    paint.fill_masked(im, rug, paint.vertical_gradient((W, H), [(0, (255, 210, 140)), (1, (255, 160, 150))]))
    inner = Image.new("L", (W, H), 0)
    inner.paste(paint.ellipse_mask((410, 110), (0, 0, 410, 110)), (330, 620))
    paint.fill_masked(im, inner, (255, 236, 180))
    zones = Image.new("L", (W, H), 255)
    place_objects("bedroom", im, zones)
    return im, zones


def garden():
    im = sky((W, H))
    clouds(im, [(240, 110, 1.0), (600, 70, 0.8), (420, 190, 0.5)])
    hills(im, 0.6, [
        (410, (160, 220, 120), (120, 190, 90), [(120, 160), (420, 220), (760, 180), (1000, 200)]),
    ])
    draw = ImageDraw.Draw(im)
    for x in range(0, W + 1, 46):  # white fence
        draw.rounded_rectangle([x, 380, x + 26, 470], radius=10, fill=(255, 255, 255, 255))
    draw.rectangle([0, 405, W, 417], fill=(250, 250, 245, 255))
    draw.rectangle([0, 440, W, 452], fill=(250, 250, 245, 255))
    hills(im, 0.7, [
        (500, (130, 205, 95), (80, 160, 60), [(250, 300), (700, 340), (1050, 250)]),
    ])
    # Stepping stones and little flowers in the grass.
    draw = ImageDraw.Draw(im)
    for i, (x, y) in enumerate([(430, 720), (500, 670), (580, 630), (660, 600), (740, 580)]):
        r = 34 - i * 4
        draw.ellipse([x - r, y - r * 0.45, x + r, y + r * 0.45], fill=(230, 220, 200, 255))
    for x, y, c in [(90, 690, "\U0001F337"), (300, 640, "\U0001F33C"), (880, 650, "\U0001F337"),
                    (960, 560, "\U0001F33C"), (820, 720, "\U0001F33C"), (200, 740, "\U0001F33C")]:
        paint.paste_centred(im, paint.emoji(c, (44, 44)), (x, y))
    zones = Image.new("L", (W, H), 255)
    place_objects("garden", im, zones)
    return im, zones


def home():
    im = sky((W, H))
    im.alpha_composite(paint.radial_glow((W, H), (890, 110), 150, (255, 250, 180), 230))
    sun = paint.ellipse_mask((W, H), (830, 50, 950, 170))
    paint.fill_masked(im, sun, (255, 214, 60))
    clouds(im, [(200, 110, 1.0), (560, 80, 0.8)])
    hills(im, 0.6, [
        (560, (150, 215, 110), (110, 185, 85), [(150, 200), (520, 260), (900, 230)]),
        (640, (120, 200, 90), (80, 160, 60), [(50, 200), (450, 250), (1000, 260)]),
    ])
    house = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    body = Image.new("L", (W, H), 0)
    body.paste(paint.rounded_mask((410, 370), 16), (110, 260))
    im.alpha_composite(paint.shadow(body, (8, 8), 8, 80))
    paint.fill_masked(house, body, paint.vertical_gradient((W, H), [(0, (255, 246, 222)), (1, (250, 226, 190))]))
    roof = paint.shape_mask((W, H), lambda d, s: d.polygon([(70 * s, 280 * s), (315 * s, 110 * s),
                                                              (560 * s, 280 * s)], fill=255))
    paint.fill_masked(house, roof, paint.vertical_gradient((W, H), [(0, (240, 100, 90)), (0.4, (200, 60, 60)),
                                                                     (1, (200, 60, 60))]))
    im.alpha_composite(house)
    draw = ImageDraw.Draw(im)
    draw.rectangle([420, 130, 460, 210], fill=(190, 80, 70, 255))
    # Door and windows.
    draw.rounded_rectangle([275, 480, 365, 630], radius=40, fill=(170, 100, 60, 255))
    draw.ellipse([345, 555, 355, 565], fill=(255, 220, 90, 255))
    for box in ((150, 470, 240, 560), (400, 470, 490, 560), (240, 300, 400, 440)):
        draw.rounded_rectangle(box, radius=12, fill=(255, 255, 255, 255))
        draw.rounded_rectangle((box[0] + 7, box[1] + 7, box[2] - 7, box[3] - 7), radius=8, fill=(150, 210, 255, 255))
    # Path from the door, the garden with its tree and flowers on the right.
    path = paint.shape_mask((W, H), lambda d, s: d.polygon([(285 * s, 630 * s), (355 * s, 630 * s),
                                                              (470 * s, 768 * s), (200 * s, 768 * s)], fill=255))
    paint.fill_masked(im, path, (240, 222, 180))
    paint.paste_centred(im, paint.emoji("\U0001F333", (220, 260)), (880, 430))
    for x, y, c in [(600, 640, "\U0001F337"), (660, 690, "\U0001F33C"), (960, 650, "\U0001F337"),
                    (560, 720, "\U0001F33C"), (760, 740, "\U0001F337")]:
        paint.paste_centred(im, paint.emoji(c, (48, 48)), (x, y))
    return im


def lesson_room():
    im = paint.vertical_gradient((W, H), [(0, (255, 240, 200)), (0.7, (255, 224, 170)), (1, (255, 224, 170))])
    floor = paint.vertical_gradient((W, H - 600), [(0, (200, 150, 100)), (1, (170, 120, 80))])
    im.alpha_composite(floor, (0, 600))
    board = Image.new("L", (W, H), 0)
    board.paste(paint.rounded_mask((640, 380), 24), (192, 110))
    im.alpha_composite(paint.shadow(board, (0, 8), 8, 90))
    paint.fill_masked(im, board, (170, 110, 70))
    slate = Image.new("L", (W, H), 0)
    slate.paste(paint.rounded_mask((600, 340), 16), (212, 130))
    paint.fill_masked(im, slate, paint.vertical_gradient((W, H), [(0, (70, 130, 100)), (1, (40, 100, 75))]))
    paint.text(im, (512, 260), "Let's learn!", 84, (250, 250, 240))
    paint.text(im, (512, 380), "a  b  c", 64, (255, 240, 150), bold=False)
    colours = [(255, 120, 120), (255, 190, 90), (250, 230, 90), (130, 210, 120), (110, 180, 250), (190, 140, 250)]
    for i, letter in enumerate("ABCDEF"):
        x = 222 + i * 100
        card = paint.panel((70, 70), 14, paint.brighten(Image.new("RGBA", (1, 1), colours[i] + (255,)), 0.3)
                           .getpixel((0, 0))[:3], colours[i], border=(255, 255, 255), border_width=3)
        paint.text(card, (35, 35), letter, 48, (255, 255, 255), outline=(90, 60, 140), outline_width=2)
        im.alpha_composite(card, (x, 22))
    desk = Image.new("L", (W, H), 0)
    desk.paste(paint.rounded_mask((700, 60), 18), (162, 560))
    paint.fill_masked(im, desk, (190, 130, 80))
    paint.paste_centred(im, paint.emoji("\U0001F34E", (90, 90)), (300, 530))
    paint.paste_centred(im, paint.emoji("\U0001F30D", (120, 120)), (720, 510))
    return im


def pictures(tree):
    common = lambda name: tree.path(tree.hd, "Common", "_Image", name + ".png")
    paint.save_rgba(signalization(), common("Signalization"))
    paint.save_rgba(disc_prompt(), common("ChangeCD"))
    paint.save_rgba(stop_button(), common("ChangeCD_BtnStop"))
    paint.save_rgba(word_card(), common("Blank"))
    level_colours = [((170, 235, 140), (70, 170, 60)), ((255, 214, 120), (240, 140, 40)), ((255, 160, 170), (220, 60, 90))]
    for n in (1, 2, 3):
        top, bottom = level_colours[n - 1]
        sheet = button_sheet((ITEM, ITEM), top, bottom, digit_symbol((ITEM, ITEM), n), 4)
        paint.save_rgba(sheet, common("Level%d" % n))
    help_sheet = button_sheet((ITEM, ITEM), (255, 190, 120), (240, 110, 60), text_symbol((40, 44), "?"), 3)
    paint.save_rgba(help_sheet, common("Help"))
    paint.save_rgba(name_field(), tree.path(tree.hd, "Identification", "_Image", "BtnName.png"))

    world = lambda name: tree.path(tree.hd, "Home", "_Image", name + ".png")
    paint.save_rgba(menu_panel(), world("Menu"))
    for name, symbol, (top, bottom), _ in MENU_ITEMS:
        paint.save_rgba(button_sheet((ITEM, ITEM), top, bottom, symbol, 3), world(name))
    paint.save_rgba(button_sheet((96, 96), (255, 214, 120), (240, 140, 40), "\U0001F3E0", 3), world("BtnHome"))
    paint.save_rgba(button_sheet((96, 96), (140, 210, 255), (40, 130, 220), "\u21A9", 3), world("BtnBack"))
    paint.save_rgba(button_sheet((120, 120), (190, 170, 255), (120, 90, 220), "\U0001F6CF", 3), world("BtnBedroom"))
    paint.save_rgba(button_sheet((120, 120), (170, 235, 140), (70, 170, 60), "\U0001F33B", 3), world("BtnGarden"))
    paint.save_rgb(home(), world("home"))

    for name, draw in (("bedroom", bedroom), ("garden", garden)):
        background, zones = draw()
        paint.save_rgb(background, tree.path(tree.hd, "Home", name, "_Image", name + ".png"))
        paint.save_indexed(zones, tree.path(tree.hd, "Home", name, "_Image", name + "Alpha.png"))
    box = next(b for v, w, s, b in PLACES["garden"] if w == "butterfly")
    paint.save_rgba(butterfly_frames(box), tree.path(tree.hd, "Home", "garden", "_Image", "Butterfly.png"))

    paint.save_rgb(lesson_room(), tree.path(tree.lesson, "Lesson", "_Image", "lesson.png"))

    for place in PLACES.values():
        for _, word, symbol, _ in place:
            pic = paint.emoji(symbol, (176, 144))
            paint.save_rgba(pic, tree.path(tree.main, "Vocabulary", "_Image", word + ".png"))


# ---------------------------------------------------------------------------------------
# Sounds

PASS = ["Let's try another one!", "Next one!", "Never mind, let's go on.", "Okay, let's move on!",
        "Here is another one.", "Let's keep going!", "On we go!", "And now another one!"]
GOOD = ["Well done!", "Great job!", "Brilliant!", "Very good!"]
BAD = ["Try again!", "Oh, not quite.", "Listen again.", "Almost!", "Have another go!", "Oops! Try again.",
       "Not this time.", "Say it again!"]
CHIME = ["synth", "0.18", "pluck", "E6", "fade", "0", "0.18", "0.12", "vol", "0.5"]


def sound_jobs(tree):
    common = lambda name: tree.path(tree.hd, "Common", "_Sound", name + ".mp3")
    ident = lambda name: tree.path(tree.hd, "Identification", "_Sound", name + ".mp3")
    jobs = [
        (sounds.mix, common("ChangeScreen"), [
            [0.0, ["synth", "0.35", "pluck", "C6", "fade", "0", "0.35", "0.25", "vol", "0.6"]],
            [0.08, ["synth", "0.35", "pluck", "E6", "fade", "0", "0.35", "0.25", "vol", "0.6"]],
            [0.16, ["synth", "0.35", "pluck", "G6", "fade", "0", "0.35", "0.25", "vol", "0.6"]],
        ]),
        (sounds.synth, common("BtnClick"), ["synth", "0.06", "sine", "1500:900", "fade", "0", "0.06", "0.05", "vol", "0.6"]),
        (sounds.synth, common("BtnMouseOver"), ["synth", "0.12", "sine", "880:1320", "fade", "0.005", "0.12", "0.08",
                                                "vol", "0.35"]),
        (sounds.mix, common("MenuIn"), [
            [0.0, ["synth", "0.3", "sine", "500:1000", "fade", "0.01", "0.3", "0.12", "vol", "0.4"]],
            [0.0, ["synth", "0.3", "pinknoise", "fade", "0.05", "0.3", "0.2", "highpass", "1500", "vol", "0.15"]],
        ]),
        (sounds.mix, common("MenuOut"), [
            [0.0, ["synth", "0.3", "sine", "1000:500", "fade", "0.01", "0.3", "0.12", "vol", "0.4"]],
            [0.0, ["synth", "0.3", "pinknoise", "fade", "0.05", "0.3", "0.2", "highpass", "1500", "vol", "0.15"]],
        ]),
        (sounds.mix, common("Reco"), [
            [0.0, ["synth", "0.15", "sine", "1320", "fade", "0", "0.15", "0.1", "vol", "0.5"]],
            [0.2, ["synth", "0.2", "sine", "1760", "fade", "0", "0.2", "0.15", "vol", "0.5"]],
        ]),
        (sounds.synth, ident("ClickBad"), ["synth", "0.2", "square", "180:140", "fade", "0", "0.2", "0.08", "vol", "0.3"]),
        (sounds.synth, ident("TypeIn"), ["synth", "0.035", "pinknoise", "highpass", "2500", "fade", "0", "0.035", "0.03",
                                         "vol", "0.7"]),
    ]
    for i, words in enumerate(PASS, 1):
        jobs.append((sounds.speak, common("pass%d" % i), words))
    for i, words in enumerate(GOOD, 1):
        jobs.append((sounds.speak, common("good%d" % i), words, "en-gb", 140, 65, CHIME))
    for i, words in enumerate(BAD, 1):
        jobs.append((sounds.speak, common("bad%d" % i), words))
    for place in PLACES.values():
        for _, word, _, _ in place:
            folder = lambda n: tree.path(tree.main, "Vocabulary", "_SpeechTeach", n + ".mp3")
            jobs.append((sounds.speak, folder(word + "_UK"), ENGLISH[word], "en-gb"))
            jobs.append((sounds.speak, folder(word + "_US"), ENGLISH[word], "en-us"))
    return jobs


def make_sounds(tree):
    with ThreadPoolExecutor(max_workers=4) as pool:
        for f in [pool.submit(job[0], *job[1:]) for job in sound_jobs(tree)]:
            f.result()


# ---------------------------------------------------------------------------------------
# Description files

def menu_sections():
    sections = [("MENU", [("FILE", "\\Home\\_Image\\Menu"), ("MODE", "horizontal"),
                          ("SOUNDIN", "MenuIn"), ("SOUNDOUT", "MenuOut")])]
    return sections


def menu_buttons(first, skip=None):
    sections = []
    n = first
    for name, _, _, action in MENU_ITEMS:
        if name == skip:
            continue
        sections.append(("BUTTON#%d" % n, [("TYPE", "image"), ("MENU", "true"), ("DIR", "\\Home"),
                                           ("FILE", name), ("STATES", "3"), ("LEFTBUTTONUP", action)]))
        n += 1
    return sections, n


def button(n, name, x, y, action, size_states=3):
    return ("BUTTON#%d" % n, [("TYPE", "image"), ("DIR", "\\Home"), ("FILE", name), ("X", x), ("Y", y),
                              ("STATES", size_states), ("LEFTBUTTONUP", action)])


def descriptions(tree):
    # The home screen: two doors into its places, and the menu.
    sections = [("BACKGROUND", [("FILE", "home")])] + menu_sections()
    items, n = menu_buttons(1, skip="MenuHome")
    sections += items
    sections.append(button(n, "BtnBedroom", 260, 310, "play place bedroom"))
    sections.append(button(n + 1, "BtnGarden", 660, 430, "play place garden"))
    write_ini(tree.path(tree.hd, "Home", "Home.ini"), sections)

    for place, zones in PLACES.items():
        sections = [("BACKGROUND", [("FILE", place)])]
        words = []
        for i, (value, word, _, _) in enumerate(zones, 1):
            words += [("Word%d" % i, word), ("Value%d" % i, value)]
        sections.append(("ClickableWords", words))
        sections += menu_sections()
        items, n = menu_buttons(1)
        sections += items
        sections.append(button(n, "BtnHome", 24, 20, "stop"))
        if place == "garden":
            x0, y0 = next(b for v, w, s, b in zones if w == "butterfly")[:2]
            sections.append(("BACKGROUNDANIMATIONS#1", [
                ("FILE", "\\Home\\garden\\_Image\\Butterfly"), ("X", x0), ("Y", y0), ("FRAMES", 4),
                ("FRAMESX", 4), ("RATE", 8), ("SCRIPT", "1,2,3,4,1,2,3,4,1"), ("PERIOD", 3)]))
        write_ini(tree.path(tree.hd, "Home", place, place + ".ini"), sections)

    sections = [("BACKGROUND", [("FILE", "lesson")])] + menu_sections()
    items, n = menu_buttons(1, skip="MenuLesson")
    sections += items
    sections.append(button(n, "BtnBack", 24, 20, "stop"))
    write_ini(tree.path(tree.lesson, "Lesson", "lesson.ini"), sections)


def vocabulary(tree):
    sections = [("Main", [("CDLevel", 1)]),
                ("ALPHABET", [("LETTRE%d" % (i + 1), chr(ord("a") + i)) for i in range(26)])]
    for i, place in enumerate(PLACES, 1):
        sections.append(("Place%d" % i, [("NamePNG", place), ("NameUK", place), ("NameUS", place)]))
    titles = {"bedroom": ("In my bedroom", "Dans ma chambre"), "garden": ("In the garden", "Dans le jardin")}
    for i, (place, zones) in enumerate(PLACES.items(), 1):
        keys = [("NamePNG", place + "_things"), ("Difficulty", 1), ("Place", place),
                ("NameUK", titles[place][0]), ("NameUS", titles[place][0]), ("NameLoc", titles[place][1])]
        for k, (_, word, _, _) in enumerate(zones, 1):
            keys += [("Word%dPNG" % k, word), ("Word%dUK" % k, ENGLISH[word]), ("Word%dUS" % k, ENGLISH[word]),
                     ("Word%dLoc" % k, FRENCH[word]), ("Word%dArticle" % k, "an" if word[0] in "aeiou" else "a")]
        sections.append(("Family%d" % i, keys))
    write_ini(tree.path(tree.main, "Vocabulary", "vocabulary.ini"), sections)


def profile_and_messages(tree):
    write_ini(tree.path(tree.bin, "Tovi.ini"), [
        ("MAIN", [("LEVEL", 1), ("PATHMAIN", "D:\\"), ("PATHLESSON", "E:\\"), ("PATHHD", "C:\\Tovi"),
                  ("STORINGSIZE", 30), ("RECVOLUME", -1), ("OUTVOLUME", -1), ("LOC", "fr")]),
        ("SPEECH", [("ENGINE", "LernoutHauspie"), ("SOURCE", "default"), ("LANGAGE", 0)]),
    ])
    write_ini(tree.path(tree.hd, "Common", "Common_fr.ini"), [
        ("CDMessage", [("CDMessage1", "Il manque le disque des jeux."),
                       ("CDMessage2", "Il manque le disque des le\u00e7ons.")]),
        ("ACTIONMessage", [("ACTIONMessage", "Mets-le, ou clique sur la main rouge.")]),
    ])
    write_ini(tree.path(tree.main, "ChangeCD_Standard.ini"), [("CD", [("NAME", "Standard")])])
    write_ini(tree.path(tree.lesson, "ChangeCD_Lesson.ini"), [("CD", [("NAME", "Lesson")])])
    with open(os.path.join(tree.out, "drives"), "w") as f:
        f.write("C=%s;D=%s;E=%s\n" % (os.path.join(tree.out, "C"), tree.main, tree.lesson))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: course.py <folder>")
    tree = Tree(sys.argv[1])
    os.makedirs(tree.out, exist_ok=True)
    profile_and_messages(tree)
    descriptions(tree)
    vocabulary(tree)
    pictures(tree)
    make_sounds(tree)


if __name__ == "__main__":
    main()
