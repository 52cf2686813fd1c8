"""The spot-the-differences game's content: its screen and description file, the lit
background and the light spot of the dark worlds, the markers, the magic wand, the lamp, the
Home's listening picture, its sound, and for every place of every world a large picture of
the place ("<place>Game.png" in the place's folder) with its description ("<place>.std",
on that world's disc) and one patch per object ("<place>_NN.png"): the object's part of
the picture with the object in other colours. The City's and the World's places share the
jigsaw's picture and its objects, so that the jigsaw's pieces still fit the picture.

usage: games_spotthedifferences.py <folder> <aniwrite>
"""

import sys

from PIL import Image, ImageDraw

import course
import gamekit
import games_jigsaw
import paint
import sounds
import startup

W, H = course.W, course.H
GAME = "SpotTheDifferences"
# The big picture: a grid of cells, one object in each.
PICTURE = (960, 1280)
COLUMNS, ROWS = 3, 4
OBJECT = 150
# Where the pictures are drawn at each LEVEL (design units), for the frames behind them.
PANELS = {1: [(135, 59), (579, 59)], 2: [(87, 77), (675, 115)], 3: [(172, 102), (560, 102)]}
PANEL_SIZE = {1: (315, 455), 2: (307, 460), 3: (310, 460)}
MARKER = 64
SKIES = {1: [(0, (255, 236, 200)), (1, (240, 200, 150))], 2: [(0, (170, 210, 250)), (1, (120, 170, 230))],
         3: [(0, (150, 220, 190)), (1, (70, 150, 120))]}


def game(tree, *parts, level=1):
    return gamekit.game_path(tree, GAME, *parts, level=level)


def screen_background(level, lit):
    im = paint.vertical_gradient((W, H), SKIES[level])
    draw = ImageDraw.Draw(im)
    (w, h) = PANEL_SIZE[level]
    for x, y in PANELS[level]:
        draw.rounded_rectangle([x - 10, y - 10, x + w + 10, y + h + 10], radius=16, fill=(120, 80, 50, 255))
    if level == 1:
        draw.rounded_rectangle([900, 140, 1015, 570], radius=16, fill=(200, 170, 120, 255))
    paint.text(im, (512, 740) if level != 2 else (700, 720), "Find the differences!", 34, (255, 255, 255),
               outline=(80, 50, 30), outline_width=3)
    return paint.brighten(im, 0.12) if lit else im


def spot():
    """A soft round light: opaque in its middle, fading out to its edge."""
    size = 180
    im = Image.new("RGBA", (size, size), (255, 255, 255, 0))
    alpha = Image.new("L", (size, size), 0)
    draw = ImageDraw.Draw(alpha)
    for i in range(60, 0, -1):
        r = size / 2 * i / 60
        value = 255 if i <= 36 else int(255 * (60 - i) / 24)
        draw.ellipse([size / 2 - r, size / 2 - r, size / 2 + r, size / 2 + r], fill=value)
    im.putalpha(alpha)
    return im


def marker(number):
    im = paint.panel((MARKER, MARKER), MARKER // 2, (255, 230, 120), (240, 170, 40), border=(255, 255, 255),
                     border_width=4, margin=2)
    paint.paste_centred(im, paint.emoji("\U0001F50D", (40, 40)), (MARKER / 2, MARKER / 2))
    return paint.no_pure_black(im)


def magic():
    # Draw mode 1: the top-left pixel's colour is left out.
    im = Image.new("RGBA", (90, 90), (255, 0, 255, 255))
    paint.paste_centred(im, paint.emoji("\U0001FA84", (80, 80)), (45, 45))
    return im


def recoloured(picture):
    """The object in other colours: its red and blue swapped, its green lowered."""
    r, g, b, a = picture.split()
    return Image.merge("RGBA", (b, g.point(lambda v: v * 3 // 4), r, a))


def object_boxes(seed):
    """One box a cell, shifted inside the cell by the place's own amount."""
    cell_w, cell_h = PICTURE[0] // COLUMNS, PICTURE[1] // ROWS
    boxes = []
    for row in range(ROWS):
        for column in range(COLUMNS):
            k = (seed + 7 * row + 3 * column) % 5
            x = column * cell_w + 20 + k * (cell_w - OBJECT - 40) // 4
            y = row * cell_h + 20 + ((k * 3) % 5) * (cell_h - OBJECT - 40) // 4
            boxes.append((x, y, x + OBJECT, y + OBJECT))
    return boxes


def place_picture(level, place):
    """The big picture, its objects [(word, box)] and each object's patch."""
    words = startup.family_words(level, place)
    sky = paint.vertical_gradient(PICTURE, [(0, paint.lerp(SKIES[level][0][1], (255, 255, 255), 0.3)),
                                            (1, SKIES[level][1][1])])
    draw = ImageDraw.Draw(sky)
    cell_w, cell_h = PICTURE[0] // COLUMNS, PICTURE[1] // ROWS
    for row in range(ROWS):
        # A shelf or a strip of ground under every row of objects.
        y = (row + 1) * cell_h - 24
        draw.rounded_rectangle([10, y, PICTURE[0] - 10, y + 14], radius=7, fill=(150, 105, 70, 255))
    scene = sky.copy()
    boxes = object_boxes(sum(map(ord, place)))
    objects, patches = [], []
    for i, box in enumerate(boxes):
        word, symbol, _, _ = words[i % len(words)]
        picture = paint.emoji(symbol, (OBJECT - 10, OBJECT - 10))
        at = (box[0] + 5, box[1] + 5)
        scene.alpha_composite(picture, at)
        patch = sky.crop(box)
        patch.alpha_composite(recoloured(picture), (5, 5))
        objects.append((word, box))
        patches.append(patch)
    return scene, objects, patches


def description_file(path, objects):
    sections = [("OBJECT#%d" % i, [("Name", word), ("Rect", "%d %d %d %d" % box)])
                for i, (word, box) in enumerate(objects, 1)]
    course.write_ini(path, sections)


def jigsaw_picture(level, place):
    """The jigsaw's picture of a City or World place, its objects and each one's patch."""
    clear = games_jigsaw.backdrop(level, place)
    scene = clear.copy()
    objects, patches = [], []
    size = games_jigsaw.PIECE
    for _, word, symbol, x, y in games_jigsaw.layout(level, place):
        games_jigsaw.draw_object(scene, level, symbol, x, y)
        box = (x, y, x + size, y + size)
        patch = clear.crop(box)
        games_jigsaw.draw_object(patch, level, symbol, 0, 0, recolour=recoloured)
        objects.append((word, box))
        patches.append(patch)
    return scene, objects, patches


def places(tree, level):
    # Each world's own description and patches: the Home and the City both have a garage.
    for place in startup.PLACES[level]:
        scene, objects, patches = (place_picture if level == 1 else jigsaw_picture)(level, place)
        paint.save_rgb(scene, startup.hd(tree, 1, startup.WORLDS[level], place, "_Image", place + "Game.png"))
        description_file(game(tree, "_Image", place + ".std", level=level), objects)
        for i, patch in enumerate(patches, 1):
            paint.save_rgb(patch, game(tree, "_Image", "%s_%02d.png" % (place, i), level=level))


def backgrounds(tree, level):
    paint.save_rgb(screen_background(level, False), game(tree, "_Image", GAME + ".png", level=level))
    paint.save_rgb(screen_background(level, True), game(tree, "_Image", "Bkgr.png", level=level))


def pictures(tree):
    backgrounds(tree, 1)
    paint.save_rgba(spot(), game(tree, "_Image", "Spot.png"))
    for i in range(1, 5):
        paint.save_rgba(marker(i), game(tree, "_Image", "Picture%d.png" % i))
    paint.save_rgb(magic(), game(tree, "_Image", "Magic.png"))
    lamp = Image.new("RGBA", (90, 90), (0, 0, 0, 0))
    paint.paste_centred(lamp, paint.emoji("\U0001F4A1", (80, 80)), (45, 45))
    paint.save_rgba(paint.no_pure_black(lamp), game(tree, "_Image", "Light.png"))
    paint.save_rgba(gamekit.listening_picture(), game(tree, "_Image", "Pero4TeteDifference.png"))


def description(tree):
    menu, _ = gamekit.menu(1)
    sections = [("BACKGROUND", [("FILE", GAME)])] + menu + [("Timer", [("GameTime", 30)])]
    gamekit.game_ini(tree, GAME, sections)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games_spotthedifferences.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    sounds.mix(game(tree, "_Sound", "StartSerie.mp3"), [
        [0.0, ["synth", "0.12", "sine", "880", "fade", "0", "0.12", "0.06", "vol", "0.4"]],
        [0.12, ["synth", "0.2", "sine", "1320", "fade", "0", "0.2", "0.12", "vol", "0.4"]],
    ])
    pictures(tree)
    description(tree)
    places(tree, 1)
    # Last: the City's and the World's own files turn their folder into links to what the
    # first disc's holds by then.
    for level in (2, 3):
        places(tree, level)
        backgrounds(tree, level)


if __name__ == "__main__":
    main()
