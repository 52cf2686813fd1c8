"""The magic spell game's content: its screen and description file (the monsters' sentences,
questions and replies, word groups of every place), the scenery of the three worlds (World
cubes, elf and four monsters; City chain boxes, dragon, glups, spider and the friendly
figure; Home balloons, clown, spider and snake), the effects, the carriers and replies in
both accents and the teacher saying each word of the groups as WAVE, which the game joins
with the carriers.

usage: games_magicspell.py <folder> <aniwrite>
"""

import math
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw

import course
import gamekit
import paint
import sounds
import startup

GAME = "MagicSpell"
W, H = course.W, course.H

# Per kind: sentence, question, reply (recording names; "_" is a blank).
KINDS = [
    ("I_want_the", "Who_wants_the", "Thank_you"),
    ("I_like_the", "Who_likes_the", "Here_it_is"),
    ("I_need_the", "Who_needs_the", "Yummy"),
    ("I_love_the", "Who_loves_the", "Here_you_are"),
]
PLURAL_WORDS = {"books", "scissors", "spaghetti", "cutlery"}
# Words per group by world: the largest round of each.
GROUP_SIZE = {1: 4, 2: 5, 3: 7}

# Monsters of each world: strip name, frames, strip point, frame size, emoji, colour. The
# World's frames reach down to where the monster holds the word it took, below its figure
# (the figure's height is the last value).
WORLD_KINDS = [("animonstre", 13, (52, 416), (170, 215), "\U0001F47E", (170, 90, 220), 146),
               ("animoumoute", 6, (112, 236), (131, 395), "\U0001F411", (235, 235, 245), 102),
               ("aniglue", 6, (263, 392), (186, 235), "\U0001F438", (90, 200, 90), 170),
               ("anipieuvre", 6, (434, 418), (292, 210), "\U0001F419", (240, 110, 160), 144)]
CITY_KINDS = [("anidragon", 10, (5, 408), (211, 205), "\U0001F409", (70, 170, 80)),
              ("aniglups", 7, (297, 437), (277, 320), "\U0001F479", (220, 80, 60)),
              ("anispider", 16, (0, 0), (358, 361), "\U0001F577", (60, 60, 70))]
HOME_KINDS = [("spider", 8, (89, 0), (140, 511), "\U0001F577", (60, 60, 70)),
              ("snake", 7, (773, 0), (140, 511), "\U0001F40D", (80, 170, 60))]

WORLD_SLOTS = [(208, 87), (325, 23), (350, 134), (484, 37), (528, 215), (631, 33), (643, 149)]
CITY_SLOTS = [(8, 182), (178, 182), (347, 182), (515, 182), (681, 182), (851, 182)]
HOME_SLOTS = [(180, 402), (369, 430), (547, 427), (725, 398)]
BALLOON_SIZES = [(162, 231), (168, 209), (165, 270), (168, 320)]
BALLOON_COLOURS = [(240, 70, 80), (80, 150, 240), (250, 200, 60), (120, 200, 90)]

EFFECTS = {
    "Dragon": [[0.0, ["synth", "0.8", "brownnoise", "lowpass", "600", "fade", "0.05", "0.8", "0.3", "vol", "0.7"]]],
    "Monster": [[0.0, ["synth", "0.6", "sawtooth", "110:80", "tremolo", "8", "60", "vol", "0.3"]]],
    "Spider": [[0.0, ["synth", "0.7", "sine", "900:1500", "tremolo", "20", "70", "vol", "0.2"]]],
    "Fall": [[0.0, ["synth", "0.5", "sine", "900:300", "fade", "0", "0.5", "0.2", "vol", "0.3"]]],
    "Monster0": [[0.0, ["synth", "0.9", "square", "160:120", "tremolo", "6", "70", "vol", "0.15"]]],
    "Monster1": [[0.0, ["synth", "0.9", "sine", "300:500", "tremolo", "10", "50", "vol", "0.3"]]],
    "Monster2": [[0.0, ["synth", "0.9", "pinknoise", "lowpass", "500", "tremolo", "4", "80", "vol", "0.5"]]],
    "Monster3": [[0.0, ["synth", "0.9", "sine", "200:260", "tremolo", "3", "60", "vol", "0.3"]]],
    "MoveSpider": [[0.0, ["synth", "0.8", "sine", "1200", "tremolo", "15", "80", "vol", "0.15"]]],
    "MoveSnake": [[0.0, ["synth", "0.8", "pinknoise", "highpass", "3000", "fade", "0.1", "0.8", "0.2",
                         "vol", "0.3"]]],
    "BalloonExplode": [[0.0, ["synth", "0.15", "whitenoise", "fade", "0", "0.15", "0.12", "vol", "0.8"]]],
    "BalloonBlow": [[0.0, ["synth", "0.8", "pinknoise", "lowpass", "1500", "tremolo", "3", "60", "vol", "0.4"]]],
}


def game(tree, *parts, level=1):
    return gamekit.game_path(tree, GAME, *parts, level=level)


# ---------------------------------------------------------------------------------------
# Words

def groups(level):
    """(place, [(picture, plural)]) per group: each place's family filled up from the next
    place's, twice, so that two rounds in a row need not share a group."""
    places = startup.PLACES[level]
    size = GROUP_SIZE[level]
    out = []
    for i, place in enumerate(places):
        own = [w for w, _, _, _ in startup.family_words(level, place)]
        for n, other in enumerate((places[(i + 1) % len(places)], places[i - 1])):
            extra = [w for w, _, _, _ in startup.family_words(level, other) if w not in own]
            words = (own[n:] + own[:n] + extra)[:size] if level == 1 else (own + extra)[:size]
            out.append((place, [(w, "1" if w in PLURAL_WORDS else "0") for w in words]))
    return out


def english(level):
    return {w: e for place in startup.PLACES[level] for w, _, e, _ in startup.family_words(level, place)}


def description():
    menu, _ = gamekit.menu(1)
    sections = [("BACKGROUND", [("FILE", GAME)])] + menu + [("Timer", [("GameTime", 45)])]
    sections.append(("Sentences", [("Sentence%d" % (k + 1), s) for k, (s, _, _) in enumerate(KINDS)]))
    sections.append(("Questions", [("Question%d" % (k + 1), q) for k, (_, q, _) in enumerate(KINDS)]))
    sections.append(("Replies", [("Reply%d" % (k + 1), r) for k, (_, _, r) in enumerate(KINDS)]))
    n = 1
    for level in (1, 2, 3):
        for place, words in groups(level):
            keys = [("Area", place)]
            for w, (picture, plural) in enumerate(words, 1):
                keys += [("Word#%dPNG" % w, picture), ("Word#%dPluriel" % w, plural)]
            sections.append(("Group#%d" % n, keys))
            n += 1
    return sections


# ---------------------------------------------------------------------------------------
# Pictures

def figure(symbol, size, frame, frames, colour, mouth=True):
    """A monster: its emoji on a soft glow, bobbing and, on the middle frames, opening a
    round mouth as it swallows or gives back a word."""
    w, h = size
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    phase = math.sin(math.pi * frame / max(frames - 1, 1))
    glow = paint.radial_glow(size, (w / 2, h / 2), min(w, h) / 2, colour, strength=110)
    im.alpha_composite(glow)
    body = paint.emoji(symbol, (int(w * (0.8 + 0.1 * phase)), int(h * (0.8 + 0.1 * phase))))
    paint.paste_centred(im, body, (w / 2, h / 2 - 6 * phase))
    if mouth and phase > 0.3:
        r = int(min(w, h) * 0.12 * phase)
        ImageDraw.Draw(im).ellipse([w / 2 - r, h * 0.62 - r, w / 2 + r, h * 0.62 + r], fill=(90, 20, 40, 230),
                                   outline=(255, 255, 255, 255), width=2)
    return paint.no_pure_black(im)


def strip(symbol, size, frames, colour, figure_height=None):
    """The frames one per row; with a figure height the figure stands at the top of a
    taller frame."""
    if figure_height is None:
        return paint.stack([figure(symbol, size, f, frames, colour) for f in range(frames)])
    sheets = []
    for f in range(frames):
        im = Image.new("RGBA", size, (0, 0, 0, 0))
        im.alpha_composite(figure(symbol, (size[0], figure_height), f, frames, colour), (0, 0))
        sheets.append(im)
    return paint.stack(sheets)


def hanging(symbol, size, frames, colour, bottom, blow_frame=None):
    """Home's spider or snake on its thread: frame f hangs lower, down to 'bottom' at the
    last descent frame; the blowing frame holds it at the top with puffed cheeks."""
    w, h = size
    sheets = []
    descent = frames - 1
    for f in range(frames):
        im = Image.new("RGBA", size, (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        at = 40 if f == blow_frame else 40 + (bottom - 150) * min(f, descent - 1) / max(descent - 1, 1)
        draw.line([(w / 2, 0), (w / 2, at)], fill=(240, 240, 250, 255), width=3)
        body = paint.emoji(symbol, (120, 110))
        paint.paste_centred(im, body, (w / 2, at + 55))
        if f == blow_frame:
            draw.ellipse([w / 2 + 30, 60, w / 2 + 60, 90], fill=(255, 180, 200, 255))
        sheets.append(paint.no_pure_black(im))
    return paint.stack(sheets)


def cube(size, top, bottom, pressed):
    im = paint.panel(size, 14, top, bottom, border=(255, 250, 220), border_width=4)
    if pressed:
        ImageDraw.Draw(im).rectangle([8, size[1] - 14, size[0] - 8, size[1] - 8], fill=(120, 80, 170, 200))
    return paint.no_pure_black(im)


def balloon(size, colour, state):
    """0 whole, 1 bursting, 2 burst (a limp rag on the string)."""
    w, h = size
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(im)
    body = h - 60
    draw.line([(w / 2, body), (w / 2 + 8, h - 2)], fill=(120, 110, 100, 255), width=3)
    if state == 0:
        draw.ellipse([4, 4, w - 4, body], fill=paint.rgba(colour), outline=(255, 255, 255, 255), width=3)
        draw.ellipse([w * 0.25, 18, w * 0.4, 50], fill=(255, 255, 255, 140))
    elif state == 1:
        for a in range(0, 360, 30):
            r = math.radians(a)
            cx, cy = w / 2, body / 2
            draw.line([(cx, cy), (cx + math.cos(r) * w / 2, cy + math.sin(r) * body / 2)], fill=paint.rgba(colour),
                      width=8)
        draw.ellipse([w / 2 - 20, body / 2 - 20, w / 2 + 20, body / 2 + 20], fill=(255, 255, 200, 255))
    else:
        draw.polygon([(w / 2 - 18, body - 30), (w / 2 + 18, body - 30), (w / 2 + 6, body), (w / 2 - 6, body)],
                     fill=paint.rgba(colour))
    return paint.no_pure_black(im)


def bubble():
    im = Image.new("RGBA", (190, 170), (0, 0, 0, 0))
    draw = ImageDraw.Draw(im)
    draw.ellipse([4, 4, 186, 146], fill=(255, 255, 255, 245), outline=(120, 90, 200, 255), width=5)
    draw.polygon([(40, 130), (20, 166), (80, 140)], fill=(255, 255, 255, 245), outline=(120, 90, 200, 255))
    return paint.no_pure_black(im)


def question_mark():
    im = Image.new("RGBA", (90, 90), (0, 0, 0, 0))
    paint.text(im, (45, 48), "?", 80, (120, 60, 200), outline=(255, 255, 255), outline_width=3)
    return paint.no_pure_black(im)


def tool_tip():
    return paint.no_pure_black(paint.panel((320, 96), 24, (255, 250, 210), (255, 225, 150),
                                           border=(200, 140, 40), border_width=4))


def world_background():
    im = paint.vertical_gradient((W, H), [(0, (40, 30, 100)), (0.6, (120, 80, 170)), (0.62, (90, 150, 80)),
                                          (1, (50, 100, 50))])
    draw = ImageDraw.Draw(im)
    for i in range(40):
        x, y = (i * 137) % W, (i * 71) % 330
        draw.ellipse([x, y, x + 3, y + 3], fill=(255, 255, 220, 255))
    for name, frames, at, size, symbol, colour, figure_height in WORLD_KINDS:
        im.alpha_composite(figure(symbol, (size[0], figure_height), 0, frames, colour), at)
    return im


def city_background():
    im = paint.vertical_gradient((W, H), [(0, (150, 200, 240)), (0.5, (220, 230, 240)), (0.55, (160, 150, 140)),
                                          (1, (110, 100, 95))])
    draw = ImageDraw.Draw(im)
    draw.rectangle([0, 170, W, 182], fill=(90, 90, 100, 255))
    for x in range(0, W, 40):
        draw.rectangle([x, 172, x + 20, 180], fill=(140, 140, 150, 255))
    for name, frames, at, size, symbol, colour in CITY_KINDS[:2]:
        im.alpha_composite(figure(symbol, size, 0, frames, colour), at)
    im.alpha_composite(sympa_frame(0), (867, 447))
    return im


def home_background():
    im = paint.vertical_gradient((W, H), [(0, (255, 230, 240)), (0.7, (255, 245, 225)), (0.71, (200, 160, 120)),
                                          (1, (170, 130, 100))])
    draw = ImageDraw.Draw(im)
    for x in range(0, W, 90):
        draw.line([(x, 0), (x + 45, 30), (x + 90, 0)], fill=(250, 150, 190, 255), width=4)
    return im


def sympa_frame(f):
    im = Image.new("RGBA", (114, 200), (0, 0, 0, 0))
    body = paint.emoji("\U0001F9D9", (100, 150))
    paint.paste_centred(im, body, (57, 110 - 10 * math.sin(math.pi * f / 4)))
    if f > 0:
        # A wand's sparkle that rises as the figure waves.
        y = 40 - 6 * f
        ImageDraw.Draw(im).ellipse([80, y, 96, y + 16], fill=(255, 220, 80, 255), outline=(255, 255, 255, 255))
    return paint.no_pure_black(im)


def pictures(tree):
    image = lambda name, level=1: game(tree, "_Image", name + ".png", level=level)
    paint.save_rgba(bubble(), image("Bubble"))
    paint.save_rgba(question_mark(), image("QuestionMark"))
    paint.save_rgba(tool_tip(), image("ToolTip"))
    paint.save_rgb(home_background(), image(GAME))
    # The World.
    # The flying cube is drawn 4 left of and 18 above its slot and carries the word 8 and
    # 22 into it: its picture leaves room around the cube for all of the word.
    flying = Image.new("RGBA", (112, 126), (0, 0, 0, 0))
    flying.alpha_composite(cube((100, 100), (255, 240, 180), (240, 190, 90), False), (4, 18))
    paint.save_rgba(flying, image("Cube"))
    paint.save_rgba(cube((100, 100), (230, 215, 255), (170, 140, 230), True), image("Cube_enfonce"))
    elf = lambda symbol: paint.no_pure_black(paint.emoji(symbol, (150, 330)))
    paint.save_rgba(elf("\U0001F9DD"), image("LutinFace"))
    paint.save_rgba(paint.no_pure_black(paint.emoji("\U0001F9DD", (150, 330)).transpose(Image.FLIP_LEFT_RIGHT)),
                    image("LutinProfil"))
    for name, frames, _, size, symbol, colour, figure_height in WORLD_KINDS:
        paint.save_rgba(strip(symbol, size, frames, colour, figure_height), image(name))
    # The City: a box on a chain, the chain alone, the box alone.
    chain = Image.new("RGBA", (170, 74), (0, 0, 0, 0))
    draw = ImageDraw.Draw(chain)
    for y in range(0, 70, 14):
        draw.ellipse([78, y, 92, y + 16], outline=(120, 120, 130, 255), width=4)
    box = paint.panel((172, 150), 12, (250, 210, 150), (200, 140, 80), border=(120, 80, 40), border_width=5)
    chain_box = Image.new("RGBA", (172, 224), (0, 0, 0, 0))
    chain_box.alpha_composite(chain, (0, 0))
    chain_box.alpha_composite(box, (0, 74))
    paint.save_rgba(paint.no_pure_black(chain), image("Chain"))
    paint.save_rgba(paint.no_pure_black(box), image("Box"))
    paint.save_rgba(paint.no_pure_black(chain_box), image("ChainBox"))
    trace = Image.new("RGBA", (300, 60), (0, 0, 0, 0))
    for i in range(12):
        ImageDraw.Draw(trace).ellipse([i * 24, 20 + 12 * math.sin(i), i * 24 + 14, 34 + 12 * math.sin(i)],
                                      fill=(255, 230, 90, 220))
    paint.save_rgba(paint.no_pure_black(trace), image("Trace"))
    for name, frames, _, size, symbol, colour in CITY_KINDS:
        paint.save_rgba(strip(symbol, size, frames, colour), image(name))
    paint.save_rgba(paint.stack([sympa_frame(f) for f in range(5)]), image("AniSympa"))
    # Home.
    clown = [paint.no_pure_black(paint.emoji(s, (162, 228))) for s in ("\U0001F921", "\U0001F921", "\U0001F973")]
    clown[1] = paint.no_pure_black(paint.brighten(clown[1], 0.2))
    paint.save_rgba(paint.stack(clown), image("Clown"))
    blow = []
    for f in range(4):
        im = Image.new("RGBA", (200, 220), (0, 0, 0, 0))
        r = 30 + 25 * f
        ImageDraw.Draw(im).ellipse([100 - r, 110 - r, 100 + r, 110 + r], fill=(250, 120, 170, 255),
                                   outline=(255, 255, 255, 255), width=3)
        blow.append(paint.no_pure_black(im))
    paint.save_rgba(paint.stack(blow), image("BlowBaloon"))
    for s, (size, colour) in enumerate(zip(BALLOON_SIZES, BALLOON_COLOURS), 1):
        paint.save_rgba(paint.stack([balloon(size, colour, state) for state in range(3)]), image("Baloon%d" % s))
    paint.save_rgba(hanging("\U0001F577", (140, 511), 8, None, 470, blow_frame=7), image("spider"))
    paint.save_rgba(hanging("\U0001F40D", (140, 511), 7, None, 470, blow_frame=6), image("snake"))
    # Each world's own background, on its own disc.
    paint.save_rgb(city_background(), image(GAME, level=2))
    paint.save_rgb(world_background(), image(GAME, level=3))


# ---------------------------------------------------------------------------------------
# Sounds and speech

def happy_wav(path):
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, note in enumerate(("C5", "E5", "G5", "C6")):
            part = os.path.join(tmp, "n%d.wav" % i)
            sounds.run(["sox", "-R", "-n", "-r", str(sounds.RATE), "-c", "1", "-b", "16", part, "synth", "0.2",
                        "pluck", note, "vol", "0.5"])
            parts.append(part)
        sounds.run(["sox", "-R"] + parts + [path])


def sound_jobs(tree):
    folder = os.path.dirname(game(tree, "_Sound", "x"))
    teach = os.path.dirname(game(tree, "_SpeechTeach", "x"))
    os.makedirs(teach, exist_ok=True)
    jobs = [(sounds.mix, os.path.join(folder, name + ".mp3"), parts) for name, parts in EFFECTS.items()]
    jobs.append((happy_wav, os.path.join(folder, "Happy.wav")))
    accents = (("UK", "en-gb"), ("US", "en-us"))
    for sentence, question, reply in KINDS:
        for carrier in (sentence, question):
            for variant in ("(ze)", "(zi)"):
                for accent, voice in accents:
                    jobs.append((sounds.speak_wav, os.path.join(teach, "%s_%s_%s.wav" % (carrier, variant, accent)),
                                 carrier.replace("_", " "), voice))
        for accent, voice in accents:
            jobs.append((sounds.speak, os.path.join(teach, "%s_%s.mp3" % (reply, accent)), reply.replace("_", " "),
                         voice))
    for accent, voice in accents:
        jobs.append((sounds.speak, os.path.join(teach, "Take_them_%s.mp3" % accent), "Take them", voice))
    words = {}
    for level in (1, 2, 3):
        names = english(level)
        for _, group in groups(level):
            for picture, _ in group:
                words[picture] = names[picture]
    vocabulary = os.path.join(tree.main, "Vocabulary", "_SpeechTeach")
    os.makedirs(vocabulary, exist_ok=True)
    for picture, name in sorted(words.items()):
        for accent, voice in accents:
            jobs.append((sounds.speak_wav, os.path.join(vocabulary, "%s_%s.wav" % (picture, accent)), name, voice))
    return jobs


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games_magicspell.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    for level in (1, 2, 3):
        for _, words in groups(level):
            assert len({w for w, _ in words}) == GROUP_SIZE[level], words
    with ThreadPoolExecutor(max_workers=max(2, min(6, os.cpu_count() or 2))) as pool:
        pending = [pool.submit(job[0], *job[1:]) for job in sound_jobs(tree)]
        # The description first: the other worlds' discs link what the first disc holds.
        gamekit.game_ini(tree, GAME, description())
        pictures(tree)
        for f in pending:
            f.result()


if __name__ == "__main__":
    main()
