"""BrokenWords: its description file (word groups of every place, the track, the countdown),
its pictures and sounds and the teacher's speech of every part, on each world's standard
disc. The City and the World get folders of their own where choosing.py linked the first
disc's: their switch and wagon pictures hold other frame counts.

    games_brokenwords.py <folder> <aniwrite>
"""

import os
import sys
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw

import course
import gamekit
import paint
import sounds
import startup

GAME = "BrokenWords"
W, H = course.W, course.H

# The parts of every word the game can break, by its English name; joined they give the
# name without its blanks and hyphens (the label colours each part's letters).
PARTS = {
    "sofa": ["so", "fa"], "light bulb": ["light", "bulb"], "television": ["tele", "vi", "sion"],
    "cat": ["c", "at"], "bath": ["b", "ath"], "toothbrush": ["tooth", "brush"], "soap": ["s", "oap"],
    "sponge": ["sp", "onge"], "apple": ["ap", "ple"], "milk": ["m", "ilk"], "cookie": ["coo", "kie"],
    "cupcake": ["cup", "cake"], "books": ["bo", "oks"], "pencil": ["pen", "cil"], "globe": ["gl", "obe"],
    "scissors": ["scis", "sors"], "car": ["c", "ar"], "bike": ["b", "ike"], "spanner": ["span", "ner"],
    "scooter": ["scoo", "ter"], "taxi": ["ta", "xi"], "fire engine": ["fire", "en", "gine"],
    "tractor": ["trac", "tor"], "police car": ["po", "lice", "car"], "clown": ["cl", "own"],
    "elephant": ["el", "e", "phant"], "merry-go-round": ["merry", "go", "round"], "juggler": ["jug", "gler"],
    "door": ["d", "oor"], "key": ["k", "ey"], "window": ["win", "dow"], "plant": ["pl", "ant"],
    "mirror": ["mir", "ror"], "barber's pole": ["bar", "ber's", "pole"], "lipstick": ["lip", "stick"],
    "ribbon": ["rib", "bon"], "roller coaster": ["roller", "coaster"], "big wheel": ["big", "wheel"],
    "balloon": ["bal", "loon"], "ice cream": ["ice", "cream"], "banana": ["ba", "na", "na"],
    "carrot": ["car", "rot"], "cheese": ["ch", "eese"], "bread": ["br", "ead"], "duck": ["d", "uck"],
    "kite": ["k", "ite"], "daisy": ["dai", "sy"], "squirrel": ["squir", "rel"], "pizza": ["piz", "za"],
    "spaghetti": ["spa", "ghet", "ti"], "cake": ["c", "ake"], "knife and fork": ["knife", "and", "fork"],
    "school bag": ["school", "bag"], "crayon": ["cray", "on"], "ruler": ["ru", "ler"],
    "notebook": ["note", "book"], "house": ["h", "ouse"], "fountain": ["foun", "tain"],
    "traffic light": ["traf", "fic", "light"], "bus": ["b", "us"], "mountain": ["moun", "tain"],
    "goat": ["g", "oat"], "eagle": ["ea", "gle"], "tent": ["t", "ent"], "fox": ["f", "ox"],
    "mushroom": ["mush", "room"], "bear": ["b", "ear"], "owl": ["ow", "l"], "lion": ["li", "on"],
    "zebra": ["ze", "bra"], "giraffe": ["gi", "raffe"], "hippo": ["hip", "po"], "fish": ["f", "ish"],
    "whale": ["wh", "ale"], "octopus": ["oc", "to", "pus"], "boat": ["b", "oat"], "camel": ["ca", "mel"],
    "cactus": ["cac", "tus"], "scorpion": ["scor", "pi", "on"], "lizard": ["li", "zard"],
    "monkey": ["mon", "key"], "parrot": ["par", "rot"], "snake": ["sn", "ake"], "palm tree": ["palm", "tree"],
    "penguin": ["pen", "guin"], "seal": ["s", "eal"], "snowman": ["snow", "man"],
    "snowflake": ["snow", "flake"],
}

# The track, in design units: a wagon's top-left corner at each point; parked wagons leave
# room on their right for the robot buttons of game level 2. Start is the point
# with the smaller x; diagonals run at 45 degrees. Frames: 0 straight, 2 rising to the
# right, 4 falling to the right. (number, start, end, frame, past start: switch, next,
# next when thrown, past end: switch, next, next when thrown.)
TRACK = [
    (1, (700, 84), (860, 84), 0, 0, 6, 6, 0, 1, 1),
    (2, (700, 250), (860, 250), 0, 0, 8, 8, 0, 2, 2),
    (3, (700, 417), (860, 417), 0, 0, 10, 10, 0, 3, 3),
    (4, (700, 584), (860, 584), 0, 0, 12, 12, 0, 4, 4),
    (5, (414, 320), (484, 250), 2, 0, 7, 7, 0, 25, 25),
    (6, (650, 84), (700, 84), 0, 1, 23, 18, 0, 1, 1),
    (7, (230, 320), (414, 320), 0, 0, 30, 30, 0, 5, 5),
    (8, (650, 250), (700, 250), 0, 2, 25, 20, 0, 2, 2),
    (9, (384, 484), (484, 584), 4, 0, 9, 9, 0, 13, 13),
    (10, (650, 417), (700, 417), 0, 3, 28, 22, 0, 3, 3),
    (11, (484, 417), (650, 584), 4, 0, 21, 21, 0, 12, 12),
    (12, (650, 584), (700, 584), 0, 4, 13, 11, 0, 4, 4),
    (13, (484, 584), (650, 584), 0, 7, 14, 9, 0, 12, 12),
    (14, (330, 584), (484, 584), 0, 10, 17, 27, 0, 13, 13),
    (15, (300, 250), (484, 250), 0, 9, 26, 15, 1, 25, 18),
    (16, (230, 320), (327, 417), 4, 0, 30, 30, 0, 21, 21),
    (17, (230, 584), (330, 584), 0, 0, 31, 31, 0, 14, 14),
    (18, (484, 250), (650, 84), 2, 0, 15, 15, 0, 6, 6),
    (19, (230, 320), (466, 84), 2, 0, 30, 30, 0, 23, 23),
    (20, (484, 417), (650, 250), 2, 0, 21, 21, 0, 8, 8),
    (21, (327, 417), (484, 417), 0, 6, 21, 16, 0, 28, 28),
    (22, (484, 584), (650, 417), 2, 0, 14, 14, 0, 10, 10),
    (23, (466, 84), (650, 84), 0, 8, 24, 19, 0, 6, 6),
    (24, (230, 84), (466, 84), 0, 0, 29, 29, 0, 23, 23),
    (25, (484, 250), (650, 250), 0, 5, 15, 5, 0, 8, 8),
    (26, (230, 320), (300, 250), 2, 0, 30, 30, 0, 15, 15),
    (27, (260, 514), (330, 584), 4, 0, 27, 27, 0, 14, 14),
    (28, (484, 417), (650, 417), 0, 0, 21, 21, 0, 10, 10),
    (29, (130, 84), (230, 84), 0, 0, 32, 32, 0, 24, 24),
    (30, (130, 320), (230, 320), 0, 0, 33, 33, 8, 7, 19),
    (31, (130, 584), (230, 584), 0, 0, 34, 34, 0, 17, 17),
    (32, (0, 84), (130, 84), 0, 0, 32, 32, 0, 29, 29),
    (33, (0, 320), (130, 320), 0, 0, 33, 33, 0, 30, 30),
    (34, (0, 584), (130, 584), 0, 0, 34, 34, 0, 31, 31),
]
# Where a wagon's wheels meet the rail, from its top-left corner.
RAIL = (53, 64)
WAGON = {2: (106, 70), 3: (90, 90)}  # one frame, by world
TREE = (425, 82)
# Switch pictures and levers of the game's layout (design units), course levels 2 and 3.
SWITCHES = {
    2: [(619, 146), (619, 312), (619, 479), (618, 646), (498, 317), (496, 484), (431, 650), (240, 150), (241, 400),
        (240, 646)],
    3: [(614, 62), (614, 229), (614, 396), (614, 562), (454, 269), (454, 434), (448, 653), (259, 153), (259, 402),
        (234, 562)],
}
# Switch picture kinds and their frame counts, by world.
SWITCH_FRAMES = {2: {1: 1, 2: 1, 3: 1}, 3: {1: 2, 2: 2, 3: 1}}
THEME = {
    2: {"ground": ((170, 205, 150), (120, 165, 110)), "rail": (120, 85, 60), "tie": (160, 120, 80),
        "wagon": ((255, 120, 90), (200, 60, 50))},
    3: {"ground": ((90, 70, 120), (40, 30, 70)), "rail": (190, 190, 210), "tie": (110, 90, 140),
        "wagon": ((200, 230, 255), (120, 150, 220))},
}


def words_of(level, place):
    """(picture, English) of the place's words that break into parts."""
    return [(word, english) for word, _, english, _ in startup.family_words(level, place) if english in PARTS]


def groups():
    """(place, difficulty, [(picture, parts)]) for every place of every world: the first
    three words and the last three, both easy, so that rounds change group at every
    sub-level."""
    out = []
    for level, places in startup.PLACES.items():
        for place in places:
            words = [(w, PARTS[e]) for w, e in words_of(level, place)]
            if len(words) < 3:
                continue
            out.append((place, 1, words[:3]))
            out.append((place, 1, words[-3:]))
    return out


def description():
    sections, _ = gamekit.menu(1)
    sections.append(("BACKGROUND", [("FILE", GAME)]))
    seen = set()
    n = 0
    for place, difficulty, words in groups():
        if (place, tuple(w for w, _ in words)) in seen:
            continue
        seen.add((place, tuple(w for w, _ in words)))
        n += 1
        keys = [("Area", place.capitalize()), ("Difficulty", difficulty)]
        for m, (picture, parts) in enumerate(words, 1):
            keys += [("Word#%d_Language" % m, "UK+US"), ("Word#%d_WordPNG" % m, picture)]
            keys += [("Word#%d_Part#%d" % (m, p), part) for p, part in enumerate(parts, 1)]
        sections.append(("Group#%d" % n, keys))
    lines = []
    for number, start, end, frame, s_switch, s_next, s_thrown, e_switch, e_next, e_thrown in TRACK:
        lines.append(("Segment%d" % number, "(%d,%d) (%d,%d) %d %d(%d,%d) %d(%d,%d) 0" % (
            start + end + (frame, s_switch, s_next, s_thrown, e_switch, e_next, e_thrown))))
    sections.append(("Segments", lines))
    sections.append(("Timer", [("GameTime", 90)]))
    return sections


# ---------------------------------------------------------------------------------------
# Pictures

def clear(size):
    """A transparent picture whose colour bytes are white: the game turns every black pixel
    of a wagon or a train opaque after writing its text."""
    return Image.new("RGBA", size, (255, 255, 255, 0))


def rail_point(p):
    return (p[0] + RAIL[0], p[1] + RAIL[1])


def background(world):
    theme = THEME[world]
    im = paint.vertical_gradient((W, H), [(0, theme["ground"][0]), (1, theme["ground"][1])])
    draw = ImageDraw.Draw(im)
    # The word tracks' yards, under the labels.
    for y in (84, 320, 584):
        draw.rounded_rectangle([0, y - 50, 240, y + 96], radius=18, fill=paint.rgba(paint.lerp(theme["ground"][0],
                                                                                              (255, 255, 255), 0.4)))
    for _, start, end, *_ in TRACK:
        a, b = rail_point(start), rail_point(end)
        if start[0] == 0:
            a = (0, a[1])
        steps = max(1, int(((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5 // 14))
        for i in range(steps + 1):
            x = a[0] + (b[0] - a[0]) * i / steps
            y = a[1] + (b[1] - a[1]) * i / steps
            draw.line([(x - 3, y - 7), (x + 3, y + 7)], fill=paint.rgba(theme["tie"]), width=5)
    for _, start, end, *_ in TRACK:
        a, b = rail_point(start), rail_point(end)
        if start[0] == 0:
            a = (0, a[1])
        for off in (-4, 4):
            draw.line([(a[0], a[1] + off), (b[0], b[1] + off)], fill=paint.rgba(theme["rail"]), width=3)
    if world == 2:
        # The tree stands in the picture; the game draws it again over a wagon behind it.
        im.alpha_composite(tree_picture(), TREE)
    return im


def tree_picture():
    return paint.emoji("\U0001F333", (110, 120))


def wagon(world, index, phase=0):
    """Wagon picture 'index' (0..5): even ones face the start, odd ones the end; 2 to 5 lean
    with their diagonal. The World's ghost wagons hold two frames that float in turn."""
    w, h = WAGON[world]
    top, bottom = THEME[world]["wagon"]
    im = clear((w, h))
    draw = ImageDraw.Draw(im)
    lean = {0: 0, 1: 0, 2: -6, 3: -6, 4: 6, 5: 6}[index]
    body_top = 20 if world == 2 else 38 + phase * 3
    body = [6, body_top, w - 6, h - 14 if world == 2 else h - 12 + phase * 2]
    draw.rounded_rectangle(body, radius=10, fill=paint.rgba(bottom), outline=paint.rgba((90, 40, 40)), width=3)
    # The text panel; its colour keeps black only for the letters written on it.
    if world == 2 and index >= 2:
        draw.rounded_rectangle([18, 26, 88, 64], radius=6, fill=paint.rgba(top))
    elif world == 2:
        draw.rounded_rectangle([18, 26, 88, 64], radius=6, fill=(255, 250, 235, 255))
    else:
        draw.rounded_rectangle([5, 43, 78, 79], radius=6, fill=(245, 250, 255, 235))
    front = 6 if index % 2 == 0 else w - 14
    draw.rectangle([front, body_top - 8 + lean, front + 8, body_top], fill=paint.rgba((255, 220, 60)))
    wheel_y = h - 14 if world == 2 else h - 10
    for x in (22, w - 22):
        draw.ellipse([x - 9, wheel_y - 9 + (lean if x > w / 2 else -lean) // 2, x + 9,
                      wheel_y + 9 + (lean if x > w / 2 else -lean) // 2],
                     fill=paint.rgba((60, 60, 70)), outline=paint.rgba(top), width=3)
    if world == 2 and index >= 2:
        # The City's leaning wagons carry no text: they tilt with their diagonal.
        im = im.rotate(20 if index < 4 else -20, resample=Image.BICUBIC, fillcolor=(255, 255, 255, 0))
    return paint.no_pure_black(im)


def wagon_sheet(world, index):
    if world == 2:
        return wagon(world, index)
    # Stacked over white, not black: the game makes every black pixel of a wagon opaque.
    frames = [wagon(world, index, 0), wagon(world, index, 1)]
    sheet = clear((frames[0].width, frames[0].height * 2))
    for i, frame in enumerate(frames):
        sheet.paste(frame, (0, i * frame.height))
    return sheet


def switch_picture(world, kind, frame):
    """A switch's mark: a bright tongue of rail in the City (shown while thrown), a slide in
    the World (wood, metal or stone; frame 1 thrown)."""
    im = clear((64, 64))
    draw = ImageDraw.Draw(im)
    if world == 2:
        colour = {1: (255, 200, 40), 2: (255, 120, 200), 3: (90, 200, 255)}[kind]
        draw.rounded_rectangle([4, 24, 60, 40], radius=8, fill=paint.rgba(colour), outline=(90, 60, 20, 255),
                               width=2)
        draw.polygon([(44, 14), (60, 32), (44, 50)], fill=paint.rgba(colour))
    else:
        colour = {1: (170, 110, 60), 2: (190, 200, 215), 3: (140, 140, 130)}[kind]
        y = 10 if frame == 0 else 34
        draw.rounded_rectangle([6, y, 58, y + 20], radius=5, fill=paint.rgba(colour), outline=(50, 40, 60, 255),
                               width=2)
    return paint.no_pure_black(im)


def switch_sheet(world, kind):
    return paint.stack([switch_picture(world, kind, f) for f in range(SWITCH_FRAMES[world][kind])])


def lever(state):
    """The switch button: 0 off, 1 off under the pointer, 2 thrown, 3 thrown under the pointer."""
    thrown = state >= 2
    colour = (90, 200, 90) if thrown else (230, 70, 60)
    if state % 2 == 1:
        colour = paint.lerp(colour, (255, 255, 255), 0.35)
    im = clear((48, 56))
    draw = ImageDraw.Draw(im)
    draw.rounded_rectangle([6, 40, 42, 52], radius=5, fill=(110, 110, 120, 255))
    tip = (38, 8) if thrown else (10, 8)
    draw.line([(24, 44), tip], fill=(70, 70, 80, 255), width=6)
    draw.ellipse([tip[0] - 8, tip[1] - 8, tip[0] + 8, tip[1] + 8], fill=paint.rgba(colour),
                 outline=(255, 255, 255, 255), width=2)
    return paint.no_pure_black(im)


def barrier(world, frame):
    """Above the left end of a word's track, clear of its label and of the wagons that
    arrive under it: a signal in the City (frame 0 red, the track closed; frame 1 green), a
    little door in the World (frame 1 half open)."""
    im = clear((40, 28))
    draw = ImageDraw.Draw(im)
    if world == 2:
        draw.rounded_rectangle([2, 2, 38, 26], radius=8, fill=(50, 50, 60, 255))
        draw.ellipse([6, 6, 20, 22], fill=(230, 40, 40, 255) if frame == 0 else (90, 40, 40, 255))
        draw.ellipse([21, 6, 35, 22], fill=(60, 210, 80, 255) if frame == 1 else (30, 80, 40, 255))
    else:
        width = 36 if frame == 0 else 14
        draw.rectangle([2, 2, 2 + width, 26], fill=(120, 80, 160, 255), outline=(220, 200, 255, 255), width=2)
        draw.ellipse([width - 6, 11, width, 17], fill=(255, 220, 90, 255))
    return paint.no_pure_black(im)


def train(world, parts, number):
    """The word-complete train, with white panels where the parts are written and room for
    the word's picture."""
    if world == 2:
        size = (330, 130) if parts == 2 else (410, 130)
        panels = [(20, 75, 88, 110), (102, 75, 168, 110), (184, 75, 250, 110)][:parts]
        colour = (70, 130, 220)
    else:
        size = (360, 140)
        panels = [(116, 94, 184, 120), (194, 94, 262, 120), (270, 94, 338, 120)][:parts]
        colour = [(160, 120, 220), (120, 180, 220), (220, 140, 180)][(number - 1) // 2]
    im = clear(size)
    draw = ImageDraw.Draw(im)
    for left, top, right, bottom in panels:
        draw.rounded_rectangle([left - 6, top - 14, right + 6, bottom + 6], radius=8, fill=paint.rgba(colour),
                               outline=(40, 40, 60, 255), width=2)
        draw.rectangle([left, top, right, bottom], fill=(255, 255, 250, 255))
        for x in (left + 10, right - 10):
            draw.ellipse([x - 8, bottom + 4, x + 8, bottom + 20], fill=(60, 60, 70, 255))
    engine = size[0] - 80 if world == 2 else 10
    draw.rounded_rectangle([engine, 40, engine + 70, 118], radius=10, fill=(230, 60, 50, 255),
                           outline=(60, 30, 30, 255), width=3)
    draw.rectangle([engine + 10, 18, engine + 26, 40], fill=(60, 60, 70, 255))
    return paint.no_pure_black(im)


def decoration(emoji, frames, size=(90, 90)):
    sheet = []
    for f in range(frames):
        im = clear(size)
        picture = paint.emoji(emoji, (size[0] - 20 + 4 * f, size[1] - 20 + 4 * f))
        paint.paste_centred(im, picture, (size[0] / 2, size[1] / 2 - 3 * f))
        sheet.append(im)
    return paint.stack(sheet)


def pictures(tree, level, world):
    image = lambda name: gamekit.game_path(tree, GAME, "_Image", name + ".png", level=level)
    paint.save_rgb(background(world), image(GAME))
    for index in range(6):
        paint.save_rgba(wagon_sheet(world, index), image("Sprite%d" % (index + 1)))
    for kind in (1, 2, 3):
        paint.save_rgba(switch_sheet(world, kind), image("Switch%d" % kind))
    paint.save_rgba(paint.stack([lever(s) for s in range(4)]), image("SwitchBtn"))
    paint.save_rgba(paint.stack([barrier(world, f) for f in range(2)]), image("Barrier"))
    for name, symbol, colours in (("Forward", "\u25B6", ((170, 235, 140), (70, 170, 60))),
                                  ("Backward", "\u25C0", ((170, 235, 140), (70, 170, 60))),
                                  ("Stop", "\u23F9", ((255, 160, 170), (220, 60, 90)))):
        paint.save_rgba(course.button_sheet((48, 48), colours[0], colours[1], symbol, 4), image(name))
    if world == 2:
        paint.save_rgba(train(world, 2, 1), image("Picture1"))
        paint.save_rgba(train(world, 3, 2), image("Picture2"))
        paint.save_rgba(tree_picture(), image("Tree"))
        for name, emoji, frames in (("Ani1", "\U0001F426", 3), ("Ani2", "\U0001F6A6", 4), ("Ani3", "\U0001F388", 4)):
            paint.save_rgba(decoration(emoji, frames), image(name))
    else:
        for n in range(1, 7):
            paint.save_rgba(train(world, 2 if n % 2 == 1 else 3, n), image("Picture%d" % n))


# ---------------------------------------------------------------------------------------
# Sounds and speech

EFFECTS = {
    "switch": [[0.0, ["synth", "0.12", "square", "300", "fade", "0", "0.12", "0.08", "vol", "0.3"]]],
    "WoodenSlide": [[0.0, ["synth", "0.4", "brownnoise", "lowpass", "800", "fade", "0.05", "0.4", "0.2", "vol", "0.6"]]],
    "MetalSlide": [[0.0, ["synth", "0.4", "pinknoise", "highpass", "2000", "fade", "0.05", "0.4", "0.2", "vol", "0.4"]]],
    "StoneSlide": [[0.0, ["synth", "0.5", "brownnoise", "lowpass", "300", "fade", "0.05", "0.5", "0.3", "vol", "0.8"]]],
    "BarUp_Down": [[0.0, ["synth", "0.3", "sine", "500:700", "fade", "0", "0.3", "0.1", "vol", "0.3"]]],
    "DoorOpen": [[0.0, ["synth", "0.5", "sine", "180:260", "tremolo", "12", "60", "fade", "0", "0.5", "0.2",
                        "vol", "0.4"]]],
    "DoorClose": [[0.0, ["synth", "0.25", "brownnoise", "lowpass", "400", "fade", "0", "0.25", "0.2", "vol", "0.9"]]],
    "SteamTrain": [[0.0, ["synth", "2.2", "brownnoise", "tremolo", "4", "90", "lowpass", "1200", "vol", "0.5"]],
                   [1.6, ["synth", "0.5", "sine", "880", "sine", "1100", "fade", "0", "0.5", "0.1", "vol", "0.3"]]],
    "Ghosts": [[0.0, ["synth", "2.2", "sine", "300:500", "tremolo", "3", "70", "fade", "0.3", "2.2", "0.6",
                      "vol", "0.3"]]],
    "Ghost1": [[0.0, ["synth", "0.8", "sine", "400:250", "fade", "0.1", "0.8", "0.3", "vol", "0.3"]]],
    "Ghost2": [[0.0, ["synth", "0.8", "sine", "250:450", "fade", "0.1", "0.8", "0.3", "vol", "0.3"]]],
    "Ghost3": [[0.0, ["synth", "0.9", "triangle", "330:220", "tremolo", "6", "50", "fade", "0.1", "0.9", "0.3",
                      "vol", "0.3"]]],
    "Ani1": [[0.0, ["synth", "0.15", "sine", "2400:3000", "vol", "0.3"]], [0.2, ["synth", "0.15", "sine", "2600:3200",
                                                                                 "vol", "0.3"]]],
    "Ani2": [[0.0, ["synth", "0.1", "square", "1000", "vol", "0.2"]]],
    "Ani3": [[0.0, ["synth", "0.3", "sine", "600:900", "fade", "0", "0.3", "0.1", "vol", "0.3"]]],
}


def sound_jobs(folder):
    return [(sounds.mix, os.path.join(folder, "_Sound", name + ".mp3"), parts) for name, parts in EFFECTS.items()]


def speech_jobs(folder):
    """Each part, said by the teacher, as "<part>_<word picture>_UK" and "..._US"."""
    jobs = []
    done = set()
    for _, _, words in groups():
        for picture, parts in words:
            for part in parts:
                if (part, picture) in done:
                    continue
                done.add((part, picture))
                for accent, voice in (("UK", "en-gb"), ("US", "en-us")):
                    path = os.path.join(folder, "_SpeechTeach", "%s_%s_%s.mp3" % (part, picture, accent))
                    jobs.append((sounds.speak, path, part, voice))
    return jobs


# ---------------------------------------------------------------------------------------

def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games_brokenwords.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    for word in PARTS:
        assert "".join(PARTS[word]) == word.replace(" ", "").replace("-", ""), word
    # Sounds and speech on the first disc, which the other worlds' discs see through links;
    # the Home shows the City's pictures.
    shared = os.path.dirname(gamekit.game_path(tree, GAME, GAME + ".ini"))
    for kind in ("_Sound", "_SpeechTeach"):
        os.makedirs(os.path.join(shared, kind), exist_ok=True)
    with ThreadPoolExecutor(max_workers=max(2, min(6, os.cpu_count() or 2))) as pool:
        pending = [pool.submit(job[0], *job[1:]) for job in sound_jobs(shared) + speech_jobs(shared)]
        for level in (1, 2, 3):
            pictures(tree, level, 3 if level == 3 else 2)
            gamekit.game_ini(tree, GAME, description(), level=level)
        for f in pending:
            f.result()


if __name__ == "__main__":
    main()
