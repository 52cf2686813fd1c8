"""The dot-to-dot game's content: its description and screen file, the dots, lights and
shells of each world, its sounds, the teacher's letters and number pieces, and one
dot-to-dot picture (".dtd", written by the program's own writer) for every word of every
place the game may draw from. Each picture has exactly ten dots, as many as a round shows,
so that no dot has to be thinned away.

usage: games_dottodot.py <folder> <aniwrite>   (dtdwrite is built beside aniwrite)
"""

import math
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw

import course
import gamekit
import paint
import sounds
import startup

W, H = course.W, course.H
GAME = "DotToDot"
DOTS = 10
POINTS_PER_DOT = 6

# Frames of each picture, as the game loads them (one frame per row).
PICTURES = {
    "Stars1-12": 12, "StarsBig1-4": 4, "SmallStars": 1, "LightAlphabet": 1,
    "ballonnormal": 8, "ballonmouseover": 8, "ballonpetit": 8, "halo": 1,
    "Shells": 3, "MouseOverShells": 3, "SmallShells": 3, "Lights": 3,
}
STAR_COLOURS = [(255, 214, 60), (255, 150, 60), (255, 110, 150), (180, 120, 255), (90, 180, 255), (80, 220, 200),
                (140, 230, 90), (255, 240, 120), (255, 180, 200), (200, 200, 255), (255, 200, 120), (170, 255, 200)]
BALLOON_COLOURS = [(235, 70, 70), (250, 160, 40), (250, 220, 60), (90, 200, 90), (60, 160, 240), (150, 100, 230),
                   (240, 110, 190), (60, 200, 200)]
SHELL_COLOURS = [(250, 200, 170), (240, 230, 200), (200, 220, 250)]


def game(tree, *parts):
    return tree.path(tree.main, "Exercise", GAME, *parts)


def star(size, colour, points=5):
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    w, h = size
    outer, inner = min(w, h) * 0.48, min(w, h) * 0.22
    shape = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / points
        shape.append((w / 2 + r * math.cos(a), h / 2 + r * math.sin(a)))
    ImageDraw.Draw(im).polygon(shape, fill=colour + (255,), outline=(90, 60, 20, 255))
    return im


def balloon(size, colour):
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    w, h = size
    draw = ImageDraw.Draw(im)
    draw.ellipse([w * 0.12, h * 0.04, w * 0.88, h * 0.82], fill=colour + (255,), outline=(60, 40, 40, 255), width=2)
    draw.line([(w / 2, h * 0.82), (w / 2, h * 0.98)], fill=(80, 80, 80, 255), width=2)
    return im


def shell(size, colour):
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    w, h = size
    draw = ImageDraw.Draw(im)
    draw.pieslice([w * 0.05, h * 0.1, w * 0.95, h * 1.5], 180, 360, fill=colour + (255,), outline=(120, 80, 60, 255),
                  width=2)
    for i in range(1, 6):
        x = w * (0.1 + 0.16 * i)
        draw.line([(w / 2, h * 0.8), (x, h * 0.2)], fill=(150, 100, 70, 255), width=1)
    return im


def sheet(frames):
    # Black is what the game leaves out: keep every drawn pixel off pure black.
    return paint.no_pure_black(paint.stack(frames))


def pictures(tree):
    # 32-bit sheets: the game leaves their black (and clear) pixels out.
    save = lambda name, frames: paint.save_rgba(sheet(frames), game(tree, "_Image", name + ".png"))
    save("Stars1-12", [star((56, 56), c) for c in STAR_COLOURS])
    save("StarsBig1-4", [star((72, 72), c, 6) for c in STAR_COLOURS[:4]])
    save("SmallStars", [star((28, 28), (255, 250, 200))])
    save("LightAlphabet", [glow((64, 64), (255, 255, 160))])
    save("ballonnormal", [balloon((50, 62), c) for c in BALLOON_COLOURS])
    save("ballonmouseover", [balloon((64, 80), paint.lerp(c, (255, 255, 255), 0.3)) for c in BALLOON_COLOURS])
    save("ballonpetit", [balloon((26, 32), c) for c in BALLOON_COLOURS])
    save("halo", [glow((64, 64), (255, 230, 120))])
    save("Shells", [shell((58, 48), c) for c in SHELL_COLOURS])
    save("MouseOverShells", [shell((70, 58), paint.lerp(c, (255, 120, 120), 0.4)) for c in SHELL_COLOURS])
    save("SmallShells", [shell((30, 25), c) for c in SHELL_COLOURS])
    save("Lights", [glow((64, 64), c) for c in ((255, 255, 170), (170, 255, 255), (255, 200, 255))])


def glow(size, colour):
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    w, h = size
    draw = ImageDraw.Draw(im)
    for i in range(8, 0, -1):
        f = i / 8
        draw.ellipse([w / 2 - w * 0.48 * f, h / 2 - h * 0.48 * f, w / 2 + w * 0.48 * f, h / 2 + h * 0.48 * f],
                     fill=paint.lerp(colour, (255, 255, 255), 1 - f) + (255,))
    return im


def background():
    im = paint.vertical_gradient((W, H), [(0, (250, 244, 220)), (1, (235, 215, 170))])
    draw = ImageDraw.Draw(im)
    # A night-blue sheet: the outline is drawn in pale yellow at the Home's LEVEL.
    draw.rounded_rectangle([210, 10, 910, 630], radius=30, fill=(40, 52, 110, 255), outline=(200, 170, 120, 255),
                           width=4)
    draw.rounded_rectangle([60, 570, 980, 760], radius=40, fill=(225, 200, 150, 255))
    return im


def outline(word):
    """A closed shape of DOTS x POINTS_PER_DOT points, its last point repeating the first:
    a flower, a star or a wavy ring, chosen by the word."""
    kind = sum(map(ord, word)) % 3
    count = DOTS * POINTS_PER_DOT
    points = []
    for i in range(count):
        a = 2 * math.pi * i / count - math.pi / 2
        if kind == 0:
            r = 300 + 90 * math.cos(5 * a)
        elif kind == 1:
            r = 380 if (i // (POINTS_PER_DOT // 2)) % 2 == 0 else 200
        else:
            r = 320 + 40 * math.sin(3 * a)
        points.append((int(500 + r * math.cos(a)), int(500 + r * math.sin(a))))
    points.append(points[0])
    return points


def dtd_files(tree, dtdwrite):
    for word in sorted(startup.every_word()):
        points = outline(word)
        marks = " ".join("%d:%d" % (i * POINTS_PER_DOT, 1) for i in range(DOTS))
        subprocess.run([dtdwrite, game(tree, "_Image", word + ".dtd"), " ".join("%d,%d" % p for p in points), marks],
                       check=True)


def families(tree):
    """The family pictures (the family's first word on a card) and the teacher saying the
    family's title, where no other module made them."""
    jobs = []
    for level, places in startup.PLACES.items():
        for place in places:
            name = place + "_things" if not (level == 2 and place == "garage") else "vehicles"
            words = startup.family_words(level, place)
            picture = os.path.join(tree.main, "Vocabulary", "_Image", name + ".png")
            if not os.path.exists(picture):
                card = paint.panel((176, 144), 24, (255, 250, 230), (240, 220, 170), border=(200, 160, 90),
                                   border_width=4, margin=2)
                paint.paste_centred(card, paint.emoji(words[0][1], (110, 100)), (88, 72))
                paint.save_rgba(card, tree.path(tree.main, "Vocabulary", "_Image", name + ".png"))
            folder = os.path.join(tree.main, "Vocabulary", "_SpeechTeach")
            if not os.path.exists(os.path.join(folder, name + "_UK.mp3")):
                jobs += gamekit.speech_jobs(folder, name, startup.TITLES[place][0])
    return jobs


def description(tree):
    menu, _ = gamekit.menu(1)
    sections = [("BACKGROUND", [("FILE", GAME)])] + menu
    sections += [("Timer", [("GameTime", 60)]), ("CD_ACTIF", [("CD", 1)]),
                 ("SERIES", [("SERIE1", 1), ("SERIE2", 2), ("SERIE3", 3)]),
                 ("NOMBRES", [("PREMIER", 1), ("DERNIER", 20)]), ("ELEMENTS", [("NBR_MAX", DOTS)]),
                 ("INCREMENT", [("PAS_MAX", 2)])]
    gamekit.game_ini(tree, GAME, sections)


NUMBER_WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven",
                "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"]


def sound_jobs(tree):
    teach = lambda name: tree.path(tree.main, "Vocabulary", "_SpeechTeach", name + ".mp3")
    jobs = [
        (sounds.mix, game(tree, "_Sound", "BlowBal.mp3"), [
            [0.0, ["synth", "0.35", "pinknoise", "fade", "0.05", "0.35", "0.2", "highpass", "900", "vol", "0.5"]]]),
    ]
    for i, note in enumerate(("C6", "E6", "G6"), 1):
        jobs.append((sounds.synth, game(tree, "_Sound", "Bubble%d.mp3" % i),
                     ["synth", "0.15", "sine", note, "fade", "0", "0.15", "0.1", "vol", "0.4"]))
    for accent, voice in (("UK", "en-gb"), ("US", "en-us")):
        # Numbers up to nineteen are whole; twenty is put together from its tens piece.
        for n, spoken in enumerate(NUMBER_WORDS):
            jobs.append((sounds.speak, teach("%d_%s" % (n, accent)), spoken, voice))
        jobs.append((sounds.speak, teach("22_%s" % accent), "twenty", voice))
        for c in "abcdefghijklmnopqrstuvwxyz":
            jobs.append((sounds.speak, teach("%s_%s" % (c, accent)), c.upper(), voice))
    return jobs


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games_dottodot.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    dtdwrite = os.path.join(os.path.dirname(sys.argv[2]), "dtdwrite")
    if not os.access(dtdwrite, os.X_OK):
        sys.exit("games_dottodot.py: %s is missing: build the target dtdwrite first" % dtdwrite)
    with ThreadPoolExecutor(max_workers=4) as speech:
        pending = [speech.submit(job[0], *job[1:]) for job in sound_jobs(tree) + families(tree)]
        paint.save_rgb(background(), game(tree, "_Image", GAME + ".png"))
        pictures(tree)
        dtd_files(tree, dtdwrite)
        description(tree)
        for f in pending:
            f.result()


if __name__ == "__main__":
    main()
