"""The Scrabble game's content: its description and screen file, and for the City (LEVEL 2)
and the World (LEVEL 3) the board, the tiles, the dustbin, the throwers or the stars, and
the game's sounds. The Home has no such game. The teacher's letters come from
games_dottodot.py; the crosswords' five words from startup.py: the City's market and the
World's savanna.

usage: games_scrabblegame.py <folder> <aniwrite>
"""

import math
import sys
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw

import course
import gamekit
import paint
import sounds

W, H = course.W, course.H
GAME = "ScrabbleGame"

# Design positions, as the game places things (see the game's layout).
CITY = {
    "grid": (260, 22), "cell": (41, 38), "gap": 10, "slots": [(16, 200 + 115 * k) for k in range(5)], "slot": 100,
    "labels": [(909, 250 + 50 * k) for k in range(5)], "label": (168, 48), "family": (878, 170),
    "pile": (646, 670, 132, 84), "robot_pile": (370, 650),
}
WORLD = {
    "grid": (254, 64), "cell": (50, 50), "gap": 0, "slots": [(220, 640), (314, 640), (406, 640), (498, 640),
                                                             (588, 640)],
    "slot": 76, "labels": [(904, 204 + 30 * k) for k in range(5)], "label": (152, 28), "family": (870, 112),
    "pile": (780, 594, 144, 134), "robot_pile": None,
}
CHILD_TILE = ((255, 236, 150), (240, 190, 60), (190, 130, 20))
ROBOT_TILE = ((200, 230, 255), (110, 170, 240), (50, 100, 180))


def game(tree, *parts, level=1):
    return gamekit.game_path(tree, GAME, *parts, level=level)


def tile(colours, size=64):
    """A square tile with round corners; the corners stay fully clear (0, 0, 0, 0)."""
    top, bottom, border = colours
    im = paint.panel((size, size), 12, top, bottom, border=border, border_width=3)
    return im


def ball(colours, size=48):
    top, bottom, border = colours
    im = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(im)
    draw.ellipse([2, 2, size - 3, size - 3], fill=bottom + (255,), outline=border + (255,), width=3)
    draw.ellipse([size * 0.22, size * 0.18, size * 0.5, size * 0.42], fill=top + (255,))
    return im


def board(im, layout):
    draw = ImageDraw.Draw(im)
    (gx, gy), (cw, ch), gap = layout["grid"], layout["cell"], layout["gap"]
    width, height = 10 * cw + 9 * gap, 10 * ch + 9 * gap
    draw.rounded_rectangle([gx - 10, gy - 10, gx + width + 10, gy + height + 10], radius=16, fill=(60, 120, 90, 255),
                           outline=(240, 220, 160, 255), width=4)
    for c in range(10):
        for r in range(10):
            x, y = gx + c * (cw + gap), gy + r * (ch + gap)
            draw.rectangle([x + 1, y + 1, x + cw - 2, y + ch - 2], fill=(236, 246, 232, 255),
                           outline=(40, 90, 60, 255))
    for x, y in layout["slots"]:
        s = layout["slot"]
        draw.rounded_rectangle([x - 4, y - 4, x + s + 4, y + s + 4], radius=10, fill=(255, 255, 255, 255),
                               outline=(120, 140, 200, 255), width=3)
    lw, lh = layout["label"]
    xs = [x for x, _ in layout["labels"]]
    ys = [y for _, y in layout["labels"]]
    draw.rounded_rectangle([min(xs) - lw // 2 - 6, min(ys) - lh // 2 - 6, max(xs) + lw // 2 + 6,
                            max(ys) + lh // 2 + 6], radius=14, fill=(255, 252, 236, 255),
                           outline=(200, 170, 110, 255), width=3)
    fx, fy = layout["family"]
    draw.rounded_rectangle([fx - 6, fy - 6, fx + 68, fy + 68], radius=10, fill=(255, 255, 255, 255),
                           outline=(200, 170, 110, 255), width=3)
    px, py, pw, ph = layout["pile"]
    for k in range(3):
        im.alpha_composite(tile(CHILD_TILE, 58), (px + pw // 2 - 29 + 4 * k, py + ph // 2 - 29 - 4 * k))
    if layout["robot_pile"]:
        rx, ry = layout["robot_pile"]
        for k in range(3):
            im.alpha_composite(tile(ROBOT_TILE, 58), (rx + 4 * k, ry - 4 * k))
    return im


def city_background():
    im = paint.vertical_gradient((W, H), [(0, (250, 226, 190)), (1, (220, 170, 120))])
    ImageDraw.Draw(im).rectangle([0, 600, W, H], fill=(200, 150, 100, 255))
    return board(im, CITY)


def world_background():
    im = paint.vertical_gradient((W, H), [(0, (120, 190, 250)), (0.7, (215, 240, 255)), (1, (240, 220, 170))])
    return board(im, WORLD)


def thrower(frames, body, face, mirrored):
    """A figure throwing: the arm goes back, swings over and comes back down."""
    size = (130, 150)
    sheet = []
    for i in range(frames):
        im = Image.new("RGBA", size, (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        draw.rounded_rectangle([40, 60, 90, 130], radius=12, fill=body + (255,), outline=(60, 40, 30, 255), width=2)
        draw.ellipse([42, 14, 88, 58], fill=face + (255,), outline=(60, 40, 30, 255), width=2)
        draw.ellipse([55, 30, 61, 36], fill=(30, 30, 30, 255))
        draw.ellipse([69, 30, 75, 36], fill=(30, 30, 30, 255))
        draw.arc([56, 36, 74, 50], 20, 160, fill=(120, 40, 40, 255), width=2)
        draw.line([(50, 130), (45, 148)], fill=(60, 40, 30, 255), width=6)
        draw.line([(80, 130), (85, 148)], fill=(60, 40, 30, 255), width=6)
        angle = math.radians(200 - 300 * i / max(frames - 1, 1)) if i < frames - 1 else math.radians(200)
        sx, sy = 84, 72
        draw.line([(sx, sy), (sx + 38 * math.cos(angle), sy - 38 * math.sin(angle))], fill=(60, 40, 30, 255),
                  width=7)
        draw.line([(46, 72), (30, 104)], fill=(60, 40, 30, 255), width=7)
        if mirrored:
            im = im.transpose(Image.FLIP_LEFT_RIGHT)
        sheet.append(paint.no_pure_black(im))
    return paint.stack(sheet)


def stars(frames=6):
    sheet = []
    for i in range(frames):
        im = Image.new("RGBA", (150, 130), (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        for k in range(5):
            a = 2 * math.pi * (k / 5 + i / frames)
            cx, cy = 75 + 48 * math.cos(a), 65 + 40 * math.sin(a)
            r = 10 + 6 * ((i + k) % 3)
            shape = []
            for j in range(10):
                rr = r if j % 2 == 0 else r * 0.45
                b = -math.pi / 2 + j * math.pi / 5
                shape.append((cx + rr * math.cos(b), cy + rr * math.sin(b)))
            draw.polygon(shape, fill=(255, 220 - 20 * k, 60 + 30 * k, 255), outline=(150, 100, 20, 255))
        sheet.append(paint.no_pure_black(im))
    return paint.stack(sheet)


def dustbin(frames, size):
    """A bin whose lid lifts a little more at every frame."""
    w, h = size
    sheet = []
    for i in range(frames):
        im = Image.new("RGBA", size, (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        draw.polygon([(w * 0.18, h * 0.35), (w * 0.82, h * 0.35), (w * 0.74, h * 0.98), (w * 0.26, h * 0.98)],
                     fill=(110, 170, 110, 255), outline=(40, 80, 40, 255))
        for k in range(1, 4):
            x = w * (0.26 + 0.16 * k)
            draw.line([(x, h * 0.42), (x - w * 0.02 * (k - 2), h * 0.92)], fill=(60, 110, 60, 255), width=3)
        lift = (i / max(frames - 1, 1)) * h * 0.22 if frames > 1 else h * 0.2
        tilt = (i / max(frames - 1, 1)) * h * 0.08 if frames > 1 else h * 0.06
        draw.polygon([(w * 0.12, h * 0.33 - lift), (w * 0.88, h * 0.33 - lift - tilt),
                      (w * 0.88, h * 0.27 - lift - tilt), (w * 0.12, h * 0.27 - lift)],
                     fill=(90, 150, 90, 255), outline=(40, 80, 40, 255))
        sheet.append(paint.no_pure_black(im))
    return paint.stack(sheet)


def pictures(tree):
    paint.save_rgb(city_background(), game(tree, "_Image", GAME + ".png", level=2))
    paint.save_rgb(world_background(), game(tree, "_Image", GAME + ".png", level=3))
    # The tile a player leaves in a cell: the World's Picture1 is the child's, the City's
    # Picture2; each player keeps one colour for its pile, its tiles and its badges.
    paint.save_rgba(tile(ROBOT_TILE), game(tree, "_Image", "Picture1.png", level=2))
    paint.save_rgba(tile(CHILD_TILE), game(tree, "_Image", "Picture2.png", level=2))
    paint.save_rgba(tile(CHILD_TILE), game(tree, "_Image", "Picture1.png", level=3))
    paint.save_rgba(tile(ROBOT_TILE), game(tree, "_Image", "Picture2.png", level=3))
    paint.save_rgba(ball(ROBOT_TILE), game(tree, "_Image", "Sprite1.png", level=2))
    paint.save_rgba(ball(CHILD_TILE), game(tree, "_Image", "Sprite2.png", level=2))
    # City: the robot's thrower (Ani1) faces right, the child's (Ani2) left; the World's
    # Ani1 is the stars that call the child.
    paint.save_rgba(thrower(10, (150, 160, 190), (210, 220, 235), False), game(tree, "_Image", "Ani1.png", level=2))
    paint.save_rgba(thrower(10, (230, 120, 90), (255, 220, 190), True), game(tree, "_Image", "Ani2.png", level=2))
    paint.save_rgba(dustbin(4, (120, 130)), game(tree, "_Image", "Drop.png", level=2))
    paint.save_rgba(stars(), game(tree, "_Image", "Ani1.png", level=3))
    paint.save_rgba(dustbin(1, (264, 220)), game(tree, "_Image", "Drop.png", level=3))


def sound_jobs(tree):
    sound = lambda name: game(tree, "_Sound", name + ".mp3")
    tone = lambda name, *effects: (sounds.synth, sound(name), list(effects))
    return [
        tone("move", "synth", "0.4", "sine", "300-900", "fade", "0", "0.4", "0.1", "vol", "0.3"),
        tone("stars", "synth", "0.5", "pluck", "E6", "fade", "0", "0.5", "0.3", "vol", "0.3"),
        tone("open", "synth", "0.2", "square", "220-330", "fade", "0", "0.2", "0.05", "vol", "0.2"),
        tone("close", "synth", "0.2", "square", "330-220", "fade", "0", "0.2", "0.05", "vol", "0.2"),
        tone("DustbinOpen", "synth", "0.3", "brownnoise", "fade", "0", "0.3", "0.1", "vol", "0.4"),
        tone("DustbinClose", "synth", "0.2", "brownnoise", "fade", "0", "0.2", "0.1", "vol", "0.5"),
        tone("throw", "synth", "0.6", "pinknoise", "highpass", "1200", "fade", "0", "0.6", "0.2", "vol", "0.3"),
        tone("Hit1", "synth", "0.15", "sine", "180", "fade", "0", "0.15", "0.1", "vol", "0.6"),
        tone("Hit2", "synth", "0.15", "sine", "140", "fade", "0", "0.15", "0.1", "vol", "0.6"),
        (sounds.mix, sound("word"), [
            [0.0, ["synth", "0.15", "pluck", "G5", "vol", "0.5"]],
            [0.12, ["synth", "0.3", "pluck", "C6", "fade", "0", "0.3", "0.2", "vol", "0.5"]],
        ]),
    ]


def description(tree):
    menu, _ = gamekit.menu(1)
    sections = [("BACKGROUND", [("FILE", GAME)])] + menu
    sections += [("Timer", [("GameTime", 180)]),
                 ("ALPHABET", [("LETTRE%d" % (i + 1), chr(ord("a") + i)) for i in range(26)])]
    gamekit.game_ini(tree, GAME, sections)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games_scrabblegame.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    with ThreadPoolExecutor(max_workers=4) as pool:
        pending = [pool.submit(job[0], *job[1:]) for job in sound_jobs(tree)]
        for f in pending:
            f.result()
        description(tree)
        pictures(tree)


if __name__ == "__main__":
    main()
