"""The sample course's content for the screens a child goes through first and last: the
titles and the closing credits, the identification with its avatar pictures, the worlds'
home screens (Home, and the City and World panoramas) with three places each, the quit
window and a profile per world.

    entering.py <folder>
    entering.py --level-copies <folder>

The first runs after course.py on the same folder. Each world has a hard-disk copy of its
own (C/Tovi for Home, C/Tovi2 for the City, C/Tovi3 for the World), because the avatar's
layout, the quit window and the children's progress files differ by level. The second
runs last of all: the City and World copies get a link to every file of the Home copy
that they do not have themselves. Their profiles are bin2/Tovi.ini and bin3/Tovi.ini.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageChops, ImageDraw, ImageFilter

import course
import paint
import sounds

W, H = course.W, course.H
PANORAMA_W = 2 * W  # the City and World panoramas: two screens wide, their ends join

WORLDS = {1: "Home", 2: "City", 3: "World"}
HD = {1: "Tovi", 2: "Tovi2", 3: "Tovi3"}

# Three places per world: name, the emoji its door shows, its scene's emojis.
PLACES = {
    1: [("bedroom", None, None), ("garden", None, None),
        ("kitchen", "\U0001F373", ["\U0001F34E", "\U0001F95B", "\U0001F36A", "\U0001F9C1"])],
    2: [("circus", "\U0001F3AA", ["\U0001F921", "\U0001F418", "\U0001F3A0", "\U0001F939"]),
        ("market", "\U0001F3EA", ["\U0001F34C", "\U0001F955", "\U0001F9C0", "\U0001F35E"]),
        ("park", "\U0001F3A1", ["\U0001F333", "\U0001F986", "\U0001F6F4", "\U0001F33C"])],
    3: [("forest", "\U0001F332", ["\U0001F98A", "\U0001F344", "\U0001F43B", "\U0001F989"]),
        ("savanna", "\U0001F992", ["\U0001F981", "\U0001F993", "\U0001F418", "\U0001F333"]),
        ("jungle", "\U0001F412", ["\U0001F99C", "\U0001F40D", "\U0001F334", "\U0001F34C"])],
}
# The doors of the City and World, in panorama design coordinates.
DOORS = {2: [(230, 420), (1010, 380), (1640, 430)], 3: [(260, 330), (1000, 430), (1660, 360)]}
DOOR = 150  # a door's frame, design pixels

# What every place offers, along the bottom of its screen: picture, emoji, colours, action.
ACTIVITIES = [
    ("BtnExercise", "\u26BD", ((255, 200, 120), (240, 120, 40)), "play exercise exercise"),
    ("BtnLesson", "\U0001F4D6", ((140, 210, 255), (40, 130, 220)), "play lesson lesson"),
    ("BtnSummary", "\u2B50", ((255, 240, 140), (230, 170, 30)), "play summary summary"),
    ("BtnDictionary", "\U0001F524", ((190, 170, 255), (120, 90, 220)), "play dictionnaryindex dictionnaryindex"),
    ("BtnKaraoke", "\U0001F3A4", ((255, 190, 230), (200, 80, 170)), "play karaoke karaoke"),
]
ACTIVITY = 80
ACTIVITY_ROW = [(600, 672), (690, 672), (780, 672), (870, 672), (24, 130)]

# The identification screen's avatar, per level: where the body, head and accessory
# stand (design units) and how big the head is.
AVATAR = {
    1: {"origin": (431, 9), "head": (573, 165), "accessory": (608, 233), "head_size": 150},
    2: {"origin": (252, 387), "head": (328, 410), "accessory": (306, 387), "head_size": 120},
    3: {"origin": (335, 257), "head": (455, 219), "accessory": (448, 442), "head_size": 130},
}
SHIRTS = [((255, 110, 110), (210, 50, 60)), ((110, 190, 255), (40, 110, 220)), ((140, 220, 120), (60, 160, 60)),
          ((255, 210, 90), (230, 150, 30)), ((200, 150, 255), (130, 80, 220)), ((255, 160, 210), (220, 80, 150))]
TROUSERS = [(70, 90, 160), (90, 70, 60), (60, 60, 70), (40, 110, 120), (120, 60, 90), (80, 100, 60)]
SKINS = [(255, 220, 190), (240, 195, 160), (210, 160, 120), (170, 120, 85), (120, 85, 60), (250, 205, 175),
         (225, 175, 140), (150, 105, 75)]
HAIRS = [(80, 50, 30), (230, 190, 90), (30, 30, 35), (200, 90, 40), (120, 80, 50), (250, 230, 180),
         (60, 40, 90), (160, 60, 40)]

# The quit window per world: the picture's size, the figures' size and where the two
# figures and the message go (the screen reads the same places).
EXIT = {
    1: {"size": (770, 420), "figure": (150, 200), "yes": (17, 197), "no": (600, 197), "message": (275, 122, 485, 340)},
    2: {"size": (460, 390), "figure": (140, 170), "yes": (42, 206), "no": (292, 206), "message": (22, 30, 412, 115)},
    3: {"size": (700, 300), "figure": (160, 190), "yes": (4, 95), "no": (530, 95), "message": (241, 128, 454, 214)},
}
EXIT_MESSAGE = "Tu veux vraiment partir\u00a0? Tu pourras revenir jouer une autre fois."
QUIT_PROMPT = "Tu veux vraiment partir\u00a0? Clique sur le pouce vert pour partir, ou sur le rouge pour rester."


def path(*parts):
    """A file's path, its folders made."""
    p = os.path.join(*parts)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    return p


def folder(*parts):
    p = os.path.join(*parts)
    os.makedirs(p, exist_ok=True)
    return p


def hd(tree, level, *parts):
    """A file of the level's hard-disk copy."""
    return path(tree.out, "C", HD[level], *parts)


def hd_folder(tree, level, *parts):
    return folder(tree.out, "C", HD[level], *parts)


def next_button(file):
    """The number after the last BUTTON# section of an ini file: what it gains follows
    whatever course.py put in its menu."""
    with open(file, "rb") as f:
        numbers = [int(n) for n in re.findall(rb"\[BUTTON#(\d+)\]", f.read())]
    return max(numbers, default=0) + 1


def append_ini(file, sections):
    """More sections at the end of an ini file that course.py wrote."""
    lines = []
    for name, keys in sections:
        lines += ["", "[%s]" % name] + ["%s=%s" % (k, v) for k, v in keys]
    with open(file, "ab") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))


# ---------------------------------------------------------------------------------------
# Pictures: the identification screen

def face(size, skin, hair, style):
    """A round smiling face with its hair; style 0..7 chooses the haircut."""
    im = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    s = size
    back = paint.shape_mask((s, s), lambda d, k: d.ellipse([0.06 * s * k, 0.02 * s * k, 0.94 * s * k,
                                                            (0.78 if style % 2 else 0.62) * s * k], fill=255))
    if style in (1, 3, 5, 7):  # long hair behind the face
        paint.fill_masked(im, back, hair)
    head = paint.ellipse_mask((s, s), (0.14 * s, 0.12 * s, 0.86 * s, 0.96 * s))
    im.alpha_composite(paint.shadow(head, (0, 3), 3, 60))
    paint.fill_masked(im, head, skin)
    fringe = {0: lambda d, k: d.chord([0.12 * s * k, 0.04 * s * k, 0.88 * s * k, 0.62 * s * k], 180, 360, fill=255),
              1: lambda d, k: d.chord([0.10 * s * k, 0.02 * s * k, 0.90 * s * k, 0.55 * s * k], 170, 370, fill=255),
              2: lambda d, k: [d.ellipse([(0.16 + 0.14 * i) * s * k, 0.02 * s * k, (0.36 + 0.14 * i) * s * k,
                                          0.30 * s * k], fill=255) for i in range(5)],
              3: lambda d, k: d.pieslice([0.10 * s * k, 0.0, 0.90 * s * k, 0.6 * s * k], 180, 360, fill=255),
              4: lambda d, k: d.polygon([(0.16 * s * k, 0.36 * s * k), (0.30 * s * k, 0.05 * s * k),
                                         (0.50 * s * k, 0.22 * s * k), (0.70 * s * k, 0.04 * s * k),
                                         (0.84 * s * k, 0.36 * s * k), (0.50 * s * k, 0.12 * s * k)], fill=255),
              5: lambda d, k: d.chord([0.08 * s * k, 0.02 * s * k, 0.92 * s * k, 0.50 * s * k], 180, 360, fill=255),
              6: lambda d, k: d.ellipse([0.34 * s * k, -0.04 * s * k, 0.66 * s * k, 0.26 * s * k], fill=255),
              7: lambda d, k: d.chord([0.12 * s * k, 0.03 * s * k, 0.88 * s * k, 0.58 * s * k], 200, 340, fill=255)}
    paint.fill_masked(im, paint.shape_mask((s, s), fringe[style]), hair)
    draw = ImageDraw.Draw(im)
    for x in (0.38, 0.62):
        draw.ellipse([(x - 0.05) * s, 0.50 * s, (x + 0.05) * s, 0.61 * s], fill=(60, 40, 40, 255))
        draw.ellipse([(x - 0.02) * s, 0.52 * s, (x + 0.01) * s, 0.55 * s], fill=(255, 255, 255, 255))
    draw.arc([0.36 * s, 0.60 * s, 0.64 * s, 0.82 * s], 20, 160, fill=(200, 70, 80, 255), width=max(2, s // 30))
    for x in (0.26, 0.74):
        draw.ellipse([(x - 0.06) * s, 0.66 * s, (x + 0.06) * s, 0.74 * s], fill=(255, 150, 150, 120))
    return paint.no_pure_black(im)


def body(level, index):
    """A child's body under the head's place: shirt, arms, trousers and shoes."""
    a = AVATAR[level]
    hx, hy = a["head"][0] - a["origin"][0], a["head"][1] - a["origin"][1]
    hs = a["head_size"]
    cx = hx + hs / 2
    neck = hy + hs * 0.9
    scale = hs / 150
    w = int(cx + 130 * scale) + 4
    h = min(int(neck + 420 * scale), H - a["origin"][1])
    top, bottom = SHIRTS[index]
    trousers = TROUSERS[index]

    def shape(points):
        return paint.shape_mask((w, h), lambda d, k: d.polygon([(x * k, y * k) for x, y in points], fill=255))

    def rounded(box, r):
        return paint.shape_mask((w, h), lambda d, k: d.rounded_rectangle([v * k for v in box], radius=r * k, fill=255))

    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    leg_top = neck + 200 * scale
    for side in (-1, 1):
        leg = rounded((cx + side * 8 * scale - (44 * scale if side < 0 else 0), leg_top,
                       cx + side * 8 * scale + (44 * scale if side > 0 else 0), h - 26 * scale), 14 * scale)
        paint.fill_masked(im, leg, trousers)
        shoe = rounded((cx + side * 30 * scale - 32 * scale, h - 36 * scale, cx + side * 30 * scale + 32 * scale,
                        h - 4 * scale), 12 * scale)
        paint.fill_masked(im, shoe, (90, 60, 50))
        arm = shape([(cx + side * 60 * scale, neck + 20 * scale), (cx + side * 112 * scale, neck + 150 * scale),
                     (cx + side * 90 * scale, neck + 162 * scale), (cx + side * 50 * scale, neck + 70 * scale)])
        paint.fill_masked(im, arm, paint.vertical_gradient((w, h), [(0, top), (1, bottom)]))
        hand = paint.ellipse_mask((w, h), (cx + side * 101 * scale - 17 * scale, neck + 146 * scale,
                                           cx + side * 101 * scale + 17 * scale, neck + 180 * scale))
        paint.fill_masked(im, hand, paint.lerp(top, (255, 255, 255), 0.5))
    torso = rounded((cx - 66 * scale, neck, cx + 66 * scale, leg_top + 20 * scale), 34 * scale)
    im.alpha_composite(paint.shadow(torso, (0, 4), 4, 60))
    paint.fill_masked(im, torso, paint.vertical_gradient((w, h), [(0, top), (1, bottom)]))
    collar = paint.ellipse_mask((w, h), (cx - 24 * scale, neck - 10 * scale, cx + 24 * scale, neck + 18 * scale))
    paint.fill_masked(im, collar, (255, 255, 255))
    star = paint.emoji("\u2B50", (int(44 * scale), int(44 * scale)))
    paint.paste_centred(im, star, (cx, neck + 100 * scale))
    return paint.no_pure_black(im)


def glasses(index, size=(84, 40)):
    """Level 1's accessory: glasses of six kinds, over the eyes."""
    w, h = size
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    colours = [(220, 40, 50), (40, 110, 230), (40, 170, 70), (240, 120, 200), (150, 80, 220), (40, 40, 50)]
    colour = colours[index]
    lens = (200, 230, 255, 110) if index != 5 else (30, 30, 40, 220)
    draw = ImageDraw.Draw(im)
    for x in (4, w // 2 + 4):
        box = [x, 4, x + w // 2 - 8, h - 4]
        if index in (1, 4):
            draw.rounded_rectangle(box, radius=6, fill=lens, outline=colour + (255,), width=4)
        else:
            draw.ellipse(box, fill=lens, outline=colour + (255,), width=4)
    draw.line([(w // 2 - 4, h // 2 - 2), (w // 2 + 4, h // 2 - 2)], fill=colour + (255,), width=4)
    if index == 3:
        for x in (6, w - 12):
            draw.ellipse([x, 0, x + 8, 8], fill=(255, 230, 80, 255))
    return paint.no_pure_black(im)


def accessory_strip(level):
    if level == 1:
        return paint.stack([glasses(i) for i in range(6)])
    if level == 2:
        hats = ["\U0001F3A9", "\U0001F452", "\U0001F9E2", "\U0001F451", "\U0001F393", "\u26D1"]
        return paint.stack([paint.no_pure_black(paint.emoji(c, (164, 72))) for c in hats])
    badges = ["\U0001F380", "\U0001F3C5", "\U0001F9E3", "\U0001F454", "\U0001F338", "\U0001F31F"]
    return paint.stack([paint.no_pure_black(paint.emoji(c, (144, 72))) for c in badges])


def check_frames(count):
    """The check button: a green badge with a tick that swells and glows."""
    frames = []
    for i in range(count):
        t = i / max(count - 1, 1)
        size = (150, 150)
        im = Image.new("RGBA", size, (0, 0, 0, 0))
        im.alpha_composite(paint.radial_glow(size, (75, 75), 75, (255, 240, 120), int(60 + 140 * t)))
        grow = 0.82 + 0.18 * t
        face_ = course.badge((int(130 * grow), int(130 * grow)), (150, 235, 130), (40, 160, 60), "\u2714", 0)
        paint.paste_centred(im, face_, (75, 75))
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def identification_background():
    im = paint.vertical_gradient((W, H), [(0, (255, 236, 214)), (0.7, (255, 218, 196)), (1, (255, 218, 196))])
    draw = ImageDraw.Draw(im)
    for y in range(30, 560, 70):  # wallpaper with little hearts and stars
        for x in range((y // 70) % 2 * 45 + 25, W, 90):
            draw.ellipse([x - 5, y - 5, x + 5, y + 5], fill=(255, 246, 236, 255))
    floor = paint.vertical_gradient((W, H - 600), [(0, (190, 225, 170)), (1, (150, 200, 130))])
    im.alpha_composite(floor, (0, 600))
    draw = ImageDraw.Draw(im)
    draw.rectangle([0, 594, W, 606], fill=(255, 250, 240, 255))
    for x, y, c in [(60, 660, "\U0001F9F8"), (980, 690, "\U0001F388"), (930, 560, "\U0001FA91")]:
        paint.paste_centred(im, paint.emoji(c, (70, 70)), (x, y))
    return im


def identification(tree, level):
    image = lambda name: hd(tree, level, "Identification", "_Image", name + ".png")
    paint.save_rgb(identification_background(), image("identification"))
    if level != 1:
        shutil.copy(hd(tree, 1, "Identification", "_Image", "BtnName.png"), image("BtnName"))
    symbol = {1: "\U0001F453", 2: "\U0001F3A9", 3: "\U0001F3C5"}[level]
    sheets = [("BtnScroll", 72, "\u23E9", ((255, 214, 120), (240, 140, 40))),
              ("BtnAccessory", 100, symbol, ((255, 190, 220), (230, 90, 160))),
              ("BtnBody", 100, "\U0001F455", ((140, 210, 255), (40, 130, 220))),
              ("BtnHead", 100, "\U0001F642", ((255, 230, 130), (240, 170, 40)))]
    for name, size, emoji, (top, bottom) in sheets:
        paint.save_rgba(course.button_sheet((size, size), top, bottom, emoji, 3), image(name))
    paint.save_rgba(check_frames(3 if level == 3 else 6), image("BtnCheck"))
    heads = 8 if level == 3 else 5
    size = AVATAR[level]["head_size"]
    paint.save_rgba(paint.stack([face(size, SKINS[i], HAIRS[i], i) for i in range(heads)]), image("Head"))
    paint.save_rgba(accessory_strip(level), image("Accessory"))
    for i in range(6):
        paint.save_rgba(body(level, i), image("Body%d" % (i + 1)))
    sections = [("BACKGROUND", [("FILE", "identification")])]
    if level != 1:
        sections.append(("MUSIC", [("FILE", "Ident")]))
    course.write_ini(hd(tree, level, "Identification", "identification.ini"), sections)
    hd_folder(tree, level, "Identification", "_File")


# ---------------------------------------------------------------------------------------
# Pictures: the worlds and their places

def wrap_paste(im, picture, x, y):
    """Pastes on a panorama so that what passes its right end comes in at its left."""
    for at in (x - im.width, x, x + im.width):
        left = max(0, -at)
        right = min(picture.width, im.width - at)
        if right > left:
            im.alpha_composite(picture.crop((left, 0, right, picture.height)), (at + left, y))


def city_panorama():
    im = paint.vertical_gradient((PANORAMA_W, H), [(0, (120, 190, 255)), (0.55, (255, 214, 180)),
                                                   (1, (255, 214, 180))])
    course.clouds(im, [(300, 110, 1.0), (900, 80, 0.7), (1450, 130, 0.9), (1900, 70, 0.6)])
    far = Image.new("RGBA", im.size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(far)
    for i in range(40):  # the far skyline, pale
        x = i * 52
        top = 260 + (i * 37) % 90
        draw.rectangle([x, top, x + 46, 560], fill=(190, 170, 230, 255))
    im.alpha_composite(far)
    colours = [(255, 140, 120), (120, 200, 255), (255, 210, 110), (150, 220, 140), (210, 160, 255), (255, 170, 210)]
    for i in range(16):  # the street's houses, in colours, with windows
        x = i * 128 + 8
        top = 300 + (i * 53) % 120
        colour = colours[i % len(colours)]
        house = paint.panel((112, 600 - top), 10, paint.lerp(colour, (255, 255, 255), 0.25), colour,
                            border=(255, 255, 255), border_width=3)
        d = ImageDraw.Draw(house)
        for wy in range(24, 600 - top - 70, 56):
            for wx in (16, 62):
                d.rounded_rectangle([wx, wy, wx + 32, wy + 36], radius=6, fill=(255, 250, 200, 255))
        wrap_paste(im, house, x, top)
    draw = ImageDraw.Draw(im)
    draw.rectangle([0, 600, PANORAMA_W, 640], fill=(225, 220, 210, 255))  # pavement
    draw.rectangle([0, 640, PANORAMA_W, H], fill=(95, 95, 105, 255))  # road
    for x in range(0, PANORAMA_W, 120):
        draw.rectangle([x + 20, 700, x + 80, 710], fill=(255, 255, 255, 255))
    for x in range(60, PANORAMA_W, 256):
        wrap_paste(im, paint.emoji("\U0001F333", (110, 150)), x, 470)
    for x, c in [(400, "\U0001F68C"), (1300, "\U0001F695"), (1900, "\U0001F6B2")]:
        wrap_paste(im, paint.emoji(c, (150, 90)), x, 650)
    return im


def world_panorama():
    im = paint.vertical_gradient((PANORAMA_W, H), [(0, (110, 180, 250)), (0.35, (190, 225, 255)),
                                                   (0.45, (70, 150, 220)), (1, (40, 110, 190))])
    course.clouds(im, [(200, 90, 0.9), (800, 60, 0.7), (1300, 110, 1.0), (1800, 80, 0.8)])
    land = Image.new("L", im.size, 0)
    draw = ImageDraw.Draw(land)
    for x, w, y in [(80, 560, 330), (760, 620, 350), (1480, 520, 320)]:  # three continents
        for dx in (-PANORAMA_W, 0, PANORAMA_W):
            draw.ellipse([x + dx, y, x + dx + w, y + 330], fill=255)
            draw.ellipse([x + dx + w * 0.2, y - 40, x + dx + w * 0.8, y + 140], fill=255)
    land = land.filter(ImageFilter.GaussianBlur(3))
    colours = paint.vertical_gradient(im.size, [(0, (150, 210, 110)), (0.6, (120, 190, 90)), (1, (200, 190, 120))])
    paint.fill_masked(im, land, colours)
    for x, y, c, s in [(120, 300, "\U0001F3D4", 140), (500, 420, "\U0001F332", 90), (330, 520, "\U0001F332", 80),
                       (820, 500, "\U0001F42A", 110), (1200, 360, "\U0001F334", 100), (1380, 520, "\U0001F3DD", 110),
                       (1560, 560, "\u2744", 70), (1900, 300, "\U0001F3D4", 130), (700, 640, "\U0001F433", 110),
                       (1450, 680, "\u26F5", 80)]:
        wrap_paste(im, paint.emoji(c, (s, s)), x, y)
    return im


def door_frames(emoji):
    """A place's door on the panorama: a round sign that bobs and swells, 4 frames side by side."""
    frames = []
    for i, (grow, dy) in enumerate([(1.0, 0), (1.04, -4), (1.08, -8), (1.04, -4)]):
        im = Image.new("RGBA", (DOOR, DOOR), (0, 0, 0, 0))
        if i:
            im.alpha_composite(paint.radial_glow((DOOR, DOOR), (DOOR / 2, DOOR / 2), DOOR / 2, (255, 230, 120),
                                                 60 * i))
        sign = course.badge((int(128 * grow), int(128 * grow)), (255, 255, 255), (230, 236, 255), emoji, 0,
                            ring=(255, 170, 60))
        paint.paste_centred(im, sign, (DOOR / 2, DOOR / 2 + dy))
        frames.append(paint.no_pure_black(im))
    return paint.side_by_side(frames)


def bird_frames(emoji="\U0001F426", size=(90, 90)):
    """A background animation: four frames of a creature that hops."""
    frames = []
    for dy, squeeze in [(0, 1.0), (-6, 0.92), (-10, 0.86), (-6, 0.92)]:
        im = Image.new("RGBA", size, (0, 0, 0, 0))
        pic = paint.emoji(emoji, (int(size[0] * 0.8), int(size[1] * 0.8 * squeeze)))
        paint.paste_centred(im, pic, (size[0] / 2, size[1] / 2 + dy + 6))
        frames.append(paint.no_pure_black(im))
    return paint.side_by_side(frames)


def place_scene(world, emojis, door):
    if world == 1:
        im = paint.vertical_gradient((W, H), [(0, (255, 246, 220)), (0.7, (255, 232, 200)), (1, (255, 232, 200))])
        floor = paint.vertical_gradient((W, H - 560), [(0, (230, 200, 160)), (1, (200, 160, 120))])
        im.alpha_composite(floor, (0, 560))
    elif world == 2:
        im = course.sky((W, H))
        course.hills(im, 0.6, [(520, (170, 220, 130), (120, 190, 90), [(200, 240), (700, 260)])])
    else:
        im = paint.vertical_gradient((W, H), [(0, (140, 210, 250)), (0.5, (220, 240, 200)), (1, (160, 200, 110))])
        course.hills(im, 0.6, [(500, (150, 200, 110), (100, 160, 70), [(150, 250), (600, 300), (1000, 220)])])
    paint.paste_centred(im, paint.emoji(door, (300, 300)), (512, 330))
    for (x, y), c in zip([(170, 470), (840, 470), (300, 620), (720, 600)], emojis):
        paint.paste_centred(im, paint.emoji(c, (150, 150)), (x, y))
    return im


def worlds(tree):
    common = lambda name: hd(tree, 1, "Common", "_Image", name + ".png")
    for name, emoji, (top, bottom), _ in ACTIVITIES:
        paint.save_rgba(course.button_sheet((ACTIVITY, ACTIVITY), top, bottom, emoji, 3), common(name))
    paint.save_rgba(course.button_sheet((96, 96), (255, 150, 140), (220, 60, 60), "\U0001F6AA", 3), common("BtnExit"))
    paint.save_rgba(course.button_sheet((120, 120), (255, 230, 170), (240, 160, 60), "\U0001F373", 3),
                    hd(tree, 1, "Home", "_Image", "BtnKitchen.png"))
    paint.save_rgba(bird_frames(), hd(tree, 1, "Home", "_Image", "Bird.png"))
    paint.save_rgb(city_panorama(), hd(tree, 1, "City", "_Image", "city.png"))
    paint.save_rgb(world_panorama(), hd(tree, 1, "World", "_Image", "world.png"))
    paint.save_rgba(bird_frames("\U0001F54A", (100, 90)), hd(tree, 1, "City", "_Image", "Dove.png"))
    paint.save_rgba(bird_frames("\U0001F985", (110, 100)), hd(tree, 1, "World", "_Image", "Eagle.png"))
    for world in (2, 3):
        for name, door, _ in PLACES[world]:
            paint.save_rgba(door_frames(door), hd(tree, 1, WORLDS[world], "_Image", "Door" + name.capitalize() + ".png"))
    for world, places in PLACES.items():
        for name, door, emojis in places:
            if door is None:
                continue
            images = hd_folder(tree, 1, WORLDS[world], name, "_Image")
            paint.save_rgb(place_scene(world, emojis, door), os.path.join(images, name + ".png"))
            # No word zones in these places: every pixel is outside them.
            paint.save_indexed(Image.new("L", (W, H), 255), os.path.join(images, name + "Alpha.png"))


def activity_buttons(first):
    sections = []
    for i, ((name, _, _, action), (x, y)) in enumerate(zip(ACTIVITIES, ACTIVITY_ROW)):
        sections.append(("BUTTON#%d" % (first + i), [("TYPE", "image"), ("DIR", "\\Common"), ("FILE", name),
                                                       ("X", x), ("Y", y), ("STATES", 3), ("LEFTBUTTONUP", action)]))
    return sections


def world_descriptions(tree):
    # Home: a third place, the door out of the course, its music and a bird in the sky;
    # none of them over what the course's other tests look at.
    home = hd(tree, 1, "Home", "Home.ini")
    n = next_button(home)
    append_ini(home, [
        ("MUSIC", [("FILE", "Home")]),
        ("BUTTON#%d" % n, [("TYPE", "image"), ("DIR", "\\Home"), ("FILE", "BtnKitchen"), ("X", 560), ("Y", 150),
                      ("STATES", 3), ("LEFTBUTTONUP", "play place kitchen")]),
        ("BUTTON#%d" % (n + 1), [("TYPE", "image"), ("DIR", "\\Common"), ("FILE", "BtnExit"), ("X", 920), ("Y", 180),
                      ("STATES", 3), ("LEFTBUTTONUP", "exit")]),
        ("BACKGROUNDANIMATIONS#1", [("FILE", "\\Home\\_Image\\Bird"), ("X", 470), ("Y", 40), ("FRAMES", 4),
                                    ("FRAMESX", 4), ("RATE", 8), ("SCRIPT", "1,2,3,4,1,2,3,4,1"), ("PERIOD", 3)]),
    ])
    for place in ("bedroom", "garden"):
        ini = hd(tree, 1, "Home", place, place + ".ini")
        append_ini(ini, activity_buttons(next_button(ini)))

    # The City and the World: a panorama with three doors, the door out twice (a screen
    # apart: one is always in view), a creature in the sky and music.
    for world, creature in ((2, "Dove"), (3, "Eagle")):
        name = WORLDS[world]
        sections = [("BACKGROUND", [("FILE", name.lower())]), ("MUSIC", [("FILE", name)])]
        n = 1
        for (place, _, _), (x, y) in zip(PLACES[world], DOORS[world]):
            sections.append(("BUTTON#%d" % n, [("TYPE", "animation"), ("DIR", "\\" + name),
                                               ("FILE", "Door" + place.capitalize()), ("X", x), ("Y", y),
                                               ("FRAMES", 4), ("FRAMESX", 4), ("RATE", 8),
                                               ("SCRIPT", "*(1-4,3,2),P1"), ("LEFTBUTTONUP", "play place " + place)]))
            n += 1
        # Out of the edge zones, where the pointer would scroll the view away from it.
        for x in (800, 800 + W):
            sections.append(("BUTTON#%d" % n, [("TYPE", "image"), ("DIR", "\\Common"), ("FILE", "BtnExit"),
                                               ("X", x), ("Y", 24), ("STATES", 3), ("LEFTBUTTONUP", "exit")]))
            n += 1
        sections.append(("BACKGROUNDANIMATIONS#1", [("FILE", "\\%s\\_Image\\%s" % (name, creature)), ("X", 700),
                                                    ("Y", 150), ("FRAMES", 4), ("FRAMESX", 4), ("RATE", 8),
                                                    ("SCRIPT", "1,2,3,4,1,2,3,4,1"), ("PERIOD", 3)]))
        course.write_ini(hd(tree, 1, name, name + ".ini"), sections)

    for world, places in PLACES.items():
        for place, door, _ in places:
            if door is None:
                continue
            sections = [("BACKGROUND", [("FILE", place)]),
                        course.button(1, "BtnHome", 24, 20, "stop")] + activity_buttons(2)
            course.write_ini(hd(tree, 1, WORLDS[world], place, place + ".ini"), sections)


# ---------------------------------------------------------------------------------------
# The quit window, the credits frame, the introduction

def thumb(up, size, frame):
    """A yes or no figure: a thumb on a round badge that bounces, frame 0..4."""
    w, h = size
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    dy, grow = [(0, 1.0), (-8, 1.03), (-14, 1.06), (-8, 1.03), (0, 0.97)][frame]
    top, bottom = ((170, 240, 150), (50, 170, 70)) if up else ((255, 170, 160), (220, 60, 60))
    side = int(min(w, h - 20) * 0.9 * grow)
    badge = course.badge((side, side), top, bottom,
                         "\U0001F44D" if up else "\U0001F44E", 0)
    paint.paste_centred(im, badge, (w / 2, h / 2 + dy))
    return paint.no_pure_black(im)


def exit_window(level):
    e = EXIT[level]
    w, h = e["size"]
    im = paint.panel((w, h), 36, (255, 252, 235), (255, 230, 180), border=(120, 190, 110), border_width=8)
    box = Image.new("L", (w, h), 0)
    l, t, r, b = e["message"]
    box.paste(paint.rounded_mask((r - l + 20, b - t + 20), 18), (l - 10, t - 10))
    paint.fill_masked(im, box, (255, 255, 255))
    if level != 2:  # the City's message takes the whole top of its window
        paint.paste_centred(im, paint.emoji("\U0001F6AA", (50, 50)), (w - 40, 40))
    return paint.no_pure_black(im)


def video_frame():
    """The frame round the credits video (565 x 460 design units from (256, 192)); the
    frame stands at (201, 102)."""
    w, h = 675, 600
    im = paint.panel((w, h), 40, (255, 220, 120), (240, 150, 60), border=(255, 255, 255), border_width=6)
    hole = Image.new("L", (w, h), 0)
    hole.paste(paint.rounded_mask((565, 460), 10), (55, 90))
    im.putalpha(ImageChops.subtract(im.getchannel("A"), hole))
    for x in (40, w - 40):
        paint.paste_centred(im, paint.emoji("\u2B50", (40, 40)), (x, 45))
    paint.text(im, (w / 2, 45), "Merci !", 40, (255, 255, 255), outline=(200, 90, 30), outline_width=2)
    return im


def common(tree):
    for level in (1, 2, 3):
        e = EXIT[level]
        image = lambda name: hd(tree, level, "Common", "_Image", name + ".png")
        paint.save_rgba(exit_window(level), image("ExitWindow"))
        paint.save_rgba(paint.stack([thumb(True, e["figure"], f) for f in range(5)]), image("profYES"))
        paint.save_rgba(paint.stack([thumb(False, e["figure"], f) for f in range(5)]), image("profNO"))
    paint.save_rgba(video_frame(), hd(tree, 1, "Common", "_Image", "Video.png"))
    append_ini(hd(tree, 1, "Common", "Common_fr.ini"), [("EXITMessage", [("EXITMessage", EXIT_MESSAGE)])])


def intro_backdrop():
    im = paint.vertical_gradient((W, H), [(0, (90, 40, 110)), (1, (40, 20, 60))])
    draw = ImageDraw.Draw(im)
    for i in range(0, W, 48):  # curtains
        shade = 150 + (i // 48 % 2) * 30
        draw.rectangle([i, 0, i + 48, H], fill=(shade, 30, 50, 255))
    stage = Image.new("L", (W, H), 0)
    stage.paste(paint.rounded_mask((620, 510), 24), (196, 60))
    paint.fill_masked(im, stage, (255, 210, 90))
    for x in range(40, W, 80):
        draw = ImageDraw.Draw(im)
        draw.ellipse([x - 8, 8, x + 8, 24], fill=(255, 240, 160, 255))
    return im


def video_frames(kind, count):
    """Frames of the titles ("Generique") or of the credits, 352 x 288."""
    w, h = 352, 288
    out = []
    lines = ["Pictures drawn by a script", "Voices by espeak-ng", "Music by sox", "Thank you for playing!"]
    friends = ["\U0001F431", "\U0001F436", "\U0001F430", "\U0001F98A", "\U0001F43C"]
    pics = [paint.emoji(c, (64, 64)) for c in friends]
    for i in range(count):
        t = i / count
        if kind == "Generique":
            im = paint.vertical_gradient((w, h), [(0, (120, 200, 255)), (1, (255, 230, 170))])
            for k, pic in enumerate(pics):
                x = int((k * 90 + t * 600) % 520) - 80
                y = 190 + int(18 * ((i + k * 7) % 10 < 5))
                im.alpha_composite(pic, (x, y))
            size = int(40 + 36 * min(1.0, t * 3))
            paint.text(im, (w / 2, 90), "Tovi", size, (255, 255, 255), outline=(240, 110, 60), outline_width=3)
            if t > 0.4:
                paint.text(im, (w / 2, 150), "English for little ones", 22, (90, 60, 150))
        else:
            im = paint.vertical_gradient((w, h), [(0, (60, 40, 110)), (1, (20, 20, 50))])
            for k, words in enumerate(lines):
                y = int(h + 40 + k * 60 - t * (h + 300))
                if -40 < y < h + 40:
                    paint.text(im, (w / 2, y), words, 22, (255, 240, 200))
            paint.paste_centred(im, pics[i // 12 % len(pics)], (w / 2, 40))
        out.append(im.convert("RGB"))
    return out


def make_video(file, kind, seconds, tune):
    with tempfile.TemporaryDirectory() as tmp:
        frames = video_frames(kind, seconds * 25)
        for i, f in enumerate(frames):
            f.save(os.path.join(tmp, "f%04d.png" % i))
        wav = os.path.join(tmp, "music.wav")
        parts = []
        for k, note in enumerate(tune * (seconds * 2 // len(tune) + 1)):
            if k * 0.5 >= seconds:
                break
            parts.append(["synth", "0.45", "pluck", note, "fade", "0", "0.45", "0.3", "vol", "0.6", "pad", str(k * 0.5)])
        mixed = []
        for k, effects in enumerate(parts):
            p = os.path.join(tmp, "n%02d.wav" % k)
            sounds.run(["sox", "-R", "-n", "-r", "44100", "-c", "1", "-b", "16", p] + effects)
            mixed.append(p)
        sounds.run(["sox", "-R", "-m"] + mixed + [wav, "norm", "-6", "trim", "0", str(seconds)])
        subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-framerate", "25",
                        "-i", os.path.join(tmp, "f%04d.png"), "-i", wav, "-c:v", "mpeg1video", "-q:v", "3",
                        "-bf", "0", "-g", "12", "-c:a", "mp2", "-b:a", "128k", "-ac", "2", "-ar", "44100",
                        "-shortest", "-f", "mpeg", file], check=True)


def introduction(tree):
    folder = lambda *p: hd(tree, 1, "Introduction", *p)
    course.write_ini(folder("Introduction.ini"), [("ANIMATION", [("VIDEO", "Generique")]),
                                                  ("BACKGROUND", [("FILE", "intro")])])
    paint.save_rgb(intro_backdrop(), folder("_Image", "intro.png"))


def music(file, notes, beat=0.4):
    parts = [[i * beat, ["synth", str(beat * 1.6), "pluck", n, "fade", "0", str(beat * 1.6), str(beat),
                         "vol", "0.5"]] for i, n in enumerate(notes)]
    sounds.mix(file, parts)


def media_jobs(tree):
    jobs = [
        (make_video, folder, kind, seconds, tune) for folder, kind, seconds, tune in [
            (hd(tree, 1, "Introduction", "_Animation", "Generique.mpg"), "Generique", 8, ["C5", "E5", "G5", "E5"]),
            (hd(tree, 1, "Introduction", "_Animation", "Credits.mpg"), "Credits", 6, ["G5", "E5", "C5", "D5"]),
        ]
    ]
    jobs += [
        (music, hd(tree, 1, "Home", "_Music", "Home.mp3"), ["C5", "E5", "G5", "E5", "F5", "A5", "G5", "E5"]),
        (music, hd(tree, 1, "City", "_Music", "City.mp3"), ["D5", "F#5", "A5", "F#5", "G5", "B5", "A5", "F#5"]),
        (music, hd(tree, 1, "World", "_Music", "World.mp3"), ["A4", "C5", "E5", "C5", "D5", "F5", "E5", "C5"]),
        (music, hd(tree, 2, "Identification", "_Music", "Ident.mp3"), ["E5", "G5", "B5", "G5", "A5", "C6", "B5", "G5"]),
        (sounds.synth, hd(tree, 1, "Identification", "_Sound", "BtnCheck.mp3"),
         ["synth", "0.25", "pluck", "G5", "pluck", "C6", "fade", "0", "0.25", "0.15", "vol", "0.6"]),
        (sounds.speak, path(tree.main, "Mascot", "_SpeechLoc", "Pr_Quit_CD123_fr.mp3"), QUIT_PROMPT, "fr", 140, 60),
    ]
    return jobs


# ---------------------------------------------------------------------------------------
# The City's and the World's hard-disk copies, and their profiles

def mirror(source, target, own):
    """target gets source's folders as real folders and its files as links, except the
    folders named in own (relative paths) which stay the target's."""
    for root, dirs, files in os.walk(source):
        rel = os.path.relpath(root, source)
        if any(rel == o or rel.startswith(o + os.sep) for o in own):
            continue
        os.makedirs(os.path.join(target, rel), exist_ok=True)
        for f in files:
            link = os.path.normpath(os.path.join(target, rel, f))
            if os.path.lexists(link):
                continue
            os.symlink(os.path.relpath(os.path.join(root, f), os.path.dirname(link)), link)


def level_copies(tree):
    # Identification and the quit window's pictures are the level's own; recordings and
    # progress files are written at run time.
    # (the quit window's pictures are written before, and links never replace a file).
    own = ["Identification", "_SpeechChild"]
    for level in (2, 3):
        mirror(hd_folder(tree, 1), hd_folder(tree, level), own)
        for sound in ("ClickBad.mp3", "TypeIn.mp3", "BtnCheck.mp3"):
            target = hd(tree, level, "Identification", "_Sound", sound)
            if not os.path.lexists(target):
                os.symlink(os.path.join("..", "..", "..", "Tovi", "Identification", "_Sound", sound), target)
        if level == 3 and not os.path.lexists(hd(tree, 3, "Identification", "_Music", "Ident.mp3")):
            os.symlink(os.path.join("..", "..", "..", "Tovi2", "Identification", "_Music", "Ident.mp3"),
                       hd(tree, 3, "Identification", "_Music", "Ident.mp3"))
    with open(os.path.join(tree.bin, "Tovi.ini"), "rb") as f:
        profile = f.read().decode("cp1252")
    for level in (2, 3):
        # The standard disc's summary pictures differ by world too: each world has its own
        # view of the disc (made by choosing.py).
        text = profile.replace("LEVEL=1", "LEVEL=%d" % level).replace("PATHHD=C:\\Tovi\r", "PATHHD=C:\\%s\r" % HD[level])
        if os.path.isdir(os.path.join(tree.main, "Level%d" % level)):
            text = text.replace("PATHMAIN=D:\\\r", "PATHMAIN=D:\\Level%d\r" % level)
        # The lesson disc too, when the world has lessons of its own (made by speaking.py).
        if os.path.isdir(os.path.join(tree.lesson, "Level%d" % level)):
            text = text.replace("PATHLESSON=E:\\\r", "PATHLESSON=E:\\Level%d\r" % level)
        with open(path(tree.out, "bin%d" % level, "Tovi.ini"), "wb") as f:
            f.write(text.encode("cp1252"))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--level-copies":
        level_copies(course.Tree(sys.argv[2]))
        return
    if len(sys.argv) != 2:
        sys.exit("usage: entering.py [--level-copies] <folder>")
    tree = course.Tree(sys.argv[1])
    with ThreadPoolExecutor(max_workers=4) as pool:
        pending = [pool.submit(job[0], *job[1:]) for job in media_jobs(tree)]
        for level in (1, 2, 3):
            identification(tree, level)
        worlds(tree)
        world_descriptions(tree)
        common(tree)
        introduction(tree)
        for f in pending:
            f.result()


if __name__ == "__main__":
    main()
