"""The sample course's content for the screens where a child chooses a game and looks at
its marks: the exercise menu with its ball throw, the score gauge of every game and the
summary of the places.

    choosing.py <folder>

runs after course.py and entering.py's first step, before entering.py --level-copies.

The exercise menu and the gauge find their pictures as "\\Exercise\\_Image\\..." (the
hard-disk copy first), so what differs by world (the icons, the thrower, the gauge's
window and button) lies in each world's hard-disk copy, C/Tovi, C/Tovi2 and C/Tovi3.
The summary reads its folder of the standard disc by path, and its pictures share names
across the worlds with other frame counts: each world has a standard disc of its own,
D for Home, D/Level2 for the City and D/Level3 for the World, the last two linking every
other folder of D.
"""

import math
import os
import sys
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw

import course
import paint
import sounds

W, H = course.W, course.H
HD = {1: "Tovi", 2: "Tovi2", 3: "Tovi3"}
WORLD_FOLDER = {1: "Home", 2: "City", 3: "World"}

# ---------------------------------------------------------------------------------------
# The games

GAMES = {
    "OddOneOut": ("\u2753", "Odd one out", ((255, 190, 120), (235, 110, 60))),
    "ColorMe": ("\U0001F3A8", "Colour me", ((255, 170, 200), (220, 80, 140))),
    "StoryBoard": ("\U0001F4D6", "Story", ((170, 220, 255), (60, 140, 230))),
    "MemoryGame": ("\U0001F0CF", "Memory", ((200, 180, 255), (120, 90, 220))),
    "SpotTheDifferences": ("\U0001F50D", "Spot it", ((180, 240, 170), (70, 170, 80))),
    "DotToDot": ("\u270F", "Dot to dot", ((255, 235, 140), (230, 170, 30))),
    "MagicSpell": ("\u2728", "Magic spell", ((230, 190, 255), (160, 80, 220))),
    "Dance": ("\U0001F483", "Dance", ((255, 180, 170), (225, 70, 80))),
    "Jigsaw": ("\U0001F9E9", "Jigsaw", ((170, 235, 230), (40, 160, 160))),
    "ImageText": ("\U0001F5BC", "Pictures", ((255, 215, 170), (220, 130, 50))),
    "Market": ("\U0001F6D2", "Market", ((200, 240, 160), (110, 180, 40))),
    "ScrabbleGame": ("\U0001F524", "Letters", ((190, 210, 255), (80, 110, 220))),
    "Words": ("\U0001F4AC", "Words", ((255, 200, 230), (210, 90, 160))),
    "BrokenWords": ("\u2702", "Broken words", ((220, 220, 230), (120, 120, 150))),
    "Dictation": ("\U0001F3A7", "Dictation", ((180, 230, 255), (40, 150, 210))),
}
# The exercise menu's lists, in the order of its icons.
MENU = {
    1: ["OddOneOut", "ColorMe", "StoryBoard", "MemoryGame", "SpotTheDifferences", "DotToDot", "MagicSpell"],
    2: ["Dance", "ScrabbleGame", "Jigsaw", "Words", "ImageText", "OddOneOut", "ColorMe", "StoryBoard",
        "MemoryGame", "SpotTheDifferences", "DotToDot", "MagicSpell", "Market", "BrokenWords"],
    3: ["Dictation", "Dance", "BrokenWords", "Market", "MagicSpell", "ScrabbleGame", "Jigsaw", "DotToDot",
        "StoryBoard", "SpotTheDifferences"],
}
# The summary's "IconesExos" frames of each world.
SUMMARY_ICONS = {
    1: MENU[1],
    2: MENU[2],
    3: ["MagicSpell", "ScrabbleGame", "ImageText", "Market", "Words", "Dance", "Jigsaw", "DotToDot",
        "BrokenWords", "MemoryGame", "SpotTheDifferences", "StoryBoard", "OddOneOut", "Dictation"],
}

# The ball throw by level: thrower frames N and the release pose K, one frame's size.
THROWER = {1: (7, 3, (120, 108)), 2: (15, 11, (130, 150)), 3: (10, 4, (130, 160))}
# The icons stand on their shelves: as high as from the row's top to the shelf's top.
ICON = {1: (180, 170), 2: (180, 180), 3: (180, 180)}
BAND = W - 82  # the band between the margins, every level

# ---------------------------------------------------------------------------------------
# The places of the summary: name, picture, position, emoji, English name

PLACES = {
    1: [("garden", "Garden", (484, 234), "\U0001F333", "the garden"),
        ("livingroom", "LivingRoom", (310, 429), "\U0001F6CB", "the living room"),
        ("kitchen", "Kitchen", (574, 427), "\U0001F373", "the kitchen"),
        ("bedroom", "BedRoom", (301, 281), "\U0001F6CF", "the bedroom"),
        ("bathroom", "BathRoom", (466, 324), "\U0001F6C1", "the bathroom"),
        ("library", "Library", (609, 324), "\U0001F4DA", "the library"),
        ("garage", "Garage", (745, 379), "\U0001F697", "the garage")],
    2: [("leisurepark", "LeisurePark", (408, 74), "\U0001F3A1", "the fun park"),
        ("flat", "Flat", (170, 44), "\U0001F3E2", "the flat"),
        ("circus", "Circus", (560, 72), "\U0001F3AA", "the circus"),
        ("park", "Park", (712, 154), "\U0001F333", "the park"),
        ("school", "School", (387, 194), "\U0001F3EB", "the school"),
        ("garage", "Garage", (684, 277), "\U0001F527", "the garage"),
        ("hair", "Hair", (155, 200), "\U0001F487", "the hairdresser's"),
        ("market", "Market", (453, 438), "\U0001F6D2", "the market"),
        ("restaurant", "Restaurant", (660, 420), "\U0001F37D", "the restaurant")],
    3: [("desert", "desert", (253, 397), "\U0001F3DC", "the desert"),
        ("forest", "forest", (587, 94), "\U0001F332", "the forest"),
        ("ice", "ice", (253, 132), "\U0001F9CA", "the ice"),
        ("jungle", "jungle", (758, 293), "\U0001F334", "the jungle"),
        ("mountain", "mountain", (790, 91), "\U0001F3D4", "the mountains"),
        ("savanna", "savanna", (340, 235), "\U0001F981", "the savanna"),
        ("town", "town", (602, 224), "\U0001F3D9", "the town"),
        ("water", "water", (545, 445), "\U0001F30A", "the sea")],
}
PLACE_SIZE = {1: (130, 86), 2: (140, 100), 3: (150, 104)}
PLACE_FRAMES = {1: 4, 2: 5, 3: 5}
HOME_ANIMATIONS = [(732, 258), (350, 467), (616, 435), (379, 320), (492, 339), (625, 332), (772, 446)]
CITY_DECORATIONS = [("mushroom", 9, "\U0001F344"), ("musik1", 7, "\U0001F3B5"), ("musik2", 7, "\U0001F3B6"),
                    ("musik3", 7, "\U0001F3B5"), ("musik4", 7, "\U0001F3B6")]
# Lessons of the places the sample course has (the others have none to show).
LESSONS = {"bedroom": 5, "garden": 5, "kitchen": 5, "circus": 4, "market": 4, "park": 4,
           "forest": 5, "savanna": 5, "jungle": 5}
TITLES = {1: ("My house", "My house"), 2: ("My town", "My town"), 3: ("My world", "My world")}
# Where the details go, by world (design units): what the mask lights up.
DETAIL_AREAS = {
    1: [(385, 28, 977, 122), (21, 612, 1001, 736), (24, 24, 159, 570)],
    2: [(320, 0, 690, 70), (1, 620, 1023, 734), (2, 16, 129, 624)],
    3: [(245, 0, 670, 90), (24, 614, 1001, 734), (3, 1, 226, 610)],
}
# Pictures of the details, by world: "exercice" frame, "video" frame, "IconesExos" frame,
# one "jauge" frame, "karaoke" icon (none in Home), the frames of "jauge".
DETAIL_SIZES = {
    1: {"exercice": (100, 110), "video": (100, 100), "icon": (88, 70), "jauge": (24, 100), "karaoke": None,
        "gauges": 8},
    2: {"exercice": (60, 82), "video": (128, 78), "icon": (50, 44), "jauge": (22, 96), "karaoke": (84, 80),
        "gauges": 11},
    3: {"exercice": (50, 94), "video": (74, 96), "icon": (48, 60), "jauge": (22, 100), "karaoke": (85, 96),
        "gauges": 10},
}
# The summary's back button is the details' return picture: it lies in the return rectangle
# (the details draw the picture there) and looks like it.
RETURN_RECT = {1: (890, 41, 977, 115), 2: (320, 0, 390, 70), 3: (260, 3, 340, 86)}
# Where the details put the gauges, the karaoke pictures stay clear: the karaoke gauge
# stands in the right third of the karaoke box (Home) or at the karaoke icon's right edge
# (City, World), and the City's lesson gauges at the left of its video frames.
KARAOKE_CLEAR_RIGHT = 45
# The World's second and fourth lesson gauges stand 78 units into their rows: its video
# frames and their thumbnails end before them.
THUMBNAIL_SIZE = {1: (100, 80), 2: (100, 80), 3: (64, 80)}
# Rows left empty at the top of a place's picture.
EMPTY_TOP = {(2, "hair"): 30, (3, "forest"): 14}
CITY_VIDEO_CLEAR_LEFT = 36
# The City's and the World's title boxes are narrow (254 and 330 units at 60 and 46
# pixels): their titles go without the article, and the longest are shorter words.
SHORT_TITLES = {"hair": "Salon", "restaurant": "Diner"}


def hd(tree, level, *parts):
    return tree.path(tree.out, "C", HD[level], *parts)


def main_root(tree, level):
    return tree.main if level == 1 else os.path.join(tree.main, "Level%d" % level)


def rgba_no_black(im):
    return paint.no_pure_black(im)


# ---------------------------------------------------------------------------------------
# Exercise menu pictures

def menu_icon(name, size, around=(0, 0, 0, 255)):
    """A game's card; around it black, the colour the menu leaves out (its top-left
    pixel), or the colour given."""
    emoji, label, (top, bottom) = GAMES[name]
    w, h = size
    im = Image.new("RGBA", size, around)
    card = paint.panel(size, 26, top, bottom, border=(255, 255, 255), border_width=5, margin=4)
    paint.paste_centred(card, paint.emoji(emoji, (int(w * 0.5), int(h * 0.5))), (w / 2, h * 0.42))
    paint.text(card, (w / 2, h * 0.82), label, int(h * 0.13), (255, 255, 255), outline=(60, 40, 90),
               outline_width=2)
    im.alpha_composite(rgba_no_black(card))
    if around == (0, 0, 0, 255):
        im.putpixel((0, 0), around)
    return im


def shelf():
    """A plank as wide as the band, with its grain."""
    w, h = BAND, 26
    im = paint.vertical_gradient((w, h), [(0, (214, 160, 100)), (0.45, (186, 124, 70)), (1, (130, 80, 40))])
    draw = ImageDraw.Draw(im)
    for i in range(0, w, 97):
        draw.line([(i, 6), (i + 60, 8)], fill=(160, 104, 60, 255), width=2)
        draw.line([(i + 30, 16), (i + 85, 17)], fill=(150, 96, 52, 255), width=1)
    draw.line([(0, 0), (w, 0)], fill=(240, 200, 150, 255), width=2)
    return im


def thrower_frames(level):
    """The child throwing: the ball swings back and up to the release at frame K, then a
    new ball is picked up; frames in one column, black (transparent) around."""
    n, k, (w, h) = THROWER[level]
    frames = []
    child = paint.emoji("\U0001F9D2", (int(w * 0.8), int(h * 0.8)))
    ball = paint.emoji("\u26BD", (int(w * 0.22), int(w * 0.22)))
    for f in range(n):
        im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        im.alpha_composite(child, (int(w * 0.05), h - child.height - 2))
        if f < k:
            # Back and up along an arc.
            a = math.pi * (0.15 + 0.85 * f / max(k - 1, 1))
            x = w * 0.5 + w * 0.34 * math.cos(math.pi - a)
            y = h * 0.62 - h * 0.4 * math.sin(a)
        elif f == k:
            x = None
        else:
            # The new ball comes up from the ground to the hand.
            t = (f - k) / max(n - 1 - k, 1)
            x = w * 0.78
            y = h * 0.9 - h * 0.3 * t
        if x is not None:
            paint.paste_centred(im, ball, (x, y))
        frames.append(rgba_no_black(im))
    return paint.stack(frames)


def exercise_background():
    im = paint.vertical_gradient((W, H), [(0, (150, 205, 255)), (0.62, (220, 240, 255)), (0.63, (150, 210, 110)),
                                          (1, (100, 175, 80))])
    im.alpha_composite(paint.radial_glow((W, H), (512, 330), 420, (255, 255, 255), 120))
    course.clouds(im, [(150, 40, 0.6), (850, 30, 0.5)])
    return im


def foreground():
    """Bunting along the top and a low fence at the bottom; transparent elsewhere."""
    im = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    draw = ImageDraw.Draw(im)
    draw.line([(0, 14), (W, 14)], fill=(120, 90, 60, 255), width=3)
    colours = [(240, 80, 80), (255, 200, 60), (80, 170, 240), (120, 200, 90), (200, 120, 230)]
    for i, x in enumerate(range(6, W, 44)):
        draw.polygon([(x, 14), (x + 36, 14), (x + 18, 46)], fill=colours[i % 5] + (255,))
    for x in range(0, W, 38):
        draw.rounded_rectangle([x + 4, 700, x + 26, 768], radius=8, fill=(250, 245, 235, 255))
    draw.rectangle([0, 718, W, 728], fill=(245, 238, 225, 255))
    return rgba_no_black(im)


def ball():
    return rgba_no_black(paint.emoji("\u26BD", (30, 30)))


# ---------------------------------------------------------------------------------------
# Gauge pictures

WINDOW = {1: (300, 540), 2: (330, 580), 3: (430, 690)}
BUTTON = {1: ("BtnBall", 4), 2: ("BtnBall", 9), 3: ("NextBoard", 11)}


def gauge_window(level):
    w, h = WINDOW[level]
    top, bottom = {1: ((255, 248, 225), (255, 220, 170)), 2: ((235, 245, 255), (190, 215, 255)),
                   3: ((230, 255, 230), (180, 230, 190))}[level]
    im = paint.panel((w, h), 30, top, bottom, border=(255, 255, 255), border_width=8, shadow_offset=(0, 6),
                     margin=6)
    if level == 3:
        # The trunk the branches grow from.
        ImageDraw.Draw(im).rounded_rectangle([214, 150, 230, 640], radius=6, fill=(130, 80, 40, 255))
    return rgba_no_black(im)


def button_frames(level):
    """The gauge's button: a ball that bounces (Home, City) or a board that waves (World),
    frames in one row."""
    name, count = BUTTON[level]
    size = (90, 90)
    frames = []
    for f in range(count):
        im = Image.new("RGBA", size, (0, 0, 0, 0))
        if name == "BtnBall":
            lift = int(14 * abs(math.sin(math.pi * f / max(count - 1, 1))))
            face = course.badge((80, 80), (255, 210, 120), (240, 120, 40), "\u26BD", 0)
            im.alpha_composite(face, (5, 8 - lift // 2 + 2))
        else:
            tilt = 8 * math.sin(2 * math.pi * f / count)
            board = paint.panel((80, 60), 12, (140, 210, 255), (40, 130, 220), border=(255, 255, 255), border_width=4)
            paint.paste_centred(board, paint.emoji("\u27A1", (40, 40)), (40, 30))
            board = board.rotate(tilt, resample=Image.BICUBIC, expand=False)
            im.alpha_composite(board, (5, 15))
        frames.append(rgba_no_black(im))
    return paint.side_by_side(frames)


def strip(frames):
    return paint.side_by_side([rgba_no_black(f) for f in frames])


def figure_pictures():
    """The growing figures of the three worlds, frames side by side."""
    pics = {}
    # Home: a caterpillar of body rings under a face that gets happier.
    ring = Image.new("RGBA", (70, 32), (0, 0, 0, 0))
    mask = paint.ellipse_mask((70, 32), (2, 1, 68, 31))
    paint.fill_masked(ring, mask, paint.vertical_gradient((70, 32), [(0, (150, 230, 120)), (1, (70, 170, 60))]))
    pics["JaugeBody"] = rgba_no_black(ring)
    faces = ["\U0001F622", "\U0001F615", "\U0001F642", "\U0001F600", "\U0001F604", "\U0001F929"]
    pics["JaugeFace"] = strip([paint.emoji(e, (110, 110)) for e in faces])
    # City: a clown on a neck that stretches, a bow tie between them.
    neck = Image.new("RGBA", (44, 28), (0, 0, 0, 0))
    d = ImageDraw.Draw(neck)
    d.rectangle([8, 0, 36, 28], fill=(255, 220, 180, 255))
    d.rectangle([8, 10, 36, 18], fill=(240, 80, 80, 255))
    pics["Neck"] = rgba_no_black(neck)
    clowns = []
    for i, mood in enumerate(["\U0001F622", "\U0001F615", "\U0001F642", "\U0001F600", "\U0001F604",
                              "\U0001F929"]):
        im = Image.new("RGBA", (120, 100), (0, 0, 0, 0))
        paint.paste_centred(im, paint.emoji("\U0001F921", (86, 86)), (60, 52))
        paint.paste_centred(im, paint.emoji(mood, (30, 30)), (104, 18))
        clowns.append(im)
    pics["Cloun"] = strip(clowns)
    bows = []
    for f in range(5):
        im = Image.new("RGBA", (70, 34), (0, 0, 0, 0))
        bow = paint.emoji("\U0001F380", (46, 30)).rotate(10 * math.sin(f * 1.3), resample=Image.BICUBIC)
        paint.paste_centred(im, bow, (35, 17))
        bows.append(im)
    pics["Neupap"] = strip(bows)
    # World: a tree that grows branch by branch, a bird and a squirrel.
    branch = Image.new("RGBA", (200, 90), (0, 0, 0, 0))
    d = ImageDraw.Draw(branch)
    d.line([(10, 80), (100, 60), (190, 78)], fill=(130, 80, 40, 255), width=9)
    for x, y in [(30, 60), (60, 48), (100, 40), (140, 50), (170, 60), (80, 70), (125, 68)]:
        paint.paste_centred(branch, paint.emoji("\U0001F343", (36, 36)), (x, y))
    pics["Branch"] = rgba_no_black(branch)
    birds = []
    for f in range(6):
        im = Image.new("RGBA", (70, 60), (0, 0, 0, 0))
        paint.paste_centred(im, paint.emoji("\U0001F426" if f < 5 else "\U0001F99C", (50, 50)), (35, 30 - (f % 2) * 4))
        birds.append(im)
    pics["BirdAni"] = strip(birds)
    squirrels = []
    for f in range(14):
        im = Image.new("RGBA", (80, 80), (0, 0, 0, 0))
        hop = int(12 * abs(math.sin(math.pi * f / 4)))
        paint.paste_centred(im, paint.emoji("\U0001F43F", (56, 56)), (20 + f * 3, 48 - hop))
        squirrels.append(im)
    pics["SquirrelAni"] = strip(squirrels)
    return pics


def sparkles():
    """Stars around the gauge's window."""
    im = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    for x, y, s in [(120, 120, 50), (200, 420, 36), (90, 640, 44), (900, 150, 46), (840, 460, 34), (930, 640, 52)]:
        paint.paste_centred(im, paint.emoji("\u2B50", (s, s)), (x, y))
    return rgba_no_black(im)


# ---------------------------------------------------------------------------------------
# Summary pictures

def summary_map(level):
    im = {1: paint.vertical_gradient((W, H), [(0, (255, 240, 215)), (1, (250, 215, 180))]),
          2: paint.vertical_gradient((W, H), [(0, (210, 230, 250)), (1, (180, 205, 235))]),
          3: paint.vertical_gradient((W, H), [(0, (150, 205, 245)), (1, (90, 160, 220))])}[level]
    draw = ImageDraw.Draw(im)
    if level == 1:
        # The house's outline around the rooms.
        draw.polygon([(260, 250), (560, 120), (880, 250)], fill=(230, 130, 110, 255))
        draw.rounded_rectangle([270, 250, 900, 560], radius=18, fill=(255, 250, 235, 255),
                               outline=(200, 150, 110, 255), width=6)
        draw.line([(270, 405), (900, 405)], fill=(220, 190, 160, 255), width=4)
    elif level == 2:
        # An evening sky behind the pale title.
        draw.rectangle([0, 0, W, 64], fill=(50, 70, 130, 255))
        for y in (170, 400):
            draw.rectangle([0, y, W, y + 40], fill=(150, 150, 160, 255))
            for x in range(0, W, 60):
                draw.rectangle([x, y + 18, x + 30, y + 22], fill=(250, 250, 250, 255))
        for x in (340, 640):
            draw.rectangle([x, 0, x + 40, 600], fill=(150, 150, 160, 255))
    else:
        for box, c in [((180, 80, 480, 330), (120, 190, 100)), ((520, 40, 900, 300), (140, 200, 110)),
                       ((200, 360, 460, 560), (230, 200, 120)), ((500, 380, 760, 600), (110, 180, 200))]:
            draw.ellipse(box, fill=c + (255,))
    return im


def place_frames(level, emoji, empty_top=0):
    """A place from level 0 (grey) to the last frame (bright, with stars); one column. The
    top rows left empty stay out of the place's hot rectangle."""
    w, h = PLACE_SIZE[level]
    frames = []
    for f in range(PLACE_FRAMES[level]):
        im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        light = f / max(PLACE_FRAMES[level] - 1, 1)
        top = paint.lerp((200, 200, 200), (255, 240, 170), light)
        bottom = paint.lerp((150, 150, 150), (250, 170, 60), light)
        im.alpha_composite(paint.panel((w, h), 18, top, bottom, border=(255, 255, 255), border_width=4, margin=2))
        pic = paint.emoji(emoji, (int(h * 0.62), int(h * 0.62)))
        if f == 0:
            pic = pic.convert("LA").convert("RGBA")
        paint.paste_centred(im, pic, (w / 2, h * 0.44))
        star = paint.emoji("\u2B50", (18, 18))
        for s in range(f):
            paint.paste_centred(im, star, (w / 2 + (s - (f - 1) / 2) * 20, h - 14))
        if empty_top:
            framed = Image.new("RGBA", (w, h + empty_top), (0, 0, 0, 0))
            framed.alpha_composite(im, (0, empty_top))
            im = framed
        frames.append(rgba_no_black(im))
    return paint.stack(frames)


def twinkle(count, emoji, size):
    frames = []
    for f in range(count):
        im = Image.new("RGBA", size, (0, 0, 0, 0))
        s = 0.6 + 0.4 * abs(math.sin(math.pi * f / max(count - 1, 1)))
        paint.paste_centred(im, paint.emoji(emoji, (int(size[0] * s * 0.8), int(size[1] * s * 0.8))),
                            (size[0] / 2, size[1] / 2 - 4 * math.sin(f)))
        frames.append(rgba_no_black(im))
    return paint.stack(frames)


def tooltip():
    return rgba_no_black(paint.panel((300, 64), 20, (255, 255, 235), (255, 235, 170), border=(240, 160, 60),
                                     border_width=4))


def frame_picture(size, top, bottom, symbol=None):
    im = paint.panel(size, 12, top, bottom, border=(255, 255, 255), border_width=3)
    if symbol:
        paint.paste_centred(im, paint.emoji(symbol, (size[0] // 3, size[0] // 3)), (size[0] * 0.78, size[1] * 0.2))
    return rgba_no_black(im)


def gauge_frames(size, count):
    """A thermometer that fills, frame 0 (empty) to 7 (full); City's 8 to 10 glow."""
    w, h = size
    frames = []
    for f in range(count):
        im = Image.new("RGBA", size, (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        draw.rounded_rectangle([0, 0, w - 1, h - 1], radius=w // 2, fill=(255, 255, 255, 255))
        fill = min(f, 7) / 7
        colour = paint.lerp((240, 90, 60), (80, 200, 80), fill)
        if f >= 8:
            colour = [(255, 230, 60), (255, 255, 160), (255, 200, 0)][(f - 8) % 3]
            fill = 1
        top = int(3 + (h - 6) * (1 - fill))
        if fill > 0:
            draw.rounded_rectangle([3, top, w - 4, h - 4], radius=(w - 6) // 2, fill=colour + (255,))
        frames.append(rgba_no_black(im))
    return paint.stack(frames)


def mask(level):
    """Panels where the details go (light at Home, dark under the City's pale title);
    everything else transparent."""
    im = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    colour = (255, 252, 240) if level == 1 else (40, 60, 120)
    for box in DETAIL_AREAS[level]:
        m = Image.new("L", (W, H), 0)
        m.paste(paint.rounded_mask((box[2] - box[0], box[3] - box[1]), 14), (box[0], box[1]))
        paint.fill_masked(im, m.point(lambda v: v * 215 // 255), colour)
    return rgba_no_black(im)


def return_frames(count):
    return course.button_sheet((90, 90), (255, 214, 120), (240, 140, 40), "\u21A9", count)


def karaoke_picture(emoji):
    im = Image.new("RGBA", (135, 105), (0, 0, 0, 0))
    w = 135 - KARAOKE_CLEAR_RIGHT
    im.alpha_composite(paint.panel((w, 105), 16, (255, 220, 240), (230, 130, 190), border=(255, 255, 255),
                                   border_width=4))
    paint.paste_centred(im, paint.emoji("\U0001F3A4", (40, 40)), (26, 36))
    paint.paste_centred(im, paint.emoji(emoji, (40, 40)), (64, 70))
    return rgba_no_black(im)


def thumbnail(emoji, n, size=(100, 80)):
    w, h = size
    im = paint.vertical_gradient(size, [(0, (200, 230, 255)), (1, (150, 200, 240))])
    paint.paste_centred(im, paint.emoji(emoji, (46, 46)), (w // 2, 36))
    paint.text(im, (w - 14, 66), str(n), 20, (255, 255, 255), outline=(40, 60, 120), outline_width=2)
    return im


# ---------------------------------------------------------------------------------------
# Description files

def exercise_descriptions(tree):
    course.write_ini(tree.path(tree.main, "Exercise", "exercise.ini"), [
        ("BACKGROUND", [("FILE", "ExerciseBack")]),
        # Below the shelves, where the moving icons never pass.
        ("BUTTON#1", [("TYPE", "image"), ("DIR", "\\Exercise"), ("FILE", "BtnBack"), ("X", 40), ("Y", 600),
                      ("STATES", 3), ("LEFTBUTTONUP", "stop")]),
    ])
    # The gauge's own description: the stars around its window.
    course.write_ini(tree.path(tree.main, "Exercise", "Jauge.ini"), [
        ("IMAGE#1", [("FILE", "\\Exercise\\_Image\\JaugeStars"), ("X", 0), ("Y", 0)]),
    ])


def summary_description(tree, level):
    root = main_root(tree, level)
    places = PLACES[level]
    keys = [("HomeUK", TITLES[level][0]), ("HomeUS", TITLES[level][1])]
    for name, _, _, _, english in places:
        text = english
        if level != 1:
            text = SHORT_TITLES.get(name, text[4:] if text.startswith("the ") else text)
        text = text[0].upper() + text[1:]
        keys += [(name + "UK", text), (name + "US", text)]
    x, y = RETURN_RECT[level][:2]
    course.write_ini(tree.path(root, "Summary", "Summary.ini"), [
        ("BACKGROUND", [("FILE", "map")]),
        ("BUTTON#1", [("TYPE", "image"), ("DIR", "\\Summary"), ("FILE", "BtnBack"), ("X", x), ("Y", y),
                      ("STATES", 3), ("LEFTBUTTONUP", "stop")]),
        ("main", keys),
    ])


def lesson_table(tree):
    """The videos of the places' lessons, which name the summary's thumbnails."""
    sections = []
    for i, (place, count) in enumerate(LESSONS.items(), 1):
        sections.append(("Area#%d" % i, [("Area", place)] + [("Video#%d" % v, "%s%d" % (place, v))
                                                               for v in range(1, count + 1)]))
    course.write_ini(hd(tree, 1, "Common", "lesson.ini"), sections)


# ---------------------------------------------------------------------------------------
# Writing it all

def exercise_pictures(tree):
    image = lambda name: tree.path(tree.main, "Exercise", "_Image", name + ".png")
    paint.save_rgb(exercise_background(), image("ExerciseBack"))
    paint.save_rgba(foreground(), image("Bgr"))
    paint.save_rgb(shelf(), image("Shelf"))
    paint.save_rgba(ball(), image("Ball"))
    paint.save_rgba(sparkles(), image("JaugeStars"))
    paint.save_rgba(course.button_sheet((72, 72), (255, 214, 120), (240, 140, 40), "\u21A9", 3), image("BtnBack"))
    for level in (1, 2, 3):
        own = lambda name: hd(tree, level, "Exercise", "_Image", name + ".png")
        paint.save_rgb(paint.stack([menu_icon(name, ICON[level]) for name in MENU[level]]), own("IconesExos"))
        paint.save_rgba(thrower_frames(level), own("ShotBall"))
        paint.save_rgba(gauge_window(level), own("JaugeWindow"))
        paint.save_rgba(button_frames(level), own(BUTTON[level][0]))
    for name, pic in figure_pictures().items():
        paint.save_rgba(pic, hd(tree, 1, "Common", "_Image", name + ".png"))


def summary_pictures(tree, level):
    root = main_root(tree, level)
    image = lambda name: tree.path(root, "Summary", "_Image", name + ".png")
    sizes = DETAIL_SIZES[level]
    paint.save_rgb(summary_map(level), image("map"))
    for i, (name, picture, _, emoji, _) in enumerate(PLACES[level]):
        # The hairdresser's hot rectangle starts 30 units below its picture; the World's
        # forest stands at the foot of the title band, which the details wipe.
        paint.save_rgba(place_frames(level, emoji, EMPTY_TOP.get((level, name), 0)), image(picture))
        paint.save_rgba(karaoke_picture(emoji), image(name + "kara"))
        if level == 1:
            paint.save_rgba(twinkle(2, "\u2728", (60, 50)), image(picture + "Anim"))
        for j in range(1, LESSONS.get(name, 0) + 1):
            paint.save_rgb(thumbnail(emoji, j, THUMBNAIL_SIZE[level]), image("%s%d" % (name, j)))
        frames = 5 if level == 2 else 3
        paint.save_rgba(return_frames(frames),
                        hd(tree, 1, WORLD_FOLDER[level], name, "_Image", "ReturnButton.png"))
    if level == 2:
        for name, count, emoji in CITY_DECORATIONS:
            paint.save_rgba(twinkle(count, emoji, (56, 64)), image(name))
    paint.save_rgba(tooltip(), image("tooltip"))
    if sizes["karaoke"]:
        paint.save_rgba(frame_picture(sizes["karaoke"], (255, 230, 245), (240, 170, 210), "\U0001F3A4"),
                        image("karaoke"))
    paint.save_rgba(frame_picture(sizes["exercice"], (255, 250, 230), (250, 220, 160)), image("exercice"))
    if level == 2:
        w, h = sizes["video"]
        video = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        video.alpha_composite(frame_picture((w - CITY_VIDEO_CLEAR_LEFT, h), (235, 245, 255), (190, 215, 250)),
                              (CITY_VIDEO_CLEAR_LEFT, 0))
        paint.save_rgba(video, image("video"))
    else:
        paint.save_rgba(frame_picture(sizes["video"], (235, 245, 255), (190, 215, 250), "\U0001F3AC"),
                        image("video"))
    if level != 3:
        paint.save_rgba(mask(level), image("Mask"))
    else:
        paint.save_rgba(rgba_no_black(paint.emoji("\U0001F426", (60, 50))), image("Bird"))
    # City draws its icons opaque: their corners take the colour of the frame behind them.
    around = (252, 236, 200, 255) if level == 2 else (0, 0, 0, 0)
    icons = [paint.scaled(menu_icon(name, (sizes["icon"][0] * 2, sizes["icon"][1] * 2), around), 0.5)
             for name in SUMMARY_ICONS[level]]
    paint.save_rgba(paint.stack([rgba_no_black(i) for i in icons]), image("IconesExos"))
    paint.save_rgba(gauge_frames(sizes["jauge"], sizes["gauges"]), image("jauge"))
    left, top, right, bottom = RETURN_RECT[level]
    paint.save_rgba(course.button_sheet((right - left, bottom - top), (255, 214, 120), (240, 140, 40), "\u21A9", 3),
                    image("BtnBack"))


def sound_jobs(tree):
    exercise = lambda name: tree.path(tree.main, "Exercise", "_Sound", name + ".mp3")
    common = lambda name: hd(tree, 1, "Common", "_Sound", name + ".mp3")
    jobs = [
        (sounds.synth, exercise("ClickBall"), ["synth", "0.06", "square", "1400", "fade", "0", "0.06", "0.04",
                                               "vol", "0.5"]),
        (sounds.synth, exercise("BallThrow"), ["synth", "0.35", "pinknoise", "band", "1800", "900", "fade", "0.05",
                                               "0.35", "0.2", "vol", "0.7"]),
        (sounds.mix, exercise("BallHit"), [[0, ["synth", "0.08", "sine", "300", "vol", "0.8"]],
                                           [0.06, ["synth", "0.4", "pluck", "C6", "fade", "0", "0.4", "0.3"]],
                                           [0.16, ["synth", "0.4", "pluck", "G6", "fade", "0", "0.4", "0.3"]]]),
        (sounds.synth, exercise("BallCross"), ["synth", "0.45", "square", "140", "tremolo", "14", "60", "fade", "0",
                                               "0.45", "0.2", "vol", "0.4"]),
        (sounds.synth, exercise("BallMiss"), ["synth", "0.5", "sine", "600-220", "fade", "0", "0.5", "0.25",
                                              "vol", "0.6"]),
        (sounds.synth, common("JaugeGrow"), ["synth", "2.2", "sine", "300-900", "tremolo", "8", "40", "fade", "0.1",
                                             "2.2", "0.3", "vol", "0.4"]),
        (sounds.synth, common("Squirrel"), ["synth", "2.8", "square", "2200", "tremolo", "11", "90", "vol", "0.2"]),
    ]
    grades = [("JaugeBad", ["E4", "C4"]), ("JaugePass", ["C4", "E4"]), ("JaugeOK", ["C5", "E5", "G5"]),
              ("JaugeGood", ["C5", "E5", "G5", "C6"]), ("JaugeVeryGood", ["E5", "G5", "C6", "E6"]),
              ("JaugeExcellent", ["C5", "E5", "G5", "C6", "G5", "C6", "E6"])]
    for name, notes in grades:
        jobs.append((sounds.mix, common(name), [[i * 0.16, ["synth", "0.35", "pluck", n, "fade", "0", "0.35",
                                                             "0.25"]] for i, n in enumerate(notes)]))
    for level in (1, 2, 3):
        root = main_root(tree, level)
        jobs.append((sounds.mix, tree.path(root, "Summary", "_Sound", "Affich.mp3"),
                     [[0, ["synth", "0.3", "pluck", "G5"]], [0.1, ["synth", "0.3", "pluck", "C6"]]]))
        for name, _, _, _, english in PLACES[level]:
            for suffix, voice in (("UK", "en-gb"), ("US", "en-us")):
                jobs.append((sounds.speak, tree.path(root, "Summary", "_SpeechTeach", "%s_%s.mp3" % (name, suffix)),
                             english, voice))
    return jobs


def level_discs(tree):
    """D/Level2 and D/Level3: the City's and the World's standard discs, their own summary
    and every other folder and file of D linked."""
    for level in (2, 3):
        own = main_root(tree, level)
        os.makedirs(own, exist_ok=True)
        for entry in sorted(os.listdir(tree.main)):
            if entry in ("Summary", "Level2", "Level3"):
                continue
            link = os.path.join(own, entry)
            if not os.path.lexists(link):
                os.symlink(os.path.join("..", entry), link)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: choosing.py <folder>")
    tree = course.Tree(sys.argv[1])
    with ThreadPoolExecutor(max_workers=4) as pool:
        pending = [pool.submit(job[0], *job[1:]) for job in sound_jobs(tree)]
        exercise_descriptions(tree)
        lesson_table(tree)
        exercise_pictures(tree)
        for level in (1, 2, 3):
            summary_description(tree, level)
            summary_pictures(tree, level)
        for f in pending:
            f.result()
    level_discs(tree)


if __name__ == "__main__":
    main()
