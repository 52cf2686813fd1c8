"""The picture-and-text game's content: its description and screen file (with a board of
each difficulty for every World place), the City's bird-and-labels scenery and the World's
machine, the teacher saying every sentence, the game's sounds, and at the City's circus a
second family of six pictured words, enough for a whole round.

usage: games_imagetext.py <folder> <aniwrite>
"""

import math
import os
import re
import sys
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw

import course
import gamekit
import paint
import sounds
import startup

W, H = course.W, course.H
GAME = "ImageText"

# The City circus's family of six: picture, emoji, English, French.
CIRCUS_FAMILY = "circus_fun"
CIRCUS_TITLE = "Fun at the circus"
CIRCUS_WORDS = [("popcorn", "\U0001F37F", "popcorn", "le pop-corn"), ("ticket", "\U0001F39F", "ticket", "le billet"),
                ("drum", "\U0001F941", "drum", "le tambour"), ("tophat", "\U0001F3A9", "top hat", "le chapeau haut-de-forme"),
                ("horse", "\U0001F40E", "horse", "le cheval"), ("trumpet", "\U0001F3BA", "trumpet", "la trompette")]

# World layout (course level 3): item areas, text slots, the machine's pipes, lamps, gears.
AREAS_3 = [(220, 32), (365, 20), (512, 1), (659, 50), (818, 14), (885, 137)]
SLOTS_3 = [(43, 651), (193, 651), (344, 651), (494, 651), (644, 651), (795, 654)]
PIPES_TOP = [(328, 172, 16, 63), (423, 170, 16, 56), (552, 154, 16, 65), (720, 199, 16, 46), (835, 159, 16, 57),
             (917, 282, 16, 66)]
PIPES_BOTTOM = [(129, 382, 16, 58), (275, 371, 16, 52), (419, 428, 16, 58), (569, 401, 16, 58), (717, 412, 16, 46),
                (858, 393, 16, 49)]
CORKS_3 = [(289, 165), (375, 169), (547, 152), (673, 200), (803, 154), (909, 277)]
GOOD_3 = [(86, 375), (229, 315), (372, 438), (513, 457), (674, 364), (805, 451)]
BAD_3 = [(87, 441), (230, 424), (372, 482), (513, 456), (674, 460), (805, 451)]
GOOD_FRAMES = [8, 11, 17, 10, 12, 8]
BAD_FRAMES = [6, 7, 6, 9, 7, 9]
GEARS_3 = [(27, 377), (92, 138), (412, 318), (489, 362), (610, 275), (773, 266), (830, 250), (782, 303)]
GEAR_FRAMES = [10, 16, 4, 5, 11, 8, 8, 8]
COLOURS = [(235, 90, 80), (250, 170, 50), (240, 220, 70), (110, 200, 90), (80, 160, 240), (170, 110, 230)]

# City layout (course level 2).
AREAS_2 = [(34, 464), (221, 470), (390, 470), (577, 473), (686, 621), (874, 625)]
SLOTS_2 = [(21, 20), (21, 120), (310, 120), (280, 234), (73, 334), (302, 334)]
EYES_AT = (840, 147)
EYES = (29, 18)


def transparent(size):
    return Image.new("RGBA", size, (0, 0, 0, 0))


def sheet(frames):
    # Black is what the game leaves out: keep every drawn pixel off it.
    return paint.no_pure_black(paint.stack(frames))


def save(tree, level, name, im):
    paint.save_rgba(im, gamekit.game_path(tree, GAME, "_Image", name + ".png", level=level))


def frame_states(size, radius, colours, border):
    """Four frames of a frame picture: normal, pointer over, chosen, solved."""
    frames = []
    for top, bottom, ring in colours:
        frames.append(paint.panel(size, radius, top, bottom, border=ring, border_width=border, margin=2))
    return frames


# ---------------------------------------------------------------------------------------
# World: the machine

def world_background():
    im = paint.vertical_gradient((W, H), [(0, (190, 225, 255)), (0.45, (225, 240, 250)), (1, (200, 190, 170))])
    draw = ImageDraw.Draw(im)
    # The machine's body, between the pictures above and the sentences below.
    draw.rounded_rectangle([10, 225, 1014, 380], radius=36, fill=(120, 130, 150, 255), outline=(70, 75, 90, 255),
                           width=6)
    for x in range(60, 1000, 90):
        draw.ellipse([x - 7, 240, x + 7, 254], fill=(210, 210, 220, 255), outline=(80, 80, 90, 255))
    for x, y, w, h in PIPES_TOP:
        draw.rectangle([x - 4, y - 6, x + w + 4, max(y + h, 232)], fill=(170, 175, 190, 255),
                       outline=(80, 85, 100, 255), width=2)
    for x, y, w, h in PIPES_BOTTOM:
        draw.rectangle([x - 4, 372, x + w + 4, y + h + 8], fill=(170, 175, 190, 255), outline=(80, 85, 100, 255),
                       width=2)
        # A chute from the pipe down to its sentence.
        draw.polygon([(x - 10, y + h + 8), (x + w + 10, y + h + 8), (x + w + 30, 640), (x - 30, 640)],
                     fill=(150, 155, 170, 255), outline=(80, 85, 100, 255))
    draw.rectangle([0, 640, W, H], fill=(215, 195, 160, 255))
    return im


def cork(colour):
    frames = []
    for opened in (False, True):
        im = transparent((52, 30))
        draw = ImageDraw.Draw(im)
        draw.polygon([(2, 4), (50, 4), (34, 28), (18, 28)], fill=paint.rgba(paint.lerp(colour, (60, 60, 60), 0.3)),
                     outline=(50, 50, 60, 255))
        if opened:
            draw.ellipse([16, 6, 36, 16], fill=(30, 30, 40, 255))
        else:
            draw.rectangle([6, 0, 46, 8], fill=paint.rgba(colour), outline=(50, 50, 60, 255))
        frames.append(im)
    return sheet(frames)


def lamp(frames, lit, rest):
    """A round lamp that lights up and fades, one frame per step."""
    out = []
    for i in range(frames):
        f = math.sin(math.pi * i / max(frames - 1, 1))
        im = transparent((44, 44))
        draw = ImageDraw.Draw(im)
        colour = paint.lerp(rest, lit, f)
        draw.ellipse([4, 4, 40, 40], fill=paint.rgba(colour), outline=(60, 60, 70, 255), width=3)
        draw.ellipse([12, 10, 22, 20], fill=paint.rgba(paint.lerp(colour, (255, 255, 255), 0.6)))
        out.append(im)
    return sheet(out)


def gear(frames, colour):
    out = []
    for i in range(frames):
        im = transparent((56, 56))
        draw = ImageDraw.Draw(im)
        a0 = 2 * math.pi * i / (frames * 8)
        teeth = []
        for k in range(16):
            a = a0 + k * math.pi / 8
            r = 26 if k % 2 == 0 else 19
            teeth.append((28 + r * math.cos(a), 28 + r * math.sin(a)))
        draw.polygon(teeth, fill=paint.rgba(colour), outline=(60, 60, 70, 255))
        draw.ellipse([20, 20, 36, 36], fill=(90, 90, 100, 255))
        out.append(im)
    return sheet(out)


def drop(colour):
    im = transparent((16, 24))
    draw = ImageDraw.Draw(im)
    draw.ellipse([1, 6, 15, 22], fill=paint.rgba(colour), outline=(60, 60, 70, 255))
    draw.polygon([(8, 0), (2, 12), (14, 12)], fill=paint.rgba(colour))
    return im


def mask():
    """The item pictures' edge: clear (alpha 255) outside a rounded card, opaque inside."""
    size = (176, 144)
    inside = paint.rounded_mask(size, 28, inset=3)
    im = Image.new("RGBA", size, (255, 255, 255, 255))
    im.putalpha(inside.point(lambda v: 255 - v))
    return im


def light_behind_world_words(tree):
    """The World's item pictures take their transparency from "Mask" alone: the colour under
    a word picture's clear pixels shows, so it is made a light card's instead of black. The
    alpha stays, so every other use of the pictures looks the same."""
    light = Image.new("RGBA", (1, 1), (255, 252, 240, 255))
    for place in startup.PLACES[3]:
        for word, _, _, _ in startup.family_words(3, place):
            path = os.path.join(tree.main, "Vocabulary", "_Image", word + ".png")
            if not os.path.exists(path):
                continue
            im = Image.open(path).convert("RGBA")
            flat = Image.alpha_composite(light.resize(im.size), im)
            flat.putalpha(im.getchannel("A"))
            paint.save_rgba(flat, path)


def world_pictures(tree):
    paint.save_rgb(world_background(), gamekit.game_path(tree, GAME, "_Image", GAME + ".png", level=3))
    for n in range(6):
        save(tree, 3, "Cork%d" % (n + 1), cork(COLOURS[n]))
        save(tree, 3, "Good%d" % (n + 1), lamp(GOOD_FRAMES[n], (90, 230, 90), (60, 90, 60)))
        save(tree, 3, "Bad%d" % (n + 1), lamp(BAD_FRAMES[n], (240, 70, 60), (90, 60, 60)))
        save(tree, 3, "Drop%d" % (n + 1), paint.no_pure_black(drop(COLOURS[n])))
    for n, frames in enumerate(GEAR_FRAMES):
        save(tree, 3, "Ani%d" % (n + 1), gear(frames, paint.lerp(COLOURS[n % 6], (200, 200, 200), 0.4)))
    label = [((255, 252, 235), (245, 235, 205), (150, 120, 80)), ((255, 250, 200), (250, 235, 160), (230, 150, 40)),
             ((255, 235, 180), (250, 215, 140), (220, 90, 40)), ((220, 250, 210), (190, 235, 180), (70, 160, 70))]
    save(tree, 3, "Text1", sheet(frame_states((144, 87), 16, label, 4)))
    card = [((255, 255, 255), (235, 240, 250), (120, 140, 170)), ((255, 250, 220), (250, 235, 170), (240, 160, 40))]
    save(tree, 3, "Image1", sheet(frame_states((138, 121), 18, card, 5)))
    paint.save_rgba(mask(), gamekit.game_path(tree, GAME, "_Image", "Mask.png", level=3))


# ---------------------------------------------------------------------------------------
# City: the bird and the labels

def city_background():
    im = paint.vertical_gradient((W, H), [(0, (170, 215, 250)), (0.6, (215, 240, 215)), (1, (150, 200, 120))])
    draw = ImageDraw.Draw(im)
    # The bird on its branch, looking at the child with the eyes drawn over it.
    draw.line([(770, 215), (1010, 200)], fill=(120, 80, 50, 255), width=12)
    draw.ellipse([810, 120, 900, 215], fill=(90, 160, 230, 255), outline=(40, 80, 140, 255), width=3)
    draw.polygon([(868, 160), (905, 168), (868, 176)], fill=(250, 170, 40, 255))
    draw.rectangle([20, 450, 1004, 748], fill=(120, 180, 95, 255))
    draw.rounded_rectangle([354, 655, 474, 760], radius=14, fill=(250, 245, 220, 255), outline=(160, 120, 70, 255),
                           width=4)
    return im


def eyes():
    directions = [(0, 0), (-1, -1), (-1, 0), (-1, 1), (1, 1), (1, 0), (1, -1)]
    frames = []
    for dx, dy in directions:
        im = transparent(EYES)
        draw = ImageDraw.Draw(im)
        for cx in (7, 21):
            draw.ellipse([cx - 6, 3, cx + 6, 15], fill=(255, 255, 255, 255), outline=(30, 30, 40, 255))
            draw.ellipse([cx - 3 + 3 * dx, 6 + 3 * dy, cx + 3 + 3 * dx, 12 + 3 * dy], fill=(20, 20, 30, 255))
        frames.append(im)
    return sheet(frames)


def bird_mood(happy):
    # The sequences end on the first frame, which stays on the bird: it shows nothing.
    frames = [transparent((100, 70))]
    for i in range(1, 5):
        im = transparent((100, 70))
        draw = ImageDraw.Draw(im)
        f = i / 4
        if happy:
            for k in range(5):
                a = -math.pi + k * math.pi / 4
                x, y = 50 + 42 * f * math.cos(a), 50 + 42 * f * math.sin(a)
                draw.regular_polygon((x, y, 6 + 3 * f), 5, fill=(255, 215, 40, 255), outline=(200, 140, 20, 255))
        else:
            draw.ellipse([20, 4, 80, 26 + 6 * f], fill=(150, 150, 165, 255), outline=(90, 90, 100, 255))
            for x in (32, 50, 68):
                draw.line([(x, 30 + 6 * f), (x - 4, 40 + 20 * f)], fill=(80, 130, 230, 255), width=3)
        frames.append(im)
    return sheet(frames)


def city_pictures(tree):
    paint.save_rgb(city_background(), gamekit.game_path(tree, GAME, "_Image", GAME + ".png", level=2))
    save(tree, 2, "Ani", eyes())
    save(tree, 2, "Good1", bird_mood(True))
    save(tree, 2, "Bad1", bird_mood(False))
    for n in range(6):
        base = paint.lerp(COLOURS[n], (40, 40, 60), 0.35)
        states = [(paint.lerp(base, (255, 255, 255), 0.1), base, (250, 240, 200)),
                  (paint.lerp(base, (255, 255, 255), 0.3), paint.lerp(base, (255, 255, 255), 0.15), (255, 255, 255)),
                  (paint.lerp(base, (255, 200, 60), 0.4), paint.lerp(base, (255, 160, 40), 0.3), (255, 220, 90)),
                  ((70, 150, 70), (40, 110, 50), (200, 255, 190))]
        frames = []
        for top, bottom, ring in states:
            label = paint.panel((226, 94), 20, top, bottom, border=ring, border_width=4, margin=2)
            # The place of the small picture a solved label carries.
            ImageDraw.Draw(label).rounded_rectangle([16, 16, 76, 76], radius=10, fill=(250, 250, 240, 255))
            frames.append(label)
        save(tree, 2, "Text%d" % (n + 1), sheet(frames))
    for n, (ring, fill) in enumerate((((230, 120, 60), (255, 245, 225)), ((70, 140, 220), (230, 242, 255))), 1):
        states = [(fill, fill, ring), (paint.lerp(fill, (255, 255, 180), 0.6), fill, (255, 190, 40)),
                  ((255, 235, 150), (255, 215, 110), (230, 140, 20)), ((215, 235, 210), (190, 220, 185), (110, 160, 100))]
        save(tree, 2, "Image%d" % n, sheet(frame_states((110, 109), 16, states, 5)))


# ---------------------------------------------------------------------------------------
# Description, vocabulary and sounds

def boards():
    """(place, difficulty, [(picture, English)]): two boards for each World place, six
    different pictures each, the place's own words first."""
    places = startup.PLACES[3]
    out = []
    for k, place in enumerate(places):
        own = [(w, e) for w, _, e, _ in startup.family_words(3, place)]
        after = [(w, e) for w, _, e, _ in startup.family_words(3, places[(k + 1) % len(places)])]
        before = [(w, e) for w, _, e, _ in startup.family_words(3, places[k - 1])]
        out.append((place, 1, own + after[:2]))
        out.append((place, 2, own + before[:3]))
    return out


def sentence(difficulty, english):
    a = startup.article(english)
    if difficulty == 1:
        return "This is %s %s." % (a, english)
    return "Look! I can see %s %s over there." % (a, english)


def description(tree):
    menu, _ = gamekit.menu(1)
    sections = [("BACKGROUND", [("FILE", GAME)])] + menu + [("Timer", [("GameTime", 90)])]
    for b, (place, difficulty, words) in enumerate(boards(), 1):
        keys = [("Area", place), ("Difficulty", difficulty)]
        for s, (picture, english) in enumerate(words, 1):
            text = sentence(difficulty, english)
            keys += [("Sentence%dUK" % s, text), ("Sentence%dUS" % s, text), ("Sentence%dPNG" % s, picture)]
        sections.append(("Board%d" % b, keys))
    gamekit.game_ini(tree, GAME, sections)


def circus_family(tree):
    """The circus's second family in the City's vocabulary, its pictures and its card."""
    path = os.path.join(tree.main, "Level2", "Vocabulary", "vocabulary.ini")
    with open(path, encoding="cp1252") as f:
        text = f.read()
    if "NamePNG=%s" % CIRCUS_FAMILY in text:
        return
    numbers = [int(n) for n in re.findall(r"^\[Family(\d+)\]", text, re.M)]
    keys = [("NamePNG", CIRCUS_FAMILY), ("Difficulty", 1), ("Place", "circus"), ("NameUK", CIRCUS_TITLE),
            ("NameUS", CIRCUS_TITLE), ("NameLoc", "On s'amuse au cirque")]
    for k, (word, _, english, french) in enumerate(CIRCUS_WORDS, 1):
        keys += [("Word%dPNG" % k, word), ("Word%dUK" % k, english), ("Word%dUS" % k, english),
                 ("Word%dLoc" % k, french), ("Word%dArticle" % k, startup.article(english))]
    lines = ["", "[Family%d]" % (max(numbers, default=0) + 1)] + ["%s=%s" % kv for kv in keys]
    with open(path, "a", encoding="cp1252", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")
    images = os.path.join(tree.main, "Vocabulary", "_Image")
    for word, symbol, _, _ in CIRCUS_WORDS:
        picture = os.path.join(images, word + ".png")
        if not os.path.exists(picture):
            paint.save_rgba(paint.emoji(symbol, (176, 144)), picture)
    card = paint.panel((176, 144), 24, (255, 250, 230), (240, 220, 170), border=(200, 160, 90), border_width=4,
                       margin=2)
    paint.paste_centred(card, paint.emoji(CIRCUS_WORDS[0][1], (110, 100)), (88, 72))
    paint.save_rgba(card, os.path.join(images, CIRCUS_FAMILY + ".png"))


def sound_jobs(tree):
    sound = lambda name: gamekit.game_path(tree, GAME, "_Sound", name + ".mp3")
    jobs = [
        (sounds.synth, sound("Drop"), ["synth", "0.25", "sine", "900:300", "fade", "0", "0.25", "0.1", "vol", "0.5"]),
        (sounds.mix, sound("machine"), [
            [0.0, ["synth", "1.0", "brownnoise", "lowpass", "400", "vol", "0.4"]],
            [0.0, ["synth", "1.0", "square", "55", "vol", "0.15"]]]),
        (sounds.synth, sound("Bubble"), ["synth", "0.2", "sine", "400:1200", "fade", "0", "0.2", "0.1", "vol", "0.5"]),
        (sounds.mix, sound("BirdHap"), [
            [0.0, ["synth", "0.12", "sine", "2200:3000", "vol", "0.4"]],
            [0.15, ["synth", "0.12", "sine", "2400:3300", "vol", "0.4"]]]),
        (sounds.synth, sound("BirdSad"), ["synth", "0.4", "sine", "1400:700", "fade", "0", "0.4", "0.2", "vol", "0.4"]),
    ]
    for n, note in enumerate(("C5", "D5", "E5", "F5", "G5", "A5"), 1):
        jobs.append((sounds.synth, sound("Good%d" % n),
                     ["synth", "0.3", "pluck", note, "fade", "0", "0.3", "0.2", "vol", "0.5"]))
        jobs.append((sounds.synth, sound("Bad%d" % n),
                     ["synth", "0.3", "square", "%d" % (180 - 10 * n), "fade", "0", "0.3", "0.2", "vol", "0.3"]))
    teach = os.path.join(os.path.dirname(gamekit.game_path(tree, GAME, "x")), "_SpeechTeach")
    for b, (_, difficulty, words) in enumerate(boards(), 1):
        for s, (_, english) in enumerate(words, 1):
            jobs += gamekit.speech_jobs(teach, "IT_B%02dS%02d" % (b, s), sentence(difficulty, english), wav=True)
    vocabulary = os.path.join(tree.main, "Vocabulary", "_SpeechTeach")
    for word, _, english, _ in CIRCUS_WORDS:
        if not os.path.exists(os.path.join(vocabulary, word + "_UK.mp3")):
            jobs += gamekit.speech_jobs(vocabulary, word, english)
    jobs += gamekit.speech_jobs(vocabulary, CIRCUS_FAMILY, CIRCUS_TITLE)
    return jobs


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games_imagetext.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    with ThreadPoolExecutor(max_workers=6) as speech:
        pending = [speech.submit(job[0], *job[1:]) for job in sound_jobs(tree)]
        description(tree)
        world_pictures(tree)
        light_behind_world_words(tree)
        city_pictures(tree)
        circus_family(tree)
        for f in pending:
            f.result()


if __name__ == "__main__":
    main()
