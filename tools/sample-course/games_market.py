"""The market game's content: a description file for the City (the market place, a paper
bag) and one for the World (the eight places, a till, coins and five compartments), the
scenery of every World place, the pictures and sounds the purchases use, the greeting,
and the teacher's number pieces the game's number speaker joins into amounts.

    games_market.py <folder> <aniwrite>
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

GAME = "Market"
W, H = course.W, course.H
BOX = (107, 86)

# What the shelves sell: food words the vocabulary pictures.
FOOD = ["banana", "carrot", "cheese", "bread", "apple", "milk", "cookie", "cupcake", "pizza", "spaghetti", "cake",
        "icecream"]
CITY_GROUPS = [FOOD[0:5], FOOD[5:10], FOOD[7:12]]
WORLD_GROUPS = [FOOD[0:9], FOOD[3:12]]

CITY_PLACES = [((391, 13), 10), ((650, 13), 5), ((327, 155), 2), ((600, 155), 1)]
# Where the bag paths leave a product of each kind, the compartments' click rectangles, and
# the signs the game hides while a product of that kind lies there.
CITY_LANDINGS = [(426, 467), (300, 486), (169, 430), (39, 395)]
CITY_COMPARTMENTS = [(425, 510, 525, 610), (285, 498, 385, 598), (170, 440, 270, 540), (37, 400, 137, 500)]
CITY_SIGNS = [(440, 560), (300, 576), (185, 518), (52, 483)]
SIGN = (70, 30)
CITY_BAG = (721, 406)
BAG_FRAME = (140, 150)
CITY_PURSE = (820, 560, 980, 640)    # as the game places it
CITY_SAUCER = (600, 640, 760, 700)
CITY_ALARM = (880, 300)
ALARM_FRAME = (90, 90)

WORLD_PLACES = [((372, 21), 100), ((599, 21), 2), ((819, 21), 10), ((417, 159), 100), ((644, 159), 10),
                ((876, 159), 1), ((403, 294), 5), ((627, 290), 100), ((567, 418), 10)]
WORLD_PRICES = [100, 10, 5, 2, 1]
WORLD_TILL = (880, 430)
TILL = (110, 90)
COMPARTMENT = (120, 100)
WORLD_COMPARTMENTS = [(40 + 160 * k, 650) for k in range(5)]
WORLD_PURSE = (40, 300, 300, 370)
WORLD_SAUCER = (40, 450, 300, 520)
WORLD_ALARM = (310, 440)
COIN = 50

# The World places and the scenery picture the game names for each.
SCENERIES = {
    "ice": "le marche dans le glacier", "town": "le marche dans la ville", "mountain": "le marche dans la montagne",
    "forest": "le marche dans la foret", "savanna": "le marche dans la savanne", "water": "le marche dans la mer",
    "desert": "le marche dans le desert", "jungle": "le marche dans la jungle",
}
# Sky top, sky bottom, ground top, ground bottom.
WORLD_COLOURS = {
    "ice": ((170, 210, 245), (225, 240, 255), (235, 245, 255), (200, 220, 240)),
    "town": ((120, 180, 240), (200, 225, 250), (190, 190, 195), (150, 150, 160)),
    "mountain": ((110, 170, 235), (200, 225, 250), (150, 190, 120), (110, 150, 90)),
    "forest": ((130, 190, 230), (210, 235, 240), (100, 160, 80), (60, 120, 60)),
    "savanna": ((250, 200, 120), (255, 235, 180), (215, 185, 100), (180, 150, 70)),
    "water": ((100, 170, 235), (190, 225, 250), (70, 140, 200), (40, 100, 170)),
    "desert": ((250, 190, 110), (255, 230, 170), (240, 210, 140), (215, 175, 100)),
    "jungle": ((120, 190, 150), (190, 235, 190), (80, 150, 70), (50, 110, 50)),
}


def game(tree, level, *parts):
    return gamekit.game_path(tree, GAME, *parts, level=level)


def save(tree, level, name, im):
    paint.save_rgba(paint.no_pure_black(im), game(tree, level, "_Image", name + ".png"))


def price_coin(size, price, gold=True):
    im = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(im)
    fill = (250, 205, 70) if gold else (215, 215, 225)
    draw.ellipse([1, 1, size - 2, size - 2], fill=fill + (255,), outline=(150, 100, 20, 255), width=3)
    draw.ellipse([6, 6, size - 7, size - 7], outline=(200, 150, 40, 255), width=2)
    paint.text(im, (size / 2, size / 2), str(price), int(size * (0.5 if price < 100 else 0.36)), (120, 70, 10))
    return im


def shelf_boards(im, places, colour=(150, 100, 55)):
    draw = ImageDraw.Draw(im)
    for (x, y), price in places:
        draw.rounded_rectangle([x - 8, y + BOX[1] + 2, x + BOX[0] + 8, y + BOX[1] + 14], radius=4,
                               fill=colour + (255,), outline=(90, 60, 30, 255), width=2)
        paint.paste_centred(im, price_coin(34, price), (x + BOX[0] + 4, y + BOX[1] - 6))


def purse(im, rect):
    l, t, r, b = rect
    draw = ImageDraw.Draw(im)
    draw.rounded_rectangle([l - 14, t - 22, r + 14, b + 12], radius=26, fill=(150, 80, 50, 255),
                           outline=(90, 45, 25, 255), width=4)
    draw.arc([(l + r) / 2 - 40, t - 50, (l + r) / 2 + 40, t + 10], 180, 360, fill=(90, 45, 25, 255), width=6)
    draw.rounded_rectangle([l, t, r, b], radius=14, fill=(255, 248, 225, 255))


def saucer(im, rect):
    l, t, r, b = rect
    draw = ImageDraw.Draw(im)
    draw.ellipse([l - 16, t - 8, r + 16, b + 10], fill=(200, 205, 215, 255), outline=(120, 125, 140, 255), width=3)
    draw.ellipse([l + 6, t + 2, r - 6, b], fill=(250, 250, 255, 255))


def alarm_frames():
    frames = []
    for glow in ((230, 40, 40), (255, 120, 80)):
        im = Image.new("RGBA", ALARM_FRAME, (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        w, h = ALARM_FRAME
        draw.rounded_rectangle([w * 0.2, h * 0.78, w * 0.8, h * 0.96], radius=4, fill=(80, 80, 90, 255))
        draw.pieslice([w * 0.15, h * 0.12, w * 0.85, h * 1.3], 180, 360, fill=glow + (255,),
                      outline=(120, 20, 20, 255), width=3)
        paint.text(im, (w / 2, h * 0.52), "!", int(h * 0.4), (255, 255, 230))
        frames.append(im)
    return paint.side_by_side(frames)


def bag_frames():
    w, h = BAG_FRAME
    frames = []
    for i in range(17):
        angle = 8 * math.sin(2 * math.pi * i / 16)
        bag = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        draw = ImageDraw.Draw(bag)
        draw.polygon([(w * 0.18, h * 0.22), (w * 0.82, h * 0.22), (w * 0.9, h * 0.96), (w * 0.1, h * 0.96)],
                     fill=(205, 160, 105, 255), outline=(130, 90, 50, 255))
        draw.line([(w * 0.18, h * 0.22), (w * 0.82, h * 0.22)], fill=(150, 105, 60, 255), width=5)
        draw.line([(w * 0.3, h * 0.5), (w * 0.7, h * 0.5)], fill=(170, 125, 75, 255), width=3)
        frames.append(bag.rotate(angle, resample=Image.BICUBIC, center=(w / 2, h * 0.96)))
    return paint.side_by_side(frames)


def city_background():
    im = paint.vertical_gradient((W, H), [(0, (255, 240, 205)), (0.6, (250, 225, 180)), (1, (220, 180, 130))])
    draw = ImageDraw.Draw(im)
    # The stall's awning over the shelves.
    for i in range(12):
        colour = (220, 60, 60) if i % 2 == 0 else (255, 250, 240)
        draw.rectangle([290 + 40 * i, 0, 330 + 40 * i, 8], fill=colour + (255,))
    draw.rounded_rectangle([300, 4, 790, 262], radius=16, fill=(245, 225, 185, 255), outline=(170, 120, 70, 255),
                           width=4)
    shelf_boards(im, CITY_PLACES)
    # The counter where the bought products wait, one tray for each price.
    draw.rounded_rectangle([20, 380, 560, 640], radius=30, fill=(225, 190, 130, 255), outline=(160, 115, 60, 255),
                           width=4)
    for (l, t, r, b) in CITY_COMPARTMENTS:
        draw.rounded_rectangle([l, t, r, b], radius=14, fill=(240, 215, 165, 255), outline=(180, 135, 80, 255),
                               width=3)
    purse(im, CITY_PURSE)
    saucer(im, CITY_SAUCER)
    paint.text(im, (900, 530), "Pay!", 34, (200, 60, 40), outline=(255, 255, 255), outline_width=3)
    return im


def city_sign(price):
    w, h = SIGN
    im = Image.new("RGBA", SIGN, (0, 0, 0, 0))
    draw = ImageDraw.Draw(im)
    draw.rounded_rectangle([1, 1, w - 2, h - 2], radius=8, fill=(255, 250, 235, 255), outline=(180, 120, 60, 255),
                           width=2)
    paint.text(im, (w / 2, h / 2), str(price), int(h * 0.7), (170, 90, 30))
    return im


def world_scenery(place):
    sky_top, sky_bottom, ground_top, ground_bottom = WORLD_COLOURS[place]
    im = paint.vertical_gradient((W, H), [(0, sky_top), (0.52, sky_bottom), (0.53, ground_top), (1, ground_bottom)])
    draw = ImageDraw.Draw(im)
    # The stall: a tall wooden shelf with the price of every place.
    draw.rounded_rectangle([350, 6, 1004, 520], radius=18, fill=(235, 210, 165, 255), outline=(140, 95, 50, 255),
                           width=5)
    shelf_boards(im, WORLD_PLACES)
    # The closed compartments under the counter, each with its price.
    draw.rounded_rectangle([20, 630, 820, 764], radius=18, fill=(150, 100, 55, 255), outline=(90, 60, 30, 255),
                           width=4)
    for k, (x, y) in enumerate(WORLD_COMPARTMENTS):
        draw.rounded_rectangle([x, y, x + COMPARTMENT[0], y + COMPARTMENT[1]], radius=10, fill=(190, 135, 75, 255),
                               outline=(110, 70, 35, 255), width=3)
        draw.ellipse([x + 50, y + 14, x + 70, y + 34], fill=(110, 70, 35, 255))
        paint.paste_centred(im, price_coin(40, WORLD_PRICES[k]), (x + COMPARTMENT[0] / 2, y + 66))
    # The till, closed.
    x, y = WORLD_TILL
    draw.rounded_rectangle([x, y, x + TILL[0], y + TILL[1]], radius=10, fill=(110, 120, 140, 255),
                           outline=(60, 65, 80, 255), width=3)
    draw.rectangle([x + 15, y + 12, x + TILL[0] - 15, y + 36], fill=(170, 230, 170, 255))
    purse(im, WORLD_PURSE)
    saucer(im, WORLD_SAUCER)
    for i, (_, symbol, _, _) in enumerate(startup.WORDS[place][:2]):
        paint.paste_centred(im, paint.emoji(symbol, (70, 70)), (90 + 160 * i, 590))
    return im


def world_background():
    return world_scenery("town")


def till_open():
    w, h = TILL
    im = Image.new("RGBA", TILL, (0, 0, 0, 0))
    draw = ImageDraw.Draw(im)
    draw.rounded_rectangle([0, 0, w - 1, h - 1], radius=10, fill=(130, 140, 165, 255), outline=(60, 65, 80, 255),
                           width=3)
    draw.rectangle([10, 8, w - 10, 52], fill=(60, 50, 40, 255))
    for i in range(4):
        draw.rectangle([14 + 22 * i, 12, 30 + 22 * i, 48], fill=(90, 75, 60, 255))
    draw.rectangle([15, 60, w - 15, 80], fill=(170, 230, 170, 255))
    return im


def compartment_open(price):
    w, h = COMPARTMENT
    im = Image.new("RGBA", COMPARTMENT, (0, 0, 0, 0))
    draw = ImageDraw.Draw(im)
    draw.rounded_rectangle([0, 0, w - 1, h - 1], radius=10, fill=(95, 60, 30, 255), outline=(60, 35, 15, 255),
                           width=3)
    draw.rounded_rectangle([6, 6, w - 7, h - 7], radius=8, fill=(130, 90, 50, 255))
    paint.paste_centred(im, price_coin(28, price), (w - 18, h - 18))
    return im


def crop(im, at, size):
    return im.crop((at[0], at[1], at[0] + size[0], at[1] + size[1]))


def pictures(tree):
    city = city_background()
    paint.save_rgb(city, game(tree, 2, "_Image", GAME + ".png"))
    save(tree, 2, "bag", bag_frames())
    save(tree, 2, "alarm", alarm_frames())
    save(tree, 2, "blank", crop(city, CITY_ALARM, ALARM_FRAME))
    for k, price in enumerate((10, 5, 2, 1)):
        save(tree, 2, "sign%d" % price, city_sign(price))

    paint.save_rgb(world_background(), game(tree, 3, "_Image", GAME + ".png"))
    for place, name in SCENERIES.items():
        paint.save_rgb(world_scenery(place), game(tree, 3, "_Image", name + ".png"))
    save(tree, 3, "coins", paint.side_by_side([price_coin(COIN, p) for p in (1, 2, 5, 10, 100)]))
    save(tree, 3, "till", till_open())
    save(tree, 3, "alarm", alarm_frames())
    for price in WORLD_PRICES:
        save(tree, 3, "drawer%d" % price, compartment_open(price))


def groups(place_groups):
    sections = []
    n = 1
    for place, lists in place_groups:
        for words in lists:
            sections.append(("Group#%d" % n, [("Place", place)] +
                             [("WordPNG%d" % (i + 1), w) for i, w in enumerate(words)]))
            n += 1
    return sections


def rect(name, r):
    return (name, [("L", r[0]), ("T", r[1]), ("R", r[2]), ("B", r[3])])


def descriptions(tree):
    menu, _ = gamekit.menu(1)
    head = [("BACKGROUND", [("FILE", GAME)])] + menu + [("Timer", [("GameTime", 90)])]

    city = head + [("PIECE", [("FILE", "bag")]),
                   ("WHITERECT#9", [("FILE", "blank"), ("MX", CITY_ALARM[0]), ("MY", CITY_ALARM[1])])]
    for k, price in enumerate((10, 5, 2, 1)):
        x, y = CITY_SIGNS[k]
        city.append(("WHITERECT#%d" % (5 + k), [("FILE", "sign%d" % price), ("MX", x), ("MY", y)]))
    # The game moves the City's purse 40 to the right.
    l, t, r, b = CITY_PURSE
    city += [rect("RECTPORTEMONNAIE", (l - 40, t, r - 40, b)), rect("RECTSOUCOUPE", CITY_SAUCER),
             ("ERRORIMAGE", [("FILE", "alarm"), ("MX", CITY_ALARM[0]), ("MY", CITY_ALARM[1])])]
    # Every City place sells, not only the market: the exercise menu offers the game in all.
    city += groups([(place, CITY_GROUPS) for place in startup.PLACES[2]])
    gamekit.game_ini(tree, GAME, city, level=2)

    world = head + [("PIECE", [("FILE", "coins")]),
                    ("WHITERECT#15", [("FILE", "till"), ("MX", WORLD_TILL[0]), ("MY", WORLD_TILL[1])])]
    for k, price in enumerate(WORLD_PRICES):
        x, y = WORLD_COMPARTMENTS[k]
        world.append(("WHITERECT#%d" % (10 + k), [("FILE", "drawer%d" % price), ("MX", x), ("MY", y)]))
    # The game moves the World's purse (left - 60, right - 45, bottom + 10) and saucer (- 40).
    l, t, r, b = WORLD_PURSE
    world.append(rect("RECTPORTEMONNAIE", (l + 60, t, r + 45, b - 10)))
    l, t, r, b = WORLD_SAUCER
    world.append(rect("RECTSOUCOUPE", (l + 40, t, r + 40, b)))
    world.append(("ERRORIMAGE", [("FILE", "alarm"), ("MX", WORLD_ALARM[0]), ("MY", WORLD_ALARM[1])]))
    world += groups([(place, WORLD_GROUPS) for place in SCENERIES])
    gamekit.game_ini(tree, GAME, world, level=3)


UNITS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve",
         "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"]
TENS = {2: "twenty", 3: "thirty", 4: "forty", 5: "fifty", 6: "sixty", 7: "seventy", 8: "eighty", 9: "ninety"}


def number_pieces():
    """The number speaker's pieces: whole numbers to twenty, each ten alone ("%d0") and as
    the start of a longer number ("%d2"), each hundred alone ("%d00") and followed by more
    ("%d02"), and a thousand."""
    pieces = {str(n): words for n, words in enumerate(UNITS)}
    for t, words in TENS.items():
        pieces["%d0" % t] = words
        pieces["%d2" % t] = words
    for h in range(1, 10):
        pieces["%d00" % h] = "%s hundred" % UNITS[h]
        pieces["%d02" % h] = "%s hundred and" % UNITS[h]
    pieces["1000"] = "one thousand"
    return pieces


def sound_jobs(tree):
    sound = lambda level, name: game(tree, level, "_Sound", name + ".mp3")
    jobs = []
    for level in (2, 3):
        jobs += [
            (sounds.mix, sound(level, "open"), [
                [0.0, ["synth", "0.06", "brownnoise", "lowpass", "900", "fade", "0", "0.06", "0.04", "vol", "0.8"]],
                [0.05, ["synth", "0.05", "sine", "300", "fade", "0", "0.05", "0.04", "vol", "0.4"]]]),
            (sounds.mix, sound(level, "chasier"), [
                [0.0, ["synth", "0.12", "square", "1320", "fade", "0", "0.12", "0.08", "vol", "0.25"]],
                [0.1, ["synth", "0.5", "pluck", "E6", "fade", "0", "0.5", "0.4", "vol", "0.5"]],
                [0.12, ["synth", "0.3", "pinknoise", "highpass", "3000", "fade", "0", "0.3", "0.25", "vol", "0.2"]]]),
            (sounds.synth, sound(level, "Siren"),
             ["synth", "1.0", "square", "700-1000", "vol", "0.15", "fade", "0.02", "1.0", "0.02"]),
            (sounds.synth, sound(level, "Noise1"),
             ["synth", "0.6", "pinknoise", "bandpass", "1200", "600", "fade", "0.2", "0.6", "0.3", "vol", "0.3"]),
            (sounds.synth, sound(level, "Noise2"),
             ["synth", "0.6", "pinknoise", "bandpass", "800", "400", "fade", "0.2", "0.6", "0.3", "vol", "0.3"]),
        ]
        jobs += gamekit.speech_jobs(os.path.dirname(game(tree, level, "_SpeechTeach", "x")), GAME + "_Let_s",
                                    "Let's go shopping! Pay just the right amount.")
    jobs += [
        (sounds.synth, sound(2, "move"),
         ["synth", "1.8", "pinknoise", "bandpass", "1500", "900", "fade", "0.1", "1.8", "0.4", "vol", "0.15"]),
        (sounds.synth, sound(2, "paperbag"),
         ["synth", "0.35", "whitenoise", "highpass", "2000", "tremolo", "30", "80", "fade", "0", "0.35", "0.2",
          "vol", "0.35"]),
    ]
    teach = os.path.join(tree.main, "Vocabulary", "_SpeechTeach")
    os.makedirs(teach, exist_ok=True)
    for name, words in number_pieces().items():
        for accent, voice in (("UK", "en-gb"), ("US", "en-us")):
            path = os.path.join(teach, "%s_%s.mp3" % (name, accent))
            if not os.path.exists(path):
                jobs.append((sounds.speak, path, words, voice))
    return jobs


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games_market.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    with ThreadPoolExecutor(max_workers=4) as speech:
        pending = [speech.submit(job[0], *job[1:]) for job in sound_jobs(tree)]
        pictures(tree)
        descriptions(tree)
        for f in pending:
            f.result()


if __name__ == "__main__":
    main()
