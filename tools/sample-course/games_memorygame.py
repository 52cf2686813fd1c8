"""The memory game's content: its screen and description file, a table for each world, the
cards of each course level ("carte" at Home with its "blank" face and "clouds" cover, the
City's roller blind "store", the World's "papyrus" of four frames side by side), the World's
animations "Ani1" (a fish, 4 frames) and "Ani2" (bubbles, 12 frames) and the sounds of the
turns. The family pictures and the teacher's family titles are the dot-to-dot module's.

usage: games_memorygame.py <folder> <aniwrite>
"""

import math
import sys
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw

import course
import gamekit
import games_dottodot
import paint
import sounds

W, H = course.W, course.H
GAME = "MemoryGame"
CARD = {1: (129, 154), 2: (119, 140), 3: (120, 141)}
# Where the Home's cover lies in its card, and its size.
COVER_AT = (13, 9)
COVER = (103, 136)
# The sky colour in the middle of a cover: the end-to-end test finds the cards by it.
SKY = (110, 170, 235)
# Table colours by world.
TABLES = {
    1: [(0, (255, 236, 200)), (1, (240, 200, 150))],
    2: [(0, (200, 215, 230)), (1, (150, 165, 185))],
    3: [(0, (120, 200, 210)), (1, (40, 110, 150))],
}


def game(tree, *parts, level=1):
    return gamekit.game_path(tree, GAME, *parts, level=level)


def table(world):
    im = paint.vertical_gradient((W, H), TABLES[world])
    draw = ImageDraw.Draw(im)
    # The board under the grid of cards, and the family's frame on the left.
    grid = {1: (245, 0, 1010, 700), 2: (245, 20, 1010, 632), 3: (240, 12, 1010, 626)}[world]
    shade = paint.lerp(TABLES[world][1][1], (0, 0, 0), 0.15)
    draw.rounded_rectangle(grid, radius=24, fill=shade + (255,))
    family = {1: (88, 385, 212, 509), 2: (33, 498, 226, 730), 3: (94, 135, 241, 280)}[world]
    draw.rounded_rectangle(family, radius=18, fill=(255, 250, 235, 255), outline=(190, 140, 80, 255), width=5)
    paint.text(im, (150 if world == 1 else (130 if world == 2 else 168), family[1] - 30), "Find the pairs!"
               if world == 3 else "Pairs!", 30, (120, 70, 30), outline=(255, 255, 255), outline_width=3)
    if world == 1:
        for x, y, e in ((120, 120, "\U0001F9F8"), (130, 640, "\U0001F9E9")):
            paint.paste_centred(im, paint.emoji(e, (110, 110)), (x, y))
    elif world == 2:
        for x, y, e in ((120, 150, "\U0001F3EA"), (120, 330, "\U0001F6A6")):
            paint.paste_centred(im, paint.emoji(e, (110, 110)), (x, y))
    else:
        # Sand where the fish swims and the bubbles rise.
        draw.rectangle([0, 640, W, H], fill=(235, 215, 160, 255))
        paint.paste_centred(im, paint.emoji("\U0001F41A", (70, 70)), (900, 700))
    return im


def carte():
    w, h = CARD[1]
    return paint.no_pure_black(paint.panel((w, h), 16, (255, 120, 120), (220, 60, 90), border=(255, 255, 255),
                                           border_width=5, margin=1))


def blank():
    im = Image.new("RGBA", COVER, (255, 252, 240, 255))
    ImageDraw.Draw(im).rectangle([0, 0, COVER[0] - 1, COVER[1] - 1], outline=(240, 200, 170, 255), width=3)
    return im


def clouds():
    im = Image.new("RGBA", COVER, SKY + (255,))
    draw = ImageDraw.Draw(im)
    w, h = COVER
    # Clouds along the top and the bottom; the middle stays sky around the question mark.
    for cx, cy in ((22, 18), (78, 24), (26, 124), (80, 120)):
        for dx, dy, r in ((-11, 2, 10), (0, -4, 13), (11, 2, 10)):
            draw.ellipse([cx + dx - r, cy + dy - r, cx + dx + r, cy + dy + r], fill=(255, 255, 255, 255))
    draw.text((w / 2, h / 2 - 6), "?", font=paint.font(44), fill=(255, 255, 255, 255), anchor="mm")
    return im


def store():
    w, h = CARD[2]
    im = Image.new("RGBA", (w, h), (150, 160, 175, 255))
    draw = ImageDraw.Draw(im)
    for y in range(0, h, 10):
        draw.rectangle([0, y, w, y + 8], fill=(185, 195, 210, 255))
        draw.line([0, y + 9, w, y + 9], fill=(110, 120, 135, 255), width=1)
    draw.rectangle([0, 0, w - 1, h - 1], outline=(80, 90, 105, 255), width=3)
    draw.rounded_rectangle([w // 2 - 18, h - 16, w // 2 + 18, h - 8], radius=3, fill=(90, 90, 100, 255))
    return im


def papyrus():
    """Four frames: rolled up, unrolling, nearly open, open."""
    w, h = CARD[3]
    frames = []
    for f in range(4):
        im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        # Even rolled up the papyrus shows a band, so that the card reads as one.
        open_height = int((h - 24) * (0.4 + 0.6 * f / 3))
        top = (h - 24 - open_height) // 2
        if open_height:
            draw.rectangle([8, top + 12, w - 9, top + 12 + open_height], fill=(245, 225, 170, 255),
                           outline=(190, 150, 90, 255), width=2)
        for y in (top, top + 12 + open_height):
            draw.rounded_rectangle([2, y, w - 3, y + 12], radius=6, fill=(200, 150, 80, 255),
                                   outline=(140, 95, 40, 255), width=2)
        if f == 0:
            paint.text(im, (w / 2, h / 2), "?", 40, (140, 95, 40), outline=(255, 240, 200), outline_width=2)
        frames.append(paint.no_pure_black(im))
    return paint.side_by_side(frames)


def fish_frames():
    frames = []
    for f in range(4):
        im = Image.new("RGBA", (120, 130), (0, 0, 0, 0))
        fish = paint.emoji("\U0001F420", (90, 70))
        im.alpha_composite(fish, (15, 30 + int(8 * math.sin(math.pi * f / 2))))
        frames.append(paint.no_pure_black(im))
    return paint.side_by_side(frames)


def bubble_frames():
    frames = []
    for f in range(12):
        im = Image.new("RGBA", (110, 110), (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        for k, x in enumerate((25, 55, 82)):
            y = 100 - ((f * 9 + k * 30) % 100)
            r = 6 + (k * 3 + f) % 6
            draw.ellipse([x - r, y - r, x + r, y + r], fill=(220, 245, 255, 150), outline=(255, 255, 255, 255),
                         width=2)
        frames.append(paint.no_pure_black(im))
    return paint.side_by_side(frames)


def pictures(tree):
    image = lambda name, level=1: game(tree, "_Image", name + ".png", level=level)
    paint.save_rgba(carte(), image("carte"))
    paint.save_rgb(blank(), image("blank"))
    paint.save_rgb(clouds(), image("clouds"))
    paint.save_rgba(store(), image("store"))
    paint.save_rgba(papyrus(), image("papyrus"))
    paint.save_rgba(fish_frames(), image("Ani1"))
    paint.save_rgba(bubble_frames(), image("Ani2"))
    # Last: a world's own table makes its folder a folder of links to what the first
    # disc's holds by then.
    for world in (1, 2, 3):
        paint.save_rgb(table(world), image(GAME, world))


def description(tree):
    menu, _ = gamekit.menu(1)
    for level in (1, 2, 3):
        gamekit.game_ini(tree, GAME, [("BACKGROUND", [("FILE", GAME)])] + menu + [("Timer", [("GameTime", 60)])],
                         level=level)


def sound_jobs(tree):
    sound = lambda name: game(tree, "_Sound", name + ".mp3")
    return [
        (sounds.synth, sound("Down"), ["synth", "0.3", "brownnoise", "fade", "0", "0.3", "0.1", "lowpass", "900",
                                       "vol", "0.5"]),
        (sounds.synth, sound("Up"), ["synth", "0.3", "pinknoise", "fade", "0", "0.3", "0.1", "highpass", "500",
                                     "vol", "0.4"]),
        (sounds.synth, sound("Paper"), ["synth", "0.4", "whitenoise", "fade", "0.05", "0.4", "0.2", "bandpass",
                                        "3000", "1000", "vol", "0.3"]),
        (sounds.mix, sound("Bubble"), [
            [0.0, ["synth", "0.12", "sine", "500:1400", "fade", "0", "0.12", "0.05", "vol", "0.4"]],
            [0.2, ["synth", "0.12", "sine", "600:1600", "fade", "0", "0.12", "0.05", "vol", "0.4"]],
            [0.4, ["synth", "0.12", "sine", "700:1800", "fade", "0", "0.12", "0.05", "vol", "0.4"]],
        ]),
    ]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games_memorygame.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    with ThreadPoolExecutor(max_workers=4) as pool:
        pending = [pool.submit(job[0], *job[1:]) for job in sound_jobs(tree) + games_dottodot.families(tree)]
        pictures(tree)
        description(tree)
        for f in pending:
            f.result()


if __name__ == "__main__":
    main()
