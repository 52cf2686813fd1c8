"""The odd-one-out game's content: two more word families in the kitchen (Home), the market
(City) and the forest (World), so that each of these places has three; the description
file with groups of these places (some with words or an odd family they must not use, one
without its second family); each world's board, the presenters of the three course levels
("DuckPhoto" 7 images, "anichef" 10, "ArmAni" 4, one per row), the frames, the dustbin, the
World's "Smile" and "Eyes", the City's tires and bascules, and the game's sounds.

usage: games_oddoneout.py <folder> <aniwrite>
"""

import math
import os
import sys
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw

import course
import gamekit
import paint
import sounds
import startup

W, H = course.W, course.H
GAME = "OddOneOut"

# Per world: the place, and its two new families (picture name, title, words of
# (picture, emoji, English, French)).
FAMILIES = {
    1: ("kitchen", [
        ("kitchen_fruit", "Fruit", "Les fruits", [
            ("pear", "\U0001F350", "pear", "la poire"), ("cherries", "\U0001F352", "cherries", "les cerises"),
            ("grapes", "\U0001F347", "grapes", "le raisin"), ("lemon", "\U0001F34B", "lemon", "le citron")]),
        ("kitchen_tableware", "On the table", "Sur la table", [
            ("spoon", "\U0001F944", "spoon", "la cuill\u00e8re"), ("teapot", "\U0001FAD6", "teapot", "la th\u00e9i\u00e8re"),
            ("fryingpan", "\U0001F373", "frying pan", "la po\u00eale"), ("mug", "\u2615", "mug", "la tasse")]),
    ]),
    2: ("market", [
        ("market_fruit", "Fruit", "Les fruits", [
            ("watermelon", "\U0001F349", "watermelon", "la past\u00e8que"),
            ("pineapple", "\U0001F34D", "pineapple", "l'ananas"),
            ("strawberry", "\U0001F353", "strawberry", "la fraise"), ("peach", "\U0001F351", "peach", "la p\u00eache"),
            ("orange", "\U0001F34A", "orange", "l'orange")]),
        ("market_flowers", "Flowers", "Les fleurs", [
            ("tulip", "\U0001F337", "tulip", "la tulipe"), ("rose", "\U0001F339", "rose", "la rose"),
            ("sunflower", "\U0001F33B", "sunflower", "le tournesol"),
            ("hibiscus", "\U0001F33A", "hibiscus", "l'hibiscus"), ("blossom", "\U0001F338", "blossom", "la fleur")]),
    ]),
    3: ("forest", [
        ("forest_insects", "Insects", "Les insectes", [
            ("bee", "\U0001F41D", "bee", "l'abeille"), ("ladybird", "\U0001F41E", "ladybird", "la coccinelle"),
            ("ant", "\U0001F41C", "ant", "la fourmi"), ("beetle", "\U0001FAB2", "beetle", "le scarab\u00e9e"),
            ("cricket", "\U0001F997", "cricket", "le grillon")]),
        ("forest_plants", "Plants", "Les plantes", [
            ("mapleleaf", "\U0001F341", "maple leaf", "la feuille d'\u00e9rable"),
            ("herb", "\U0001F33F", "herb", "l'herbe"), ("clover", "\u2618", "clover", "le tr\u00e8fle"),
            ("fallenleaf", "\U0001F342", "fallen leaf", "la feuille morte"),
            ("pinetree", "\U0001F332", "pine tree", "le sapin")]),
    ]),
}

# Groups of the description: area, first family, second family, bad words, bad families.
GROUPS = [
    ("Kitchen", "kitchen_things", "kitchen_fruit", ["Apple"], ["kitchen_tableware"]),
    ("kitchen", "kitchen_fruit", "kitchen_tableware", [], []),
    ("kitchen", "kitchen_things", None, [], []),
    ("market", "market_fruit", "market_flowers", ["orange"], []),
    ("market", "market_things", "market_flowers", ["blossom"], ["market_fruit"]),
    ("garden", "garden_things", "bedroom_things", [], []),
    ("forest", "forest_insects", "forest_plants", [], []),
    ("forest", "forest_things", "forest_insects", ["cricket"], ["forest_plants"]),
]

# Per course level: the frame picture's size (its slot inside at the slot offset), the
# presenter (name, images, size, show slot's place and size in it, figure), the dustbin.
FRAME = {1: (174, 172), 2: (174, 143), 3: (174, 180)}
PRESENTERS = {
    1: ("DuckPhoto", 7, (274, 300), (61, 9), 150, "\U0001F986"),
    2: ("anichef", 10, (240, 314), (69, 37), 150, "\U0001F9D1\u200D\U0001F373"),
    3: ("ArmAni", 4, (179, 262), (25, 65), 146, "\U0001F9BE"),
}
BACKS = {
    1: [(0, (255, 240, 215)), (1, (245, 205, 160))],
    2: [(0, (215, 225, 240)), (1, (160, 175, 200))],
    3: [(0, (200, 235, 190)), (1, (90, 160, 100))],
}
# Family areas of each course level, where the family pictures are shown.
AREAS = {1: [(296, 256, 150, 150), (576, 256, 150, 150)], 2: [(321, 241, 85, 80), (601, 394, 85, 80)],
         3: [(127, 17, 146, 146), (750, 17, 146, 146)]}


def game(tree, *parts, level=1):
    return gamekit.game_path(tree, GAME, *parts, level=level)


def vocabulary_path(tree, level):
    root = startup.main_root(tree, level)
    return os.path.join(root, "Vocabulary", "vocabulary_1.ini" if level == 3 else "vocabulary.ini")


def add_families(tree):
    """Appends each world's two families to its vocabulary, numbered on from the last."""
    jobs = []
    shared = os.path.join(tree.main, "Vocabulary")
    for level, (place, families) in FAMILIES.items():
        path = vocabulary_path(tree, level)
        sections = startup.read_ini(path)
        numbers = [int(name[6:]) for name, _ in sections if name.startswith("Family") and name[6:].isdigit()]
        n = max(numbers, default=0)
        for name, title, title_fr, words in families:
            n += 1
            keys = [("NamePNG", name), ("Difficulty", 1), ("Place", place), ("NameUK", title), ("NameUS", title),
                    ("NameLoc", title_fr)]
            for k, (word, symbol, english, french) in enumerate(words, 1):
                keys += [("Word%dPNG" % k, word), ("Word%dUK" % k, english), ("Word%dUS" % k, english),
                         ("Word%dLoc" % k, french), ("Word%dArticle" % k, startup.article(english))]
                paint.save_rgba(paint.emoji(symbol, (176, 144)), tree.path(shared, "_Image", word + ".png"))
                jobs += gamekit.speech_jobs(os.path.join(shared, "_SpeechTeach"), word, english)
            sections.append(("Family%d" % n, keys))
            card = paint.panel((176, 144), 24, (255, 250, 230), (240, 220, 170), border=(200, 160, 90),
                               border_width=4, margin=2)
            paint.paste_centred(card, paint.emoji(words[0][1], (110, 100)), (88, 72))
            paint.save_rgba(card, tree.path(shared, "_Image", name + ".png"))
            jobs += gamekit.speech_jobs(os.path.join(shared, "_SpeechTeach"), name, title)
        course.write_ini(path, sections)
    return jobs


def description(tree):
    menu, _ = gamekit.menu(1)
    sections = [("BACKGROUND", [("FILE", GAME)])] + menu
    for n, (area, first, second, bad_words, bad_families) in enumerate(GROUPS, 1):
        keys = [("Area", area), ("Family1", first)] + ([("Family2", second)] if second else [])
        keys += [("BadWord%dPNG" % k, w) for k, w in enumerate(bad_words, 1)]
        keys += [("BadFamily%dPNG" % k, f) for k, f in enumerate(bad_families, 1)]
        sections.append(("Group#%d" % n, keys))
    sections.append(("Timer", [("GameTime", 60)]))
    for level in (1, 2, 3):
        gamekit.game_ini(tree, GAME, sections, level=level)


def board(level):
    im = paint.vertical_gradient((W, H), BACKS[level])
    draw = ImageDraw.Draw(im)
    for x, y, w, h in AREAS[level]:
        draw.rounded_rectangle([x - 8, y - 8, x + w + 8, y + h + 8], radius=14, fill=(255, 250, 235, 255),
                               outline=(190, 140, 80, 255), width=4)
    paint.text(im, (512, 24 if level != 3 else 200), "Sort them!", 34, (120, 70, 30), outline=(255, 255, 255),
               outline_width=3)
    return im


def frame(level):
    w, h = FRAME[level]
    frames = []
    for state, colour in enumerate([(170, 110, 60), (220, 150, 70), (140, 90, 50), (120, 120, 130)]):
        im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        draw.rounded_rectangle([0, 0, w - 1, h - 1], radius=12, fill=colour + (255,))
        inset = 10
        if state == 3:
            # Closed: a pale shutter, which the picture put in covers.
            draw.rectangle([inset, inset, w - inset, h - inset], fill=(246, 246, 250, 255))
            for y in range(inset + 11, h - inset, 12):
                draw.line([inset, y, w - inset, y], fill=(220, 220, 230, 255), width=1)
        else:
            draw.rectangle([inset, inset, w - inset, h - inset], fill=(255, 252, 240, 255))
            draw.text((w / 2, h / 2), "?", font=paint.font(48), fill=colour + (255,), anchor="mm")
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def presenter(level):
    name, images, (w, h), (sx, sy), slot, figure = PRESENTERS[level]
    person = paint.emoji(figure, (w // 2, h // 3))
    frames = []
    for i in range(images):
        im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        # The photo board rises from behind the figure to the show slot at the last image.
        rise = (images - 1 - i) / max(images - 1, 1)
        top = int(sy + rise * (h - sy - slot // 3))
        draw.rounded_rectangle([sx - 6, top - 6, sx + slot + 6, top + slot + 6], radius=10,
                               fill=(255, 255, 255, 255), outline=(90, 90, 110, 255), width=3)
        im.alpha_composite(person, (0, h - person.height))
        frames.append(paint.no_pure_black(im))
    return name, paint.stack(frames)


def trash():
    frames = []
    for lid in (0, 25, 50, 10):
        im = Image.new("RGBA", (100, 120), (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        draw.polygon([(18, 35), (82, 35), (74, 116), (26, 116)], fill=(90, 150, 90, 255), outline=(40, 80, 40, 255))
        for x in (36, 50, 64):
            draw.line([(x, 45), (x, 106)], fill=(50, 100, 50, 255), width=3)
        a = math.radians(lid)
        draw.line([(12, 30), (12 + 76 * math.cos(a), 30 - 76 * math.sin(a))], fill=(40, 80, 40, 255), width=8)
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def tire_frames():
    frames = []
    for f in range(12):
        im = Image.new("RGBA", (80, 80), (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        draw.ellipse([4, 4, 76, 76], fill=(60, 60, 70, 255))
        draw.ellipse([22, 22, 58, 58], fill=(190, 190, 200, 255))
        for k in range(3):
            a = math.radians(f * 30 + k * 120)
            draw.line([(40, 40), (40 + 30 * math.cos(a), 40 + 30 * math.sin(a))], fill=(230, 200, 60, 255), width=5)
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def bascule_frames():
    frames = []
    for f in range(8):
        im = Image.new("RGBA", (220, 80), (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        a = math.radians(-20 + 40 * math.sin(math.pi * f / 7))
        cx, cy = 110, 50
        dx, dy = 95 * math.cos(a), 95 * math.sin(a)
        draw.line([(cx - dx, cy - dy), (cx + dx, cy + dy)], fill=(200, 90, 60, 255), width=10)
        draw.polygon([(cx - 14, 78), (cx + 14, 78), (cx, cy)], fill=(90, 90, 100, 255))
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def pictures(tree):
    image = lambda name, level=1: game(tree, "_Image", name + ".png", level=level)
    for level in (1, 2, 3):
        name, sheet = presenter(level)
        paint.save_rgba(sheet, image(name))
    paint.save_rgba(trash(), image("Trash"))
    paint.save_rgba(paint.no_pure_black(paint.emoji("\U0001F440", (70, 34))), image("Eyes"))
    paint.save_rgba(paint.no_pure_black(paint.emoji("\U0001F444", (50, 26))), image("Smile"))
    for side in (1, 2):
        paint.save_rgba(tire_frames(), image("anitire%d" % side))
        paint.save_rgba(bascule_frames(), image("anibascule%d" % side))
    # Last: each world's own board and frame make its folder a folder of links.
    for level in (1, 2, 3):
        paint.save_rgba(frame(level), image("Frame", level))
        paint.save_rgb(board(level), image(GAME, level))


def sound_jobs(tree):
    sound = lambda name: game(tree, "_Sound", name + ".mp3")
    return [
        (sounds.mix, sound("GoodAnswer"), [
            [0.0, ["synth", "0.15", "pluck", "E5", "vol", "0.5"]], [0.12, ["synth", "0.3", "pluck", "A5", "vol", "0.5"]]]),
        (sounds.synth, sound("BadAnswer"), ["synth", "0.35", "square", "220:150", "fade", "0", "0.35", "0.2", "vol",
                                            "0.3"]),
        (sounds.synth, sound("DustbinClose"), ["synth", "0.15", "brownnoise", "fade", "0", "0.15", "0.1", "vol",
                                               "0.7"]),
        (sounds.synth, sound("DustbinOpen"), ["synth", "0.2", "sine", "300:500", "fade", "0", "0.2", "0.1", "vol",
                                              "0.3"]),
        (sounds.synth, sound("Camera"), ["synth", "0.12", "whitenoise", "fade", "0", "0.12", "0.1", "vol", "0.6"]),
        (sounds.synth, sound("Show"), ["synth", "0.3", "sine", "400:800", "fade", "0", "0.3", "0.1", "vol", "0.3"]),
        (sounds.synth, sound("Move"), ["synth", "0.6", "brownnoise", "tremolo", "8", "60", "vol", "0.4"]),
    ]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games_oddoneout.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    with ThreadPoolExecutor(max_workers=4) as pool:
        pending = [pool.submit(job[0], *job[1:]) for job in sound_jobs(tree) + add_families(tree)]
        pictures(tree)
        description(tree)
        for f in pending:
            f.result()


if __name__ == "__main__":
    main()
