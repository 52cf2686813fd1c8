"""The colouring game's content: its description and screen file, line drawings whose zones
are given by seed points (each checked here to lie in a zone of its own), the curtain, the
paint pots of Home (one frame) and of the City (five frames, on the City's own disc), the
City's rainbow brush, timer and bang, the Home brush cursors of each colour, the game's
sounds and the teacher saying each colour.

usage: games_colorme.py <folder> <aniwrite>
"""

import os
import sys
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw

import course
import cursors
import gamekit
import paint
import sounds

W, H = course.W, course.H
GAME = "ColorMe"
SIZE = (500, 470)
LINE = (0, 0, 0)
PAPER = (255, 255, 255)

# The game's colour table: the values the pots show.
COLOURS = {
    "black": (13, 13, 13), "pink": (255, 183, 183), "blue": (0, 140, 255), "green": (50, 181, 0),
    "yellow": (255, 220, 10), "orange": (255, 142, 8), "red": (255, 33, 26), "white": (245, 245, 245),
    "purple": (150, 0, 150), "brown": (150, 80, 30),
}

# Each drawing: a list of (shape, box or points, colour, seed). Shapes are drawn in order,
# white inside a black line without smoothing, so that every zone is one exact colour.


def house():
    return [
        ("polygon", [(70, 200), (250, 70), (430, 200)], "red", (250, 150)),
        ("rectangle", (100, 200, 400, 410), "orange", (240, 230)),
        ("rectangle", (215, 290, 285, 410), "brown", (250, 350)),
        ("rectangle", (125, 240, 190, 300), "blue", (157, 270)),
        ("rectangle", (310, 240, 375, 300), "blue", (342, 270)),
        ("ellipse", (395, 15, 475, 95), "yellow", (435, 55)),
        ("rectangle", (20, 410, 480, 450), "green", (60, 430)),
    ]


def tree_picture():
    return [
        ("rectangle", (220, 260, 280, 430), "brown", (250, 400)),
        ("ellipse", (110, 40, 390, 300), "green", (250, 90)),
        ("ellipse", (160, 130, 200, 170), "red", (180, 150)),
        ("ellipse", (290, 110, 330, 150), "red", (310, 130)),
        ("ellipse", (230, 190, 270, 230), "red", (250, 210)),
        ("rectangle", (20, 430, 480, 455), "green", (40, 442)),
    ]


def balloons():
    shapes = []
    for (x, y), colour in (((140, 150), "red"), ((250, 110), "blue"), ((360, 150), "green")):
        shapes.append(("ellipse", (x - 70, y - 90, x + 70, y + 90), colour, (x, y - 40)))
    shapes.append(("polygon", [(190, 360), (310, 360), (290, 440), (210, 440)], "brown", (250, 400)))
    return shapes


def fish():
    return [
        ("polygon", [(340, 230), (470, 130), (470, 330)], "yellow", (440, 230)),
        ("ellipse", (60, 120, 370, 340), "orange", (250, 280)),
        ("ellipse", (115, 185, 165, 235), "white", (140, 210)),
        ("ellipse", (400, 30, 440, 70), "blue", (420, 50)),
        ("ellipse", (430, 80, 460, 110), "blue", (445, 95)),
        ("rectangle", (30, 380, 60, 455), "green", (45, 420)),
        ("rectangle", (100, 400, 130, 455), "green", (115, 430)),
    ]


def car():
    return [
        ("polygon", [(140, 190), (340, 190), (390, 270), (100, 270)], "blue", (245, 230)),
        ("rectangle", (40, 270, 460, 370), "red", (250, 300)),
        ("polygon", [(160, 205), (235, 205), (235, 262), (130, 262)], "white", (200, 235)),
        ("polygon", [(255, 205), (330, 205), (365, 262), (255, 262)], "white", (300, 235)),
        ("ellipse", (90, 330, 180, 420), "black", (135, 390)),
        ("ellipse", (320, 330, 410, 420), "black", (365, 390)),
        ("ellipse", (15, 15, 95, 95), "yellow", (55, 55)),
    ]


def tent():
    shapes = [("polygon", [(50, 420), (250, 90), (450, 420)], "red", (150, 390))]
    shapes += [("rectangle", (210, 330, 290, 420), "purple", (250, 380)),
               ("rectangle", (240, 30, 260, 92), "brown", (250, 70)),
               ("polygon", [(260, 30), (330, 45), (260, 60)], "yellow", (285, 45)),
               ("ellipse", (40, 40, 110, 110), "pink", (75, 75)),
               ("rectangle", (20, 420, 480, 450), "green", (40, 435))]
    return shapes


DRAWINGS = {"house": house, "tree": tree_picture, "balloons": balloons, "fish": fish, "car": car, "tent": tent}

# (place, picture, difficulty) of each IMAGE# section, in order.
IMAGES = [
    ("garden", "tree", 1), ("garden", "balloons", 1), ("garden", "house", 2),
    ("bedroom", "balloons", 1), ("bedroom", "car", 1), ("bedroom", "fish", 2),
    ("kitchen", "fish", 1), ("kitchen", "tree", 1), ("kitchen", "house", 2),
    ("circus", "tent", 1), ("circus", "balloons", 1), ("circus", "car", 2),
    ("market", "tree", 1), ("market", "fish", 1), ("market", "house", 2),
    ("park", "tree", 1), ("park", "balloons", 1), ("park", "house", 2),
]
# A point of paper shut in by lines, which the game must fill with the paper colour.
BLANKS = {"house": [(250, 190)]}


def draw(name):
    im = Image.new("RGB", SIZE, PAPER)
    d = ImageDraw.Draw(im)
    for shape, where, _, _ in DRAWINGS[name]():
        getattr(d, shape)(where, fill=PAPER, outline=LINE, width=4)
    if name == "house":
        # A little attic window under the roof, left white on purpose.
        d.rectangle((235, 170, 265, 195), fill=PAPER, outline=LINE, width=4)
    return im


def check(name, im):
    """Every seed lies on paper-white inside the drawing, and no two seeds share a zone."""
    seeds = [(seed, colour) for _, _, colour, seed in DRAWINGS[name]()] + [(b, "blank") for b in BLANKS.get(name, [])]
    probe = im.copy()
    for i, (seed, colour) in enumerate(seeds):
        if probe.getpixel(seed) != PAPER:
            sys.exit("games_colorme.py: %s: the seed %s of %s is not in a zone of its own" % (name, seed, colour))
        ImageDraw.floodfill(probe, seed, (1, 2, 3 + i), thresh=0)
    if probe.getpixel((0, 0)) != PAPER:
        sys.exit("games_colorme.py: %s: a zone reaches the paper around the drawing" % name)


def regions(name):
    keys = []
    for k, (_, _, colour, (x, y)) in enumerate(DRAWINGS[name](), 1):
        keys.append(("REGION%d" % k, "%d %d %s" % (x, y, colour)))
    for (x, y) in BLANKS.get(name, []):
        keys.append(("REGION%d" % (len(keys) + 1), "%d %d blank" % (x, y)))
    return keys


def description(tree):
    menu, _ = gamekit.menu(1)
    sections = [("BACKGROUND", [("FILE", GAME)])] + menu + [("Timer", [("GameTime", 90)])]
    for n, (place, name, difficulty) in enumerate(IMAGES, 1):
        sections.append(("IMAGE#%d" % n, [("PLACE", place), ("NAME", name), ("Difficulty", difficulty)] + regions(name)))
    gamekit.game_ini(tree, GAME, sections)


# Layouts of the backgrounds: painting area, model area, palette band (design units).
HOME = {"painting": (25, 105, 650, 700), "model": (761, 47, 933, 219), "palette": (670, 490, 1000, 755)}
CITY = {"painting": (36, 60, 586, 546), "model": (766, 54, 926, 217), "palette": (630, 430, 1040, 770)}


def background(layout, top, bottom, easel):
    im = paint.vertical_gradient((W, H), [(0, top), (1, bottom)])
    d = ImageDraw.Draw(im)
    l, t, r, b = layout["painting"]
    d.rounded_rectangle([l - 14, t - 14, r + 14, b + 14], radius=18, fill=easel + (255,))
    d.rectangle([l - 2, t - 2, r + 2, b + 2], fill=(255, 246, 215, 255))
    l, t, r, b = layout["model"]
    d.rounded_rectangle([l - 10, t - 10, r + 10, b + 10], radius=12, fill=(200, 160, 90, 255))
    d.rectangle([l, t, r, b], fill=(250, 245, 230, 255))
    l, t, r, b = layout["palette"]
    d.rounded_rectangle([l, t, r, b], radius=40, fill=(230, 200, 150, 255), outline=(160, 120, 70, 255), width=4)
    paint.paste_centred(im, paint.emoji("\U0001F3A8", (110, 110)), (850, 320))
    return im


def curtain():
    im = Image.new("RGBA", (172, 172), (0, 0, 0, 255))
    d = ImageDraw.Draw(im)
    for i, x in enumerate(range(0, 172, 22)):
        shade = 200 if i % 2 else 160
        d.rectangle([x, 0, x + 21, 171], fill=(shade, 30, 50, 255))
    d.rectangle([0, 0, 171, 16], fill=(230, 180, 40, 255))
    paint.text(im, (86, 96), "?", 70, (255, 230, 120), outline=(90, 20, 30), outline_width=3)
    return paint.no_pure_black(im)


def pot(size, colour, lift=0, glow=False, brush=False):
    """A paint pot of the colour on a transparent picture; lift raises it, glow rings it,
    brush adds a brush dipped in it."""
    w, h = size
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    if glow:
        d.ellipse([2, 2, w - 3, h - 3], fill=(255, 255, 200, 140))
    top = int(h * 0.35) - lift
    d.rounded_rectangle([w * 0.15, top, w * 0.85, h * 0.92 - lift], radius=8, fill=(210, 210, 220, 255),
                        outline=(90, 90, 110, 255), width=2)
    d.ellipse([w * 0.15, top - h * 0.08, w * 0.85, top + h * 0.08], fill=COLOURS[colour] + (255,),
              outline=(90, 90, 110, 255), width=2)
    if brush:
        d.line([(w * 0.5, top), (w * 0.9, 4)], fill=(150, 100, 50, 255), width=5)
    return paint.no_pure_black(im)


def home_pot(colour):
    return pot((64, 66), colour)


def city_pot(colour):
    size = (86, 127)
    frames = [pot(size, colour), pot(size, colour, glow=True), pot(size, colour, lift=10, brush=True),
              pot(size, colour, lift=14, glow=True, brush=True), pot(size, colour, lift=4, brush=True)]
    return paint.stack(frames)


def rainbow():
    frames = []
    bands = [COLOURS[c] for c in ("red", "orange", "yellow", "green", "blue", "purple")]
    for i in range(3):
        im = Image.new("RGBA", (90, 90), (0, 0, 0, 0))
        d = ImageDraw.Draw(im)
        for k, colour in enumerate(bands):
            r = 40 - 5 * k
            d.arc([45 - r, 50 - r - 3 * i, 45 + r, 50 + r - 3 * i], 180, 360, fill=colour + (255,), width=5)
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def timer():
    frames = []
    for i in range(10):
        im = Image.new("RGBA", (120, 120), (0, 0, 0, 0))
        d = ImageDraw.Draw(im)
        d.ellipse([6, 6, 114, 114], fill=(250, 250, 240, 255), outline=(80, 60, 40, 255), width=5)
        if i:
            d.pieslice([14, 14, 106, 106], -90, -90 + 36 * i, fill=(240, 90, 60, 255))
        d.line([(60, 60), (60, 20)], fill=(60, 40, 30, 255), width=4)
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def boom():
    frames = []
    for i in range(3):
        im = Image.new("RGBA", (230, 180), (0, 0, 0, 0))
        paint.paste_centred(im, paint.emoji("\U0001F4A5", (90 + 60 * i, 70 + 50 * i)), (115, 90))
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def brush_cursor(colour):
    im = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    d.line([(12, 12), (29, 29)], fill=(150, 100, 50, 255), width=5)
    d.polygon([(1, 1), (13, 6), (6, 13)], fill=COLOURS[colour] + (255,), outline=(40, 40, 40, 255))
    return im


def image(tree, name, level=1):
    return gamekit.game_path(tree, GAME, "_Image", name + ".png", level=level)


def pictures(tree):
    """Everything on the first disc; the City's disc sees it through its links."""
    for name in DRAWINGS:
        im = draw(name)
        check(name, im)
        paint.save_rgb(im, image(tree, name))
    paint.save_rgb(background(HOME, (255, 236, 200), (250, 210, 170), (190, 140, 90)), image(tree, GAME))
    paint.save_rgba(curtain(), image(tree, "Curtain"))
    paint.save_rgba(rainbow(), image(tree, "Rainbow"))
    paint.save_rgba(timer(), image(tree, "Timer"))
    paint.save_rgba(boom(), image(tree, "Boum"))
    for colour in COLOURS:
        paint.save_rgba(home_pot(colour), image(tree, colour))
        cursor = gamekit.game_path(tree, GAME, "_Cursor", "Brush%s.cur" % colour)
        cursors.write_cur(cursor, brush_cursor(colour), (1, 1))


def city_pictures(tree):
    """The City's own background and five-frame pots. The first of them turns the City's
    folders into folders of links to what the first disc holds then: that must be all of
    the game's first-disc content."""
    paint.save_rgb(background(CITY, (200, 225, 250), (160, 190, 230), (120, 130, 150)), image(tree, GAME, 2))
    for colour in COLOURS:
        paint.save_rgba(city_pot(colour), image(tree, colour, 2))


def sound_jobs(tree):
    sound = lambda name: gamekit.game_path(tree, GAME, "_Sound", name + ".mp3")
    jobs = [
        (sounds.synth, sound("PaintClick"), ["synth", "0.06", "square", "900", "fade", "0", "0.06", "0.03",
                                             "vol", "0.3"]),
        (sounds.synth, sound("PaintMouseOver"), ["synth", "0.05", "sine", "1200", "fade", "0", "0.05", "0.03",
                                                 "vol", "0.2"]),
        (sounds.mix, sound("PaintOn"), [[0.0, ["synth", "0.3", "pinknoise", "lowpass", "1500", "fade", "0.02",
                                               "0.3", "0.15", "vol", "0.5"]]]),
        (sounds.synth, sound("CurtainDown"), ["synth", "0.3", "sine", "700:300", "fade", "0", "0.3", "0.1",
                                              "vol", "0.35"]),
        (sounds.synth, sound("CurtainUp"), ["synth", "0.3", "sine", "300:700", "fade", "0", "0.3", "0.1",
                                            "vol", "0.35"]),
    ]
    folder = os.path.join(tree.main, "Vocabulary", "_SpeechTeach")
    for colour in COLOURS:
        if not os.path.exists(os.path.join(folder, colour + "_UK.mp3")):
            jobs += gamekit.speech_jobs(folder, colour, colour)
    return jobs


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games_colorme.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    with ThreadPoolExecutor(max_workers=4) as speech:
        pending = [speech.submit(job[0], *job[1:]) for job in sound_jobs(tree)]
        pictures(tree)
        description(tree)
        city_pictures(tree)
        for f in pending:
            f.result()


if __name__ == "__main__":
    main()
