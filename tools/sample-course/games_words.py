"""The word search's content: a family of nine animals of at most ten letters in the City's
park and one of eight in the World's jungle (each with one more word of two words, which
the game leaves out); the description file; for the City (LEVEL 2) and the World (LEVEL 3)
the board, the tile looks ("Button%d", four frames one per row: normal, pointed at,
pressed, played), the pictures laid over a word found ("Picture%d"), the City's frog
("Ani1", 11 frames one per row) and fly ("Sprite1"), and the game's sounds. The Home has
no such game.

usage: games_words.py <folder> <aniwrite>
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
GAME = "Words"
CELL = 53

# Per world: the place, the vocabulary file, the family (picture name, title, French title,
# words of (picture, emoji, English, French)). Picture names are the words themselves, and
# no other game's: the pictures and recordings are the vocabulary's one shared set.
FAMILIES = {
    2: ("park", "vocabulary.ini", ("park_animals", "Animals in the park", "Les animaux du parc", [
        ("dog", "\U0001F415", "dog", "le chien"), ("robin", "\U0001F426", "robin", "le rouge-gorge"),
        ("frog", "\U0001F438", "frog", "la grenouille"), ("snail", "\U0001F40C", "snail", "l'escargot"),
        ("rabbit", "\U0001F407", "rabbit", "le lapin"), ("hedgehog", "\U0001F994", "hedgehog", "le h\u00e9risson"),
        ("worm", "\U0001FAB1", "worm", "le ver de terre"), ("mouse", "\U0001F401", "mouse", "la souris"),
        ("dove", "\U0001F54A", "dove", "la colombe"),
        ("teddybear", "\U0001F9F8", "teddy bear", "l'ours en peluche")])),
    3: ("jungle", "vocabulary_2.ini", ("jungle_animals", "Animals of the jungle", "Les animaux de la jungle", [
        ("tiger", "\U0001F405", "tiger", "le tigre"), ("gorilla", "\U0001F98D", "gorilla", "le gorille"),
        ("crocodile", "\U0001F40A", "crocodile", "le crocodile"), ("sloth", "\U0001F9A5", "sloth", "le paresseux"),
        ("flamingo", "\U0001F9A9", "flamingo", "le flamant"), ("orangutan", "\U0001F9A7", "orangutan", "l'orang-outan"),
        ("peacock", "\U0001F99A", "peacock", "le paon"), ("spider", "\U0001F577", "spider", "l'araign\u00e9e"),
        ("treefrog", "\U0001F438", "tree frog", "la rainette")])),
}

# Design positions, as the game places things (see the game's layout).
LAYOUT = {
    2: {"grid": (30, 20), "words": [(700, 178), (877, 147), (690, 320), (895, 310), (680, 470), (900, 460),
                                    (670, 615), (890, 610)],
        "family": (400, 550, 110), "frog": (135, 579)},
    3: {"grid": (172, 140), "words": [(760, 329), (760, 462), (760, 595), (898, 63), (898, 196), (898, 329),
                                      (898, 462), (898, 595)],
        "family": (441, 35, 100), "frog": None},
}


def game(tree, *parts, level=1):
    return gamekit.game_path(tree, GAME, *parts, level=level)


def add_families(tree):
    """Appends each world's family to its vocabulary file, numbered on from its last."""
    jobs = []
    shared = os.path.join(tree.main, "Vocabulary")
    for level, (place, file_name, (name, title, title_fr, words)) in FAMILIES.items():
        path = os.path.join(startup.main_root(tree, level), "Vocabulary", file_name)
        sections = startup.read_ini(path)
        numbers = [int(s[6:]) for s, _ in sections if s.startswith("Family") and s[6:].isdigit()]
        keys = [("NamePNG", name), ("Difficulty", 1), ("Place", place), ("NameUK", title), ("NameUS", title),
                ("NameLoc", title_fr)]
        for k, (word, symbol, english, french) in enumerate(words, 1):
            keys += [("Word%dPNG" % k, word), ("Word%dUK" % k, english), ("Word%dUS" % k, english),
                     ("Word%dLoc" % k, french), ("Word%dArticle" % k, startup.article(english))]
            paint.save_rgba(paint.emoji(symbol, (176, 144)), tree.path(shared, "_Image", word + ".png"))
            jobs += gamekit.speech_jobs(os.path.join(shared, "_SpeechTeach"), word, english)
        sections.append(("Family%d" % (max(numbers) + 1 if numbers else 1), keys))
        course.write_ini(path, sections)
        card = paint.panel((176, 176), 28, (255, 252, 235), (245, 225, 175), border=(200, 160, 90),
                           border_width=4, margin=2)
        for i, (dx, dy) in enumerate([(-36, -30), (36, -30), (0, 34)]):
            paint.paste_centred(card, paint.emoji(words[i][1], (70, 64)), (88 + dx, 88 + dy))
        paint.save_rgba(card, tree.path(shared, "_Image", name + ".png"))
        jobs += gamekit.speech_jobs(os.path.join(shared, "_SpeechTeach"), name, title)
    return jobs


# ---------------------------------------------------------------------------------------
# Pictures

def board(level):
    layout = LAYOUT[level]
    if level == 2:
        im = paint.vertical_gradient((W, H), [(0, (190, 230, 250)), (0.55, (215, 240, 215)), (1, (120, 185, 110))])
        frame, inside = (110, 150, 90), (250, 248, 235)
    else:
        im = paint.vertical_gradient((W, H), [(0, (70, 120, 80)), (0.6, (110, 160, 100)), (1, (90, 130, 70))])
        frame, inside = (120, 95, 70), (205, 190, 160)
    draw = ImageDraw.Draw(im)
    gx, gy = layout["grid"]
    draw.rounded_rectangle([gx - 10, gy - 10, gx + 10 * CELL + 10, gy + 10 * CELL + 10], radius=16,
                           fill=inside + (255,), outline=frame + (255,), width=5)
    # A card under each word picture and its text, clear of the next one (the World's stand
    # 133 apart, their texts smaller).
    bottom = 134 if level == 2 else 127
    for x, y in layout["words"]:
        draw.rounded_rectangle([x - 6, y - 4, x + 106, y + bottom], radius=14, fill=(255, 255, 250, 235),
                               outline=frame + (255,), width=3)
    fx, fy, fs = layout["family"]
    draw.rounded_rectangle([fx - 6, fy - 6, fx + fs + 6, fy + fs + 6], radius=14, fill=(255, 250, 225, 255),
                           outline=(200, 160, 90, 255), width=4)
    if layout["frog"]:
        x, y = layout["frog"]
        # The frog's pond.
        draw.ellipse([x - 60, y + 90, x + 260, y + 200], fill=(90, 150, 210, 255), outline=(60, 110, 170, 255),
                     width=4)
        draw.ellipse([x + 10, y + 110, x + 170, y + 170], fill=(110, 180, 90, 255), outline=(60, 120, 50, 255),
                     width=3)
    return im


def tile(face, border):
    """One cell's tile in four frames: normal, pointed at (lit), pressed, played (faded)."""
    frames = []
    for state in range(4):
        top = {0: face, 1: (255, 240, 130), 2: paint.lerp(face, (150, 150, 150), 0.4),
               3: paint.lerp(face, (170, 190, 215), 0.7)}[state]
        bottom = paint.lerp(top, (0, 0, 0), 0.12)
        im = paint.panel((CELL, CELL), 9, top, bottom, border=border, border_width=2, margin=2)
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def highlight(colour):
    im = paint.panel((CELL, CELL), 12, paint.lerp(colour, (255, 255, 255), 0.35), colour,
                     border=paint.lerp(colour, (0, 0, 0), 0.35), border_width=3, margin=1)
    return paint.no_pure_black(im)


def fly():
    im = Image.new("RGBA", (51, 46), (0, 0, 0, 0))
    draw = ImageDraw.Draw(im)
    draw.ellipse([6, 2, 24, 24], fill=(200, 230, 255, 200), outline=(120, 150, 190, 255), width=2)
    draw.ellipse([26, 2, 44, 24], fill=(200, 230, 255, 200), outline=(120, 150, 190, 255), width=2)
    draw.ellipse([14, 16, 36, 40], fill=(70, 70, 80, 255))
    draw.ellipse([30, 14, 44, 28], fill=(60, 60, 70, 255))
    draw.ellipse([36, 17, 41, 22], fill=(220, 40, 40, 255))
    return paint.no_pure_black(im)


def frog():
    """11 frames: sitting (1-2), the mouth opens and the tongue goes out (3-8), it chews
    (9-11)."""
    frames = []
    for i in range(1, 12):
        im = Image.new("RGBA", (180, 150), (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        puff = 6 if i >= 9 and i % 2 == 1 else 0
        draw.ellipse([20, 50, 160, 146], fill=(80, 170, 70, 255), outline=(40, 100, 40, 255), width=3)
        draw.ellipse([34 - puff, 26, 146 + puff, 100], fill=(95, 190, 80, 255), outline=(40, 100, 40, 255), width=3)
        for ex in (56, 124):
            draw.ellipse([ex - 20, 6, ex + 20, 46], fill=(95, 190, 80, 255), outline=(40, 100, 40, 255), width=3)
            draw.ellipse([ex - 11, 15, ex + 11, 37], fill=(255, 255, 255, 255))
            blink = i == 2
            if blink:
                draw.line([(ex - 11, 26), (ex + 11, 26)], fill=(30, 60, 30, 255), width=3)
            else:
                draw.ellipse([ex - 5, 21, ex + 5, 31], fill=(30, 30, 30, 255))
        opening = 0 if i < 3 or i > 8 else min(i - 2, 4)
        if opening:
            draw.ellipse([60, 62 - 2 * opening, 120, 70 + 4 * opening], fill=(170, 50, 60, 255))
        else:
            draw.arc([56, 48, 124, 82], 20, 160, fill=(40, 100, 40, 255), width=4)
        if 5 <= i <= 8:
            # The tongue reaches up to the left, where the fly comes.
            reach = (i - 4) * 18
            draw.line([(88, 66), (88 - reach * 0.3, 66 - reach)], fill=(230, 90, 110, 255), width=8)
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def pictures(tree):
    paint.save_rgb(board(2), game(tree, "_Image", GAME + ".png", level=2))
    paint.save_rgb(board(3), game(tree, "_Image", GAME + ".png", level=3))
    paint.save_rgba(tile((255, 250, 230), (150, 120, 70)), game(tree, "_Image", "Button1.png", level=2))
    for k, colour in enumerate([(140, 220, 120), (255, 170, 200), (140, 200, 255), (255, 190, 110)], 1):
        paint.save_rgba(highlight(colour), game(tree, "_Image", "Picture%d.png" % k, level=2))
    paint.save_rgba(fly(), game(tree, "_Image", "Sprite1.png", level=2))
    paint.save_rgba(frog(), game(tree, "_Image", "Ani1.png", level=2))
    # The World's stones: three looks, light enough for the black letters.
    for k, (face, border) in enumerate([((225, 215, 195), (120, 100, 80)), ((210, 215, 220), (100, 105, 115)),
                                        ((230, 205, 180), (130, 95, 70))], 1):
        paint.save_rgba(tile(face, border), game(tree, "_Image", "Button%d.png" % k, level=3))
    for k, colour in enumerate([(255, 215, 90), (110, 220, 210), (200, 160, 250)], 1):
        paint.save_rgba(highlight(colour), game(tree, "_Image", "Picture%d.png" % k, level=3))


def sound_jobs(tree):
    sound = lambda name: game(tree, "_Sound", name + ".mp3")
    tone = lambda name, *effects: (sounds.synth, sound(name), list(effects))
    return [
        tone("Fly", "synth", "1.5", "sawtooth", "210", "tremolo", "30", "60", "lowpass", "1200", "vol", "0.15"),
        tone("FrogEat", "synth", "0.35", "sine", "320-110", "fade", "0", "0.35", "0.1", "vol", "0.5"),
        tone("Rock", "synth", "0.12", "brownnoise", "lowpass", "900", "fade", "0", "0.12", "0.08", "vol", "0.6"),
        tone("FillRock", "synth", "0.7", "brownnoise", "lowpass", "500", "fade", "0.05", "0.7", "0.4", "vol", "0.7"),
    ]


def description(tree):
    menu, _ = gamekit.menu(1)
    sections = [("BACKGROUND", [("FILE", GAME)])] + menu + [("Timer", [("GameTime", 90)])]
    gamekit.game_ini(tree, GAME, sections)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games_words.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    with ThreadPoolExecutor(max_workers=4) as pool:
        jobs = sound_jobs(tree) + add_families(tree)
        pending = [pool.submit(job[0], *job[1:]) for job in jobs]
        description(tree)
        pictures(tree)
        for f in pending:
            f.result()


if __name__ == "__main__":
    main()
