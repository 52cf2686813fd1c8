#!/usr/bin/env python3
"""The picture dictionary's content of the sample course, per world: the index's open book
with every family's picture at its place, the speech bubble, the dictionary's page and its
buttons, the word studio's page, frames and buttons, and each family's picture and spoken
name.

    speaking_dictionary.py <folder> <aniwrite>
"""
import os
import sys
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw

import choosing
import course
import paint
import sounds
import startup

W, H = 1024, 768

# The family places of the index, top-left corners: rows of (first x positions, y).
HOME_ROWS = [([209, 307, 405], 42)] + [([111, 209, 307, 405], y) for y in (206, 370, 534)] + \
            [([527, 625, 723, 821], y) for y in (42, 206, 370, 534)]
CITY_ROWS = [([192, 292, 392], 31), ([292, 392], 145)] + [([82, 186, 292, 392], y) for y in (258, 372, 484, 598)] + \
            [([535, 638, 744, 848], y) for y in (31, 145, 258, 372, 484, 598)]
WORLD_LEFT = [(285, 20), (394, 21), (285, 120), (391, 121)] + \
             [p for y in (220, 320, 420, 520, 619) for p in ((70, y), (176, y), (285, y), (394, y + 1))]
# The button size over each place.
BOX = {1: (89, 96), 2: (95, 95), 3: (95, 95)}
# Book colours per world: page, edge, title.
BOOK = {1: ((255, 250, 235), (120, 170, 240)), 2: ((255, 245, 225), (240, 120, 40)), 3: ((240, 250, 230), (80, 160, 80))}
# Per world: the page buttons' frames, the tab's and the studio buttons'.
FRAMES = {1: (2, 3, 3), 2: (4, 3, 3), 3: (2, 2, 2)}


def places(level):
    if level == 3:
        return WORLD_LEFT + [(535, 20), (641, 20), (750, 21), (857, 21)] + \
            [p for y in (120, 220, 320, 420, 520, 619) for p in ((535, y), (641, y), (750, y + 1), (857, y + 1))]
    rows = HOME_ROWS if level == 1 else CITY_ROWS
    return [(x, y) for xs, y in rows for x in xs]


def families(level):
    """(picture name, English name, emoji) of the world's families, in the vocabulary's order."""
    order = startup.PLACES[level]
    if level == 3:
        order = [p for p in order if p not in startup.SECONDARY] + startup.SECONDARY
    result = []
    for place in order:
        name = place + "_things" if not (level == 2 and place == "garage") else "vehicles"
        symbol = startup.family_words(level, place)[0][1]
        result.append((name, startup.TITLES[place][0], symbol))
    return result


def open_book(level):
    page, edge = BOOK[level]
    im = paint.vertical_gradient((W, H), [(0, paint.lerp(edge, (255, 255, 255), 0.3)), (1, edge)])
    d = ImageDraw.Draw(im)
    d.rounded_rectangle([30, 8, 505, 735], radius=26, fill=page + (255,), outline=edge + (255,), width=6)
    d.rounded_rectangle([519, 8, 994, 735], radius=26, fill=page + (255,), outline=edge + (255,), width=6)
    d.line([(512, 12), (512, 730)], fill=paint.lerp(edge, (0, 0, 0), 0.3) + (255,), width=8)
    return im


def family_picture(symbol, title, edge):
    im = paint.panel((176, 144), 24, (255, 255, 255), paint.lerp(edge, (255, 255, 255), 0.7), border=edge,
                     border_width=5, margin=4)
    paint.paste_centred(im, paint.emoji(symbol, (96, 96)), (88, 66))
    return paint.no_pure_black(im)


def index_background(level, folder):
    im = open_book(level)
    edge = BOOK[level][1]
    w, h = BOX[level]
    for (x, y), (_, title, symbol) in zip(places(level), families(level)):
        tile = paint.panel((w, h), 16, (255, 255, 255), paint.lerp(edge, (255, 255, 255), 0.6), border=edge,
                           border_width=4, margin=3)
        paint.paste_centred(tile, paint.emoji(symbol, (w - 30, h - 30)), (w // 2, h // 2))
        im.alpha_composite(tile, (x, y))
    paint.save_rgb(im, os.path.join(folder, "_Image", "dictionnaryindex.png"))


def bubble(folder):
    im = Image.new("RGBA", (200, 110), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    d.ellipse([4, 4, 196, 92], fill=(255, 255, 250, 255), outline=(60, 60, 60, 255), width=4)
    d.polygon([(40, 80), (24, 106), (70, 86)], fill=(255, 255, 250, 255), outline=(60, 60, 60, 255))
    d.ellipse([8, 8, 192, 88], fill=(255, 255, 250, 255))
    paint.save_rgba(paint.no_pure_black(im), os.path.join(folder, "_Image", "Bubble.png"))


def page_pictures(level, folder):
    edge = BOOK[level][1]
    paint.save_rgb(open_book(level), os.path.join(folder, "_Image", "dictionnary.png"))
    page_frames, tab_frames, studio_frames = FRAMES[level]
    light = paint.lerp(edge, (255, 255, 255), 0.5)
    sheets = [("BtnWaveSmall", (44, 44), "\U0001F399", studio_frames), ("PagePrevious", (60, 60), "\u2B05", page_frames),
              ("PageNext", (60, 60), "\u27A1", page_frames), ("Onglet", (70, 70), "\U0001F4D6", tab_frames)]
    for name, size, symbol, states in sheets:
        sheet = course.button_sheet(size, light, edge, symbol, states)
        paint.save_rgba(sheet, os.path.join(folder, "_Image", name + ".png"))
    false = Image.new("RGBA", (100, 100), (0, 0, 0, 0))
    d = ImageDraw.Draw(false)
    d.rounded_rectangle([10, 10, 90, 90], radius=14, outline=paint.lerp(edge, (255, 255, 255), 0.4) + (255,), width=4)
    paint.text(false, (50, 50), "?", 48, paint.lerp(edge, (255, 255, 255), 0.4))
    paint.save_rgba(paint.no_pure_black(false), os.path.join(folder, "_Image", "FalseText.png"))


def descriptions(level, folder):
    # The framework's button back home sits between the pages, clear of the book's buttons.
    for name in ("dictionnaryindex", "dictionnary"):
        course.write_ini(os.path.join(folder, name + ".ini"),
                         [("BACKGROUND", [("FILE", name)]), course.button(1, "BtnBack", 478, 690, "stop")])


def world_folder(tree, level):
    folder = os.path.join(choosing.main_root(tree, level), "Dictionnary")
    if level != 1:
        startup.real_folder(folder)
    os.makedirs(os.path.join(folder, "_Image"), exist_ok=True)
    return folder


# The studio's places per world (design units): the model's and the child's waveform areas,
# the robot's and the child's frames (the frames' own size), the gauge column, the word's
# picture box and text box, the dictionary button, the family's box, Play and Record.
STUDIO = {
    1: dict(model=(192, 320, 609, 464), child=(192, 569, 605, 713), robot=(21, 307), kid=(21, 545),
            frame=(160, 160), gauge=(844, 265, 1024, 675), word=(34, 39, 165, 165), text=(34, 211, 199, 249),
            button=(601, 43), button_size=(144, 224), family=(613, 55, 120, 200), play=(257, 68), record=(417, 68),
            spiders=((608, 337), (605, 581)), button_states=2),
    2: dict(model=(329, 395, 769, 545), child=(326, 582, 771, 732), robot=(192, 376), kid=(165, 567),
            frame=(130, 160), gauge=(863, 293, 1004, 605), word=(24, 266, 134, 134), text=(24, 400, 158, 431),
            button=(54, 610), button_size=(70, 70), family=(44, 507, 85, 95), play=(490, 265), record=(597, 258),
            spiders=((765, 433), (783, 592)), button_states=3),
    3: dict(model=(71, 332, 491, 470), child=(71, 567, 491, 712), robot=(61, 220), kid=(61, 467),
            frame=(140, 100), gauge=(648, 91, 868, 713), word=(330, 33, 130, 130), text=(164, 166, 457, 196),
            button=(43, 15), button_size=(194, 194), family=(61, 16, 158, 158), play=(309, 211), record=(399, 211),
            spiders=(), button_states=2),
}
# The waveform's screen: dark under Home's white line and City's light grey one, light
# under World's black one.
SCREENS = {1: ((30, 40, 90), (90, 130, 230)), 2: ((40, 30, 40), (240, 120, 40)), 3: ((250, 250, 240), (80, 160, 80))}


def studio_background(level):
    page, edge = BOOK[level]
    places = STUDIO[level]
    im = open_book(level)
    d = ImageDraw.Draw(im)
    fill, border = SCREENS[level]
    for area in (places["model"], places["child"]):
        l, t, r, b = area
        d.rounded_rectangle([l - 6, t - 6, r + 6, b + 6], radius=14, fill=fill + (255,), outline=border + (255,),
                            width=5)
        d.line([(l + 4, (t + b) // 2), (r - 4, (t + b) // 2)], fill=paint.lerp(fill, border, 0.5) + (255,), width=1)
    l, t, r, b = places["gauge"]
    d.rounded_rectangle([l, t, r - 2, b], radius=18, fill=paint.lerp(page, edge, 0.15) + (255,))
    x, y, w, h = places["word"]
    d.rounded_rectangle([x - 6, y - 6, x + w + 6, y + h + 6], radius=16, fill=(255, 255, 255, 255),
                        outline=edge + (255,), width=4)
    return im


def studio_frame(level, symbol):
    w, h = STUDIO[level]["frame"]
    edge = BOOK[level][1]
    frames = []
    for lit in (False, True):
        im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(im)
        colour = (255, 200, 40) if lit else edge
        d.rounded_rectangle([3, 3, w - 4, h - 4], radius=18, outline=colour + (255,), width=8 if lit else 5)
        if symbol:
            paint.paste_centred(im, paint.emoji(symbol, (min(w, h) - 50, min(w, h) - 50)), (w // 2, h // 2))
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def dictionary_button(level):
    w, h = STUDIO[level]["button_size"]
    states = STUDIO[level]["button_states"]
    edge = BOOK[level][1]
    frames = []
    for state in range(states):
        im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = ImageDraw.Draw(im)
        colour = paint.lerp(edge, (255, 255, 255), 0.35 * state)
        if level == 2:
            # City: a book button of its own under the family's picture.
            d.rounded_rectangle([2, 2, w - 3, h - 3], radius=14, fill=colour + (255,), outline=(255, 255, 255, 255),
                                width=3)
            paint.paste_centred(im, paint.emoji("\U0001F4D6", (w - 24, h - 24)), (w // 2, h // 2))
        else:
            # A frame around the family's picture, its middle left clear.
            d.rounded_rectangle([2, 2, w - 3, h - 3], radius=16, outline=colour + (255,), width=10)
            paint.paste_centred(im, paint.emoji("\U0001F4D6", (30, 30)), (w - 22, h - 22))
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def studio_pictures(level, folder):
    places = STUDIO[level]
    images = lambda name: os.path.join(folder, "_Image", name + ".png")
    paint.save_rgb(studio_background(level), images("dictionnarystudio"))
    paint.save_rgba(studio_frame(level, "\U0001F916"), images("FrameRobot"))
    paint.save_rgba(studio_frame(level, None), images("FramePerso"))
    paint.save_rgba(dictionary_button(level), images("BtnDictionary"))
    edge = BOOK[level][1]
    light = paint.lerp(edge, (255, 255, 255), 0.5)
    for name, symbol in (("BtnPlay", "\u25B6"), ("BtnRecord", "\U0001F3A4")):
        paint.save_rgba(course.button_sheet((80, 80), light, edge, symbol, 3), images(name))
    if places["spiders"]:
        spider = paint.emoji("\U0001F577", (40, 40))
        frames = [paint.no_pure_black(spider), paint.no_pure_black(paint.brighten(spider, 0.4))]
        for name in ("SpiderModel", "SpiderChild"):
            paint.save_rgba(paint.stack(frames), images(name))
    if level == 3:
        # The turned page's corner over the family's picture.
        page = Image.new("RGBA", (250, 290), (0, 0, 0, 0))
        d = ImageDraw.Draw(page)
        d.polygon([(0, 0), (60, 0), (0, 60)], fill=paint.lerp(BOOK[3][0], (120, 120, 120), 0.25) + (255,))
        paint.save_rgba(paint.no_pure_black(page), images("PageTournee"))


def descriptions(level, folder):
    # The framework's button back home sits between the pages, clear of the book's buttons.
    for name in ("dictionnaryindex", "dictionnary"):
        course.write_ini(os.path.join(folder, name + ".ini"),
                         [("BACKGROUND", [("FILE", name)]), course.button(1, "BtnBack", 478, 690, "stop")])
    # The studio leaves by its dictionary button, or home from a corner its areas leave free.
    x, y = {1: (660, 672), 2: (880, 660), 3: (520, 660)}[level]
    course.write_ini(os.path.join(folder, "dictionnarystudio.ini"),
                     [("BACKGROUND", [("FILE", "dictionnarystudio")]), course.button(1, "BtnBack", x, y, "stop")])


def family_content(tree, level, jobs):
    shared = os.path.join(tree.main, "Vocabulary")
    edge = BOOK[level][1]
    for name, title, symbol in families(level):
        picture = os.path.join(shared, "_Image", name + ".png")
        if not os.path.exists(picture):
            paint.save_rgba(family_picture(symbol, title, edge), tree.path(shared, "_Image", name + ".png"))
        for accent, voice in (("UK", "en-gb"), ("US", "en-us")):
            path = tree.path(shared, "_SpeechTeach", "%s_%s.mp3" % (name, accent))
            if not os.path.exists(path):
                jobs.append((sounds.speak, path, title, voice))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: speaking_dictionary.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    jobs = []
    for level in (1, 2, 3):
        folder = world_folder(tree, level)
        index_background(level, folder)
        if level != 1:
            bubble(folder)
        page_pictures(level, folder)
        studio_pictures(level, folder)
        descriptions(level, folder)
        family_content(tree, level, jobs)
    with ThreadPoolExecutor(max_workers=max(2, min(6, os.cpu_count() or 2))) as pool:
        for f in [pool.submit(job[0], *job[1:]) for job in jobs]:
            f.result()


if __name__ == "__main__":
    main()
