"""The jigsaw's content: its description and screen file, each world's background, the
piece shapes (one per listed piece, named after the word the piece shows and a number,
32 bits with alpha), the City's robbers, shadows, belt animations and drop box, the
World's drop box and joke, the game's sounds, and the puzzle picture of every City and
World place ("<place>Game.png", the desert's "PuzzleDesert.png") in the hard-disk copy.

Each place picture is a grid of the place's four words: a piece sits on every object, so
that a round's window always shows whole pieces and every piece shows its own word. The
spot-the-differences game plays on the same picture, with the same objects.

usage: games_jigsaw.py <folder> <aniwrite>
"""

import math
import os
import random
import sys
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw, ImageFilter

import course
import entering
import gamekit
import paint
import sounds
import startup

W, H = course.W, course.H
GAME = "Jigsaw"

PIECE = 100      # a shape's size in picture pixels
SPACING = 160    # between the objects of a place picture
# Picture size and pieces listed per place, by world (City at LEVEL 2, World at LEVEL 3).
PICTURE = {2: (1300, 1040), 3: (1460, 1200)}

# Layout of the game's screen (design units), as the game places its parts.
PLAY_AREA = {2: (326, 30, 923, 527), 3: (74, 166, 693, 666)}
SLOT_SIZE = {2: (113, 120), 3: (110, 100)}
SLOTS = {2: [(485, 620), (600, 620), (720, 620)], 3: [(760, 15), (900, 115), (760, 215), (900, 315)]}
DROP_AT = {2: (835, 550), 3: (485, 0)}
DROP_FRAMES = {2: 6, 3: 8}
BELT = (366, 610, 836, 735)

THEME = {
    2: {"sky": ((150, 205, 245), (235, 245, 250)), "board": (120, 80, 50), "frame": (200, 150, 90)},
    3: {"sky": ((60, 140, 120), (170, 220, 180)), "board": (60, 50, 80), "frame": (230, 200, 120)},
}

EFFECTS = {
    "Move": [[0.0, ["synth", "1.0", "pinknoise", "highpass", "1500", "lowpass", "4000", "fade", "0.1", "1.0", "0.3",
                    "vol", "0.2"]]],
    "Put-in": [[0.0, ["synth", "0.15", "pluck", "G4", "vol", "0.6"]],
               [0.1, ["synth", "0.25", "pluck", "C5", "fade", "0", "0.25", "0.15", "vol", "0.6"]]],
    "Sad": [[0.0, ["synth", "0.6", "sine", "420:260", "fade", "0", "0.6", "0.3", "vol", "0.4"]]],
    "Happy": [[0.0, ["synth", "0.15", "sine", "660", "vol", "0.35"]],
              [0.15, ["synth", "0.3", "sine", "990", "fade", "0", "0.3", "0.2", "vol", "0.35"]]],
}


def places(world):
    return startup.PLACES[world]


def picture_name(place):
    return "PuzzleDesert" if place == "desert" else place + "Game"


def spots(world):
    """(row, column, x, y): the objects' top-left corners in the place picture, row by row."""
    width, height = PICTURE[world]
    columns = (width - PIECE) // SPACING + 1
    rows = (height - PIECE) // SPACING + 1
    left = (width - (columns - 1) * SPACING - PIECE) // 2
    top = (height - (rows - 1) * SPACING - PIECE) // 2
    return [(r, c, left + c * SPACING, top + r * SPACING) for r in range(rows) for c in range(columns)]


def layout(world, place):
    """(shape name, word, emoji, x, y) of each object of the place picture, every one a
    listed piece. Words take turns, shifted each row, so that neighbours differ."""
    words = startup.family_words(world, place)
    out = []
    counts = {}
    for r, c, x, y in spots(world):
        word, symbol, _, _ = words[(c + r) % len(words)]
        counts[word] = counts.get(word, 0) + 1
        out.append(("%s%d" % (word, counts[word]), word, symbol, x, y))
    return out


def description(level):
    sections, _ = gamekit.menu(1)
    sections.append(("BACKGROUND", [("FILE", GAME)]))
    n = 0
    for world in (2, 3):
        for place in places(world):
            n += 1
            keys = [("Name", place.capitalize())]
            for m, (name, _, _, x, y) in enumerate(layout(world, place), 1):
                keys.append(("Puzzle%d" % m, "%s %d %d" % (name, x, y)))
            sections.append(("Place#%d" % n, keys))
    sections.append(("Timer", [("GameTime", 60)]))
    return sections


# ---------------------------------------------------------------------------------------
# Pictures

def piece_mask(seed):
    """A jigsaw piece: a rounded square with a knob out or a notch in on each side."""
    rnd = random.Random(seed)
    scale = 4
    size = PIECE * scale
    mask = Image.new("L", (size, size), 0)
    draw = ImageDraw.Draw(mask)
    inset = int(size * 0.16)
    draw.rounded_rectangle([inset, inset, size - inset, size - inset], radius=size // 12, fill=255)
    r = int(size * 0.13)
    centres = [(size // 2, inset), (size - inset, size // 2), (size // 2, size - inset), (inset, size // 2)]
    for cx, cy in centres:
        knob = rnd.random() < 0.6
        draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=255 if knob else 0)
    return mask.resize((PIECE, PIECE), Image.LANCZOS)


def shape(seed):
    """The piece's shape: a light yellow silhouette with a darker rim, opaque inside."""
    mask = piece_mask(seed).point(lambda v: 255 if v > 127 else 0)
    im = Image.new("RGBA", mask.size, (230, 150, 30, 0))
    im.paste((255, 240, 150, 255), (0, 0), mask.filter(ImageFilter.MinFilter(7)))
    im.putalpha(mask)
    return im


def backdrop(world, place):
    """The place picture without its objects: sky, hills and clouds."""
    width, height = PICTURE[world]
    theme = THEME[world]
    im = paint.vertical_gradient((width, height), [(0, theme["sky"][0]), (1, theme["sky"][1])])
    draw = ImageDraw.Draw(im)
    rnd = random.Random(place)
    for i in range(6):
        cx = rnd.randrange(width)
        cy = height - rnd.randrange(height // 3)
        rx, ry = rnd.randrange(250, 500), rnd.randrange(120, 260)
        colour = paint.lerp(theme["sky"][1], (120, 190, 110), 0.5 + 0.08 * i)
        draw.ellipse([cx - rx, cy - ry, cx + rx, cy + ry], fill=paint.rgba(colour))
    for _ in range(8):
        cx, cy = rnd.randrange(width), rnd.randrange(height // 2)
        for dx in (-40, 0, 40):
            draw.ellipse([cx + dx - 45, cy - 30, cx + dx + 45, cy + 30], fill=(255, 255, 255, 200))
    return im


def draw_object(im, world, symbol, x, y, recolour=None):
    """One object on its tile, its top-left at (x, y); recolour, when given, changes the
    emoji (the spot-the-differences patches draw the object in other colours)."""
    tint = paint.lerp((255, 255, 255), THEME[world]["sky"][0], 0.3)
    ImageDraw.Draw(im).rounded_rectangle([x + 4, y + 4, x + PIECE - 4, y + PIECE - 4], radius=18,
                                         fill=paint.rgba(tint, 150))
    picture = paint.emoji(symbol, (PIECE - 30, PIECE - 30))
    im.alpha_composite(recolour(picture) if recolour else picture, (x + 15, y + 15))


def place_picture(world, place):
    im = backdrop(world, place)
    for _, _, symbol, x, y in layout(world, place):
        draw_object(im, world, symbol, x, y)
    return im.convert("RGB")


def background(world):
    theme = THEME[world]
    im = paint.vertical_gradient((W, H), [(0, paint.lerp(theme["sky"][0], (255, 255, 255), 0.3)),
                                          (1, theme["sky"][1])])
    draw = ImageDraw.Draw(im)
    left, top, right, bottom = PLAY_AREA[world]
    # The board under the picture: the holes show it through.
    draw.rounded_rectangle([left - 12, top - 12, right + 12, bottom + 12], radius=16,
                           fill=paint.rgba(theme["frame"]))
    draw.rectangle([left, top, right, bottom], fill=paint.rgba(theme["board"]))
    for y in range(top + 24, bottom, 48):
        draw.line([(left, y), (right, y)], fill=paint.rgba(paint.lerp(theme["board"], (0, 0, 0), 0.2)), width=2)
    sw, sh = SLOT_SIZE[world]
    if world == 2:
        # The belt the pieces ride in on.
        draw.rounded_rectangle(BELT, radius=20, fill=(90, 90, 100, 255))
        for x in range(BELT[0] + 20, BELT[2], 40):
            draw.line([(x, BELT[1] + 8), (x, BELT[3] - 8)], fill=(120, 120, 135, 255), width=3)
    for x, y in SLOTS[world]:
        draw.rounded_rectangle([x, y, x + sw, y + sh], radius=14, fill=(255, 250, 235, 110),
                               outline=(255, 255, 255, 255), width=3)
    return im


def drop_box(world):
    """The bin's lid opening frame by frame (the World's: a basket)."""
    frames = []
    count = DROP_FRAMES[world]
    size = (150, 140) if world == 2 else (150, 150)
    for f in range(count):
        im = Image.new("RGBA", size, (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        w, h = size
        body = (70, 160, 90) if world == 2 else (190, 130, 70)
        draw.rounded_rectangle([18, 45, w - 18, h - 6], radius=12, fill=paint.rgba(body),
                               outline=paint.rgba(paint.lerp(body, (0, 0, 0), 0.4)), width=4)
        for x in range(34, w - 30, 22):
            draw.line([(x, 55), (x, h - 16)], fill=paint.rgba(paint.lerp(body, (255, 255, 255), 0.3)), width=4)
        angle = math.radians(70 * f / max(count - 1, 1))
        hinge = (w - 14, 44)
        length = w - 24
        end = (hinge[0] - length * math.cos(angle), hinge[1] - length * math.sin(angle))
        draw.line([hinge, end], fill=paint.rgba(paint.lerp(body, (0, 0, 0), 0.2)), width=14)
        frames.append(im)
    return paint.no_pure_black(paint.stack(frames))


def figure(symbol, size, extra=None):
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    im.alpha_composite(paint.emoji(symbol, size))
    if extra:
        im.alpha_composite(paint.emoji(extra, (size[0] // 2, size[1] // 2)), (size[0] // 2, size[1] // 2))
    return paint.no_pure_black(im)


def bouncing(symbol, size, frames=6):
    out = []
    for f in range(frames):
        im = Image.new("RGBA", size, (0, 0, 0, 0))
        lift = int(size[1] * 0.25 * math.sin(math.pi * f / (frames - 1)))
        small = paint.emoji(symbol, (size[0], size[1] - size[1] // 4))
        im.alpha_composite(small, (0, size[1] // 4 - lift))
        out.append(im)
    return paint.no_pure_black(paint.stack(out))


def shadow_picture():
    im = Image.new("RGBA", (113, 20), (0, 0, 0, 0))
    ImageDraw.Draw(im).ellipse([6, 2, 107, 18], fill=(40, 40, 50, 110))
    return paint.no_pure_black(im)


def pictures(tree):
    image = lambda name, level=1: gamekit.game_path(tree, GAME, "_Image", name + ".png", level=level)
    shapes = set()
    for world in (2, 3):
        for place in places(world):
            for name, *_ in layout(world, place):
                shapes.add(name)
    for name in sorted(shapes):
        paint.save_rgba(shape(name), image(name))
    for i in (1, 2, 3):
        paint.save_rgba(shadow_picture(), image("Shadow%d" % i))
    # The robber is a raccoon: with the stolen pieces, then caught by the policeman.
    robber = [figure("\U0001F99D", (170, 220), "\U0001F9E9"), figure("\U0001F46E", (170, 220), "\U0001F99D")]
    paint.save_rgba(paint.stack(robber), image("Robber1"))
    paint.save_rgba(figure("\U0001F99D", (150, 200)), image("Robber2"))
    paint.save_rgba(bouncing("\U0001F426", (60, 80)), image("Anim1"))
    paint.save_rgba(bouncing("\U0001F408", (44, 50)), image("Anim2"))
    paint.save_rgba(bouncing("\U0001F61C", (150, 150)), image("Joke"))
    # Last: a world's own file makes its folder a folder of links to what the first disc's
    # holds by then.
    for level in (1, 2, 3):
        world = 3 if level == 3 else 2
        paint.save_rgb(background(world), image(GAME, level))
        paint.save_rgba(drop_box(world), image("Drop", level))


def place_pictures(tree):
    for world in (2, 3):
        for place in places(world):
            path = entering.hd(tree, 1, entering.WORLDS[world], place, "_Image", picture_name(place) + ".png")
            paint.save_rgb(place_picture(world, place), path)


def sound_jobs(folder):
    return [(sounds.mix, os.path.join(folder, "_Sound", name + ".mp3"), parts) for name, parts in EFFECTS.items()]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games_jigsaw.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    shared = os.path.dirname(gamekit.game_path(tree, GAME, GAME + ".ini"))
    os.makedirs(os.path.join(shared, "_Sound"), exist_ok=True)
    with ThreadPoolExecutor(max_workers=max(2, min(4, os.cpu_count() or 2))) as pool:
        pending = [pool.submit(job[0], *job[1:]) for job in sound_jobs(shared)]
        pictures(tree)
        place_pictures(tree)
        for level in (1, 2, 3):
            gamekit.game_ini(tree, GAME, description(level), level=level)
        for f in pending:
            f.result()


if __name__ == "__main__":
    main()
