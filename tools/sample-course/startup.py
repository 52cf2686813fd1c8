"""The rest of the sample course, what the program needs from its first step to its last:
the messages of its start-up boxes, its fonts, its cursors, the mascot, the vocabulary of
each world on its discs, every place of each world with its greeting, and a description
file for every other screen the navigator builds (the games, the karaoke, the dictionary).

    startup.py <folder> <aniwrite>

runs after choosing.py and before "entering.py --level-copies", which gives the City's and
the World's hard-disk copies what they do not have of their own; <aniwrite> is the tool
that writes the mascot's ANIv10 animations.
"""

import multiprocessing
import os
import shutil
import sys
from concurrent.futures import ProcessPoolExecutor, ThreadPoolExecutor

from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw

import choosing
import course
import cursors
import entering
import mascot
import paint
import sounds

W, H = course.W, course.H
HD = entering.HD
WORLDS = entering.WORLDS


def hd(tree, level, *parts):
    return tree.path(tree.out, "C", HD[level], *parts)


def main_root(tree, level):
    return choosing.main_root(tree, level)


# ---------------------------------------------------------------------------------------
# The messages of the start-up boxes and the prompts

MESSAGES = [
    ("DDrawMessage", [
        ("DDrawMessage1", "L'\u00e9cran affiche trop peu de couleurs. R\u00e8gle l'affichage sur 16 bits "
                          "(milliers de couleurs) ou plus, puis relance Tovi."),
        ("DDRAWMessage2", "L'affichage n'a pas pu \u00eatre pr\u00e9par\u00e9. V\u00e9rifie que Tovi peut ouvrir sa "
                          "fen\u00eatre, puis relance le programme."),
    ]),
    ("CDMessage", [
        ("CDMessage1", "Il manque le disque des jeux."),
        ("CDMessage2", "Il manque le disque des le\u00e7ons."),
        ("CDMessage3", "Aucun disque de Tovi n'a \u00e9t\u00e9 trouv\u00e9. Mets un disque de Tovi dans le lecteur, "
                       "puis relance le programme."),
    ]),
    ("DSOUNDMessage", [
        ("DSOUNDMessage1", "Le son n'a pas pu \u00eatre pr\u00e9par\u00e9. V\u00e9rifie la carte son et les "
                           "haut-parleurs, puis relance Tovi."),
    ]),
    ("ACTIONMessage", [("ACTIONMessage", "Mets-le, ou clique sur la main rouge.")]),
    ("EXITMessage", [("EXITMessage", entering.EXIT_MESSAGE)]),
]


def read_ini(path):
    """Sections of an ini file as a list of (name, [(key, value)]), in file order; a section
    that comes twice is one."""
    sections = []
    if not os.path.exists(path):
        return sections
    with open(path, "rb") as f:
        text = f.read().decode("cp1252")
    current = None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            name = line[1:-1]
            current = next((s for s in sections if s[0].lower() == name.lower()), None)
            if current is None:
                current = (name, [])
                sections.append(current)
        elif "=" in line and current is not None:
            key, value = line.split("=", 1)
            if not any(k.lower() == key.lower() for k, _ in current[1]):
                current[1].append((key, value))
    return sections


def messages(tree):
    """The whole messages file: every key the program reads, what is there already kept."""
    path = hd(tree, 1, "Common", "Common_fr.ini")
    sections = read_ini(path)
    for name, keys in MESSAGES:
        section = next((s for s in sections if s[0].lower() == name.lower()), None)
        if section is None:
            section = (name, [])
            sections.append(section)
        for key, value in keys:
            if not any(k.lower() == key.lower() for k, _ in section[1]):
                section[1].append((key, value))
    course.write_ini(path, sections)


# ---------------------------------------------------------------------------------------
# Fonts: Debian's free faces, renamed to the families the program asks for

FONT_DIR = "/usr/share/fonts/truetype"
FONTS = [
    ("Tovi_Arr_____", "Arial Rounded MT", "andika/Andika-Regular.ttf"),
    ("Tovi_Spumoni", "Spumoni", "andika/Andika-Bold.ttf"),
    ("Tovi_Crl_____", "Curlz MT", "dejavu/DejaVuSerif-BoldItalic.ttf"),
    ("Tovi_Szi_____", "Sassoon Infant", "andika/Andika-Regular.ttf"),
    ("Tovi_Cr", "Courier New", "liberation/LiberationMono-Regular.ttf"),
    ("Tovi_Sabotage", "Sabotage", "dejavu/DejaVuSans-Bold.ttf"),
]


def rename_font(source, target, family):
    """A copy whose name table says 'family': the free licences want a changed font renamed,
    and the program finds its faces by these names."""
    font = TTFont(source)
    names = font["name"]
    style = "Regular"
    for record in names.names:
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID in (2, 17):
            record.string = style
        elif record.nameID == 3:
            record.string = "Tovi sample course: " + family
        elif record.nameID == 4:
            record.string = family
        elif record.nameID == 6:
            record.string = family.replace(" ", "")
    font.save(target)


def fonts(tree):
    for base, family, source in FONTS:
        rename_font(os.path.join(FONT_DIR, source), hd(tree, 1, "Common", "_Font", base + ".ttf"), family)


# ---------------------------------------------------------------------------------------
# Vocabulary: one family of words for each place

# picture name, emoji, English, French (with its article)
WORDS = {
    "livingroom": [("sofa", "\U0001F6CB", "sofa", "le canap\u00e9"),
                   ("lightbulb", "\U0001F4A1", "light bulb", "l'ampoule"),
                   ("television", "\U0001F4FA", "television", "la t\u00e9l\u00e9vision"),
                   ("cat", "\U0001F408", "cat", "le chat")],
    "bathroom": [("bath", "\U0001F6C1", "bath", "la baignoire"),
                 ("toothbrush", "\U0001FAA5", "toothbrush", "la brosse \u00e0 dents"),
                 ("soap", "\U0001F9FC", "soap", "le savon"), ("sponge", "\U0001F9FD", "sponge", "l'\u00e9ponge")],
    "kitchen": [("apple", "\U0001F34E", "apple", "la pomme"), ("milk", "\U0001F95B", "milk", "le lait"),
                ("cookie", "\U0001F36A", "cookie", "le biscuit"), ("cupcake", "\U0001F9C1", "cupcake", "le petit g\u00e2teau")],
    "library": [("books", "\U0001F4DA", "books", "les livres"), ("pencil", "\u270F", "pencil", "le crayon"),
                ("globe", "\U0001F30D", "globe", "le globe"), ("scissors", "\u2702", "scissors", "les ciseaux")],
    "garage": [("car", "\U0001F697", "car", "la voiture"), ("bike", "\U0001F6B2", "bike", "le v\u00e9lo"),
               ("wrench", "\U0001F527", "spanner", "la cl\u00e9"), ("scooter", "\U0001F6F4", "scooter", "la trottinette")],
    "circus": [("clown", "\U0001F921", "clown", "le clown"), ("elephant", "\U0001F418", "elephant", "l'\u00e9l\u00e9phant"),
               ("carousel", "\U0001F3A0", "merry-go-round", "le man\u00e8ge"),
               ("juggler", "\U0001F939", "juggler", "le jongleur")],
    "flat": [("door", "\U0001F6AA", "door", "la porte"), ("key", "\U0001F511", "key", "la cl\u00e9"),
             ("window", "\U0001FA9F", "window", "la fen\u00eatre"), ("plant", "\U0001FAB4", "plant", "la plante")],
    "hair": [("mirror", "\U0001FA9E", "mirror", "le miroir"), ("barber", "\U0001F488", "barber's pole", "l'enseigne"),
             ("lipstick", "\U0001F484", "lipstick", "le rouge \u00e0 l\u00e8vres"),
             ("ribbon", "\U0001F380", "ribbon", "le ruban")],
    "leisurepark": [("rollercoaster", "\U0001F3A2", "roller coaster", "les montagnes russes"),
                    ("bigwheel", "\U0001F3A1", "big wheel", "la grande roue"),
                    ("balloon", "\U0001F388", "balloon", "le ballon"),
                    ("icecream", "\U0001F366", "ice cream", "la glace")],
    "market": [("banana", "\U0001F34C", "banana", "la banane"), ("carrot", "\U0001F955", "carrot", "la carotte"),
               ("lemon", "\U0001F34B", "lemon", "le citron"),
               ("cheese", "\U0001F9C0", "cheese", "le fromage"), ("bread", "\U0001F35E", "bread", "le pain")],
    "park": [("duck", "\U0001F986", "duck", "le canard"), ("kite", "\U0001FA81", "kite", "le cerf-volant"),
             ("daisy", "\U0001F33C", "daisy", "la p\u00e2querette"),
             ("squirrel", "\U0001F43F", "squirrel", "l'\u00e9cureuil")],
    "restaurant": [("pizza", "\U0001F355", "pizza", "la pizza"), ("spaghetti", "\U0001F35D", "spaghetti", "les spaghettis"),
                   ("cake", "\U0001F382", "cake", "le g\u00e2teau"), ("cutlery", "\U0001F374", "knife and fork",
                                                                         "le couteau et la fourchette")],
    "school": [("schoolbag", "\U0001F392", "school bag", "le cartable"), ("crayon", "\U0001F58D", "crayon",
                                                                             "la craie grasse"),
               ("ruler", "\U0001F4CF", "ruler", "la r\u00e8gle"), ("notebook", "\U0001F4D3", "notebook", "le cahier")],
    "town": [("house", "\U0001F3E0", "house", "la maison"), ("fountain", "\u26F2", "fountain", "la fontaine"),
             ("trafficlight", "\U0001F6A6", "traffic light", "le feu"), ("bus", "\U0001F68C", "bus", "le bus")],
    "mountain": [("mountain", "\u26F0", "mountain", "la montagne"), ("goat", "\U0001F410", "goat", "la ch\u00e8vre"),
                 ("eagle", "\U0001F985", "eagle", "l'aigle"), ("tent", "\u26FA", "tent", "la tente")],
    "forest": [("fox", "\U0001F98A", "fox", "le renard"), ("mushroom", "\U0001F344", "mushroom", "le champignon"),
               ("bear", "\U0001F43B", "bear", "l'ours"), ("owl", "\U0001F989", "owl", "le hibou")],
    "savanna": [("lion", "\U0001F981", "lion", "le lion"), ("zebra", "\U0001F993", "zebra", "le z\u00e8bre"),
                ("leopard", "\U0001F406", "leopard", "le l\u00e9opard"),
                ("giraffe", "\U0001F992", "giraffe", "la girafe"), ("hippo", "\U0001F99B", "hippo", "l'hippopotame")],
    "water": [("fish", "\U0001F41F", "fish", "le poisson"), ("whale", "\U0001F433", "whale", "la baleine"),
              ("octopus", "\U0001F419", "octopus", "la pieuvre"), ("boat", "\u26F5", "boat", "le bateau")],
    "desert": [("camel", "\U0001F42B", "camel", "le chameau"), ("cactus", "\U0001F335", "cactus", "le cactus"),
               ("scorpion", "\U0001F982", "scorpion", "le scorpion"), ("lizard", "\U0001F98E", "lizard", "le l\u00e9zard")],
    "jungle": [("monkey", "\U0001F412", "monkey", "le singe"), ("parrot", "\U0001F99C", "parrot", "le perroquet"),
               ("snake", "\U0001F40D", "snake", "le serpent"), ("palmtree", "\U0001F334", "palm tree", "le palmier")],
    "ice": [("penguin", "\U0001F427", "penguin", "le manchot"), ("seal", "\U0001F9AD", "seal", "le phoque"),
            ("snowman", "\u26C4", "snowman", "le bonhomme de neige"),
            ("snowflake", "\u2744", "snowflake", "le flocon")],
}
# The City's garage holds other vehicles than the home's.
CITY_GARAGE = [("taxi", "\U0001F695", "taxi", "le taxi"), ("fireengine", "\U0001F692", "fire engine",
                                                                "le camion de pompiers"),
               ("tractor", "\U0001F69C", "tractor", "le tracteur"), ("policecar", "\U0001F693", "police car",
                                                                      "la voiture de police")]

# The places of each world, in the course's order (bedroom and garden come from course.py).
PLACES = {
    1: ["livingroom", "bathroom", "bedroom", "garden", "kitchen", "library", "garage"],
    2: ["garage", "circus", "flat", "hair", "leisurepark", "market", "park", "restaurant", "school"],
    3: ["town", "mountain", "forest", "savanna", "water", "desert", "jungle", "ice"],
}
# Places whose screens entering.py and course.py make.
MADE = {1: {"bedroom", "garden", "kitchen"}, 2: {"circus", "market", "park"}, 3: {"forest", "savanna", "jungle"}}
# World's places in its secondary vocabulary file.
SECONDARY = ["desert", "jungle", "ice"]

TITLES = {
    "livingroom": ("In the living room", "Dans le salon"), "bathroom": ("In the bathroom", "Dans la salle de bains"),
    "bedroom": ("In my bedroom", "Dans ma chambre"), "garden": ("In the garden", "Dans le jardin"),
    "kitchen": ("In the kitchen", "Dans la cuisine"), "library": ("In the library", "Dans la biblioth\u00e8que"),
    "garage": ("In the garage", "Dans le garage"), "circus": ("At the circus", "Au cirque"),
    "flat": ("In the flat", "Dans l'appartement"), "hair": ("At the hairdresser's", "Chez le coiffeur"),
    "leisurepark": ("At the fair", "\u00c0 la f\u00eate foraine"), "market": ("At the market", "Au march\u00e9"),
    "park": ("In the park", "Au parc"), "restaurant": ("At the restaurant", "Au restaurant"),
    "school": ("At school", "\u00c0 l'\u00e9cole"), "town": ("In town", "En ville"),
    "mountain": ("In the mountains", "\u00c0 la montagne"), "forest": ("In the forest", "Dans la for\u00eat"),
    "savanna": ("In the savanna", "Dans la savane"), "water": ("In the sea", "Dans la mer"),
    "desert": ("In the desert", "Dans le d\u00e9sert"), "jungle": ("In the jungle", "Dans la jungle"),
    "ice": ("On the ice", "Sur la banquise"),
}
# What the greeting of each place says.
GREETING = {
    "livingroom": "the living room", "bathroom": "the bathroom", "bedroom": "the bedroom", "garden": "the garden",
    "kitchen": "the kitchen", "library": "the library", "garage": "the garage", "circus": "the circus",
    "flat": "the flat", "hair": "the hairdresser's", "leisurepark": "the fair", "market": "the market",
    "park": "the park", "restaurant": "the restaurant", "school": "school", "town": "town",
    "mountain": "the mountains", "forest": "the forest", "savanna": "the savanna", "water": "the sea",
    "desert": "the desert", "jungle": "the jungle", "ice": "the ice",
}


def family_words(level, place):
    """(picture, emoji, English, French) of a place's family; bedroom and garden keep the
    words of course.py's place screens."""
    if place in course.PLACES:
        return [(word, symbol, course.ENGLISH[word], course.FRENCH[word]) for _, word, symbol, _ in
                course.PLACES[place]]
    if level == 2 and place == "garage":
        return CITY_GARAGE
    return WORDS[place]


def article(english):
    return "an" if english[0] in "aeiou" else "a"


def family_section(n, level, place):
    title_uk, title_fr = TITLES[place]
    name = place + "_things" if not (level == 2 and place == "garage") else "vehicles"
    keys = [("NamePNG", name), ("Difficulty", 1), ("Place", place), ("NameUK", title_uk), ("NameUS", title_uk),
            ("NameLoc", title_fr)]
    for k, (word, _, english, french) in enumerate(family_words(level, place), 1):
        keys += [("Word%dPNG" % k, word), ("Word%dUK" % k, english), ("Word%dUS" % k, english),
                 ("Word%dLoc" % k, french), ("Word%dArticle" % k, article(english))]
    return ("Family%d" % n, keys)


def vocabulary_file(path, level, places, first=1, head=True):
    sections = []
    if head:
        sections = [("Main", [("CDLevel", level)]),
                    ("ALPHABET", [("LETTRE%d" % (i + 1), chr(ord("a") + i)) for i in range(26)])]
        for i, place in enumerate(PLACES[level], 1):
            english = GREETING[place].replace("the ", "")
            sections.append(("Place%d" % i, [("NamePNG", place), ("NameUK", english), ("NameUS", english)]))
    for n, place in enumerate(places, first):
        sections.append(family_section(n, level, place))
    course.write_ini(path, sections)


def every_word():
    words = {}
    for level, places in PLACES.items():
        for place in places:
            for word, symbol, english, _ in family_words(level, place):
                words[word] = (symbol, english)
    return words


def real_folder(path):
    """A folder of its own where choosing.py left a link to the first disc's."""
    if os.path.islink(path):
        os.unlink(path)
    os.makedirs(path, exist_ok=True)


def vocabularies(tree):
    """Each world's vocabulary on its standard disc, the Home's on the lesson disc too; one
    set of pictures and recordings on the first standard disc."""
    shared = os.path.join(tree.main, "Vocabulary")
    for word, (symbol, _) in every_word().items():
        picture = os.path.join(shared, "_Image", word + ".png")
        if not os.path.exists(picture):
            paint.save_rgba(paint.emoji(symbol, (176, 144)), tree.path(shared, "_Image", word + ".png"))
    vocabulary_file(os.path.join(shared, "vocabulary.ini"), 1, PLACES[1])

    city = os.path.join(main_root(tree, 2), "Vocabulary")
    world = os.path.join(main_root(tree, 3), "Vocabulary")
    for folder in (city, world):
        real_folder(folder)
        for kind in ("_Image", "_SpeechTeach"):
            link = os.path.join(folder, kind)
            if not os.path.lexists(link):
                os.symlink(os.path.join("..", "..", "Vocabulary", kind), link)
    vocabulary_file(os.path.join(city, "vocabulary.ini"), 2, PLACES[2])
    primary = [p for p in PLACES[3] if p not in SECONDARY]
    vocabulary_file(os.path.join(world, "vocabulary_1.ini"), 3, primary)
    vocabulary_file(os.path.join(world, "vocabulary_2.ini"), 3, SECONDARY, first=49, head=False)

    # The lesson disc carries the Home's words, for a start with that disc alone.
    lesson = os.path.join(tree.lesson, "Vocabulary")
    vocabulary_file(tree.path(lesson, "vocabulary.ini"), 1, PLACES[1])
    for place in PLACES[1]:
        for word, _, _, _ in family_words(1, place):
            shutil.copy(os.path.join(shared, "_Image", word + ".png"), tree.path(lesson, "_Image", word + ".png"))


def word_sound_jobs(tree):
    """The teacher's recordings of every word that course.py did not record, and the copies
    the lesson disc needs once they exist."""
    jobs = []
    folder = lambda name: tree.path(tree.main, "Vocabulary", "_SpeechTeach", name + ".mp3")
    known = {word for place in course.PLACES.values() for _, word, _, _ in place}
    for word, (_, english) in sorted(every_word().items()):
        if word in known:
            continue
        jobs.append((sounds.speak, folder(word + "_UK"), english, "en-gb"))
        jobs.append((sounds.speak, folder(word + "_US"), english, "en-us"))
    return jobs


def copy_lesson_speech(tree):
    for place in PLACES[1]:
        for word, _, _, _ in family_words(1, place):
            for accent in ("_UK", "_US"):
                name = word + accent + ".mp3"
                shutil.copy(os.path.join(tree.main, "Vocabulary", "_SpeechTeach", name),
                            tree.path(tree.lesson, "Vocabulary", "_SpeechTeach", name))


# ---------------------------------------------------------------------------------------
# The places the world screens do not make

INDOOR = {"livingroom", "bathroom", "library", "garage", "flat", "hair", "restaurant", "school"}
# Wall, floor; or sky top, sky bottom, ground top, ground bottom.
COLOURS = {
    "livingroom": ((255, 232, 200), (200, 150, 110)), "bathroom": ((200, 235, 250), (170, 210, 235)),
    "library": ((235, 225, 200), (170, 120, 80)), "garage": ((215, 220, 230), (150, 150, 160)),
    "flat": ((250, 225, 235), (190, 150, 120)), "hair": ((255, 215, 235), (220, 190, 210)),
    "restaurant": ((255, 235, 190), (190, 120, 90)), "school": ((225, 245, 215), (200, 160, 110)),
    "leisurepark": ((120, 190, 255), (220, 240, 255), (150, 215, 120), (100, 175, 85)),
    "town": ((140, 200, 255), (225, 240, 255), (200, 200, 205), (165, 165, 175)),
    "mountain": ((110, 170, 240), (215, 235, 255), (140, 200, 120), (90, 160, 90)),
    "water": ((130, 200, 255), (220, 245, 255), (60, 150, 220), (20, 90, 170)),
    "desert": ((255, 200, 120), (255, 236, 190), (245, 210, 140), (220, 170, 100)),
    "ice": ((160, 210, 255), (235, 245, 255), (235, 245, 255), (190, 220, 245)),
}
# Where the four objects of a place stand (design boxes), and what decorates the scene.
SLOTS = [(90, 300, 330, 540), (400, 380, 600, 580), (680, 290, 920, 530), (420, 110, 600, 290)]
DECOR = {
    "livingroom": ["\U0001F5BC", "\U0001FAB4"], "bathroom": ["\U0001FAE7", "\U0001F6BF"],
    "library": ["\U0001F4D6", "\U0001F56F"], "garage": ["\U0001F9F0", "\u26FD"],
    "flat": ["\U0001F5BC", "\U0001F6CB"], "hair": ["\U0001F487", "\u2702"], "restaurant": ["\U0001F377", "\U0001F56F"],
    "school": ["\U0001F4D0", "\U0001F34E"], "leisurepark": ["\U0001F3AA", "\U0001F36D"],
    "town": ["\U0001F3EB", "\U0001F333"], "mountain": ["\U0001F332", "\U0001F33C"],
    "water": ["\U0001F420", "\U0001F41A"], "desert": ["\U0001F3DC", "\U0001F334"], "ice": ["\U0001F9CA", "\U0001F3D4"],
}


def indoor_scene(place):
    wall, floor = COLOURS[place]
    im = paint.vertical_gradient((W, H), [(0, paint.lerp(wall, (255, 255, 255), 0.3)), (0.62, wall), (1, wall)])
    draw = ImageDraw.Draw(im)
    for y in range(50, 470, 64):  # a wallpaper of soft dots
        for x in range((y // 64) % 2 * 44 + 22, W, 88):
            draw.ellipse([x - 5, y - 5, x + 5, y + 5], fill=paint.lerp(wall, (255, 255, 255), 0.55) + (255,))
    ground = paint.vertical_gradient((W, H - 500), [(0, floor), (1, paint.lerp(floor, (60, 40, 30), 0.25))])
    im.alpha_composite(ground, (0, 500))
    draw = ImageDraw.Draw(im)
    for i, y in enumerate(range(540, H, 56)):
        draw.line([(0, y), (W, y)], fill=paint.lerp(floor, (80, 50, 30), 0.2) + (255,), width=3)
    draw.rectangle([0, 494, W, 506], fill=(255, 252, 245, 255))
    # A window with the sky.
    glass = Image.new("L", (W, H), 0)
    glass.paste(paint.rounded_mask((190, 150), 16), (780, 70))
    frame = Image.new("L", (W, H), 0)
    frame.paste(paint.rounded_mask((214, 174), 20), (768, 58))
    paint.fill_masked(im, frame, (255, 255, 255))
    paint.fill_masked(im, glass, course.sky((W, H), (110, 180, 250), (200, 235, 255)))
    course.clouds(im, [(840, 120, 0.45)])
    # The shelf the fourth object stands on.
    shelf = Image.new("L", (W, H), 0)
    shelf.paste(paint.rounded_mask((250, 16), 6), (385, 286))
    im.alpha_composite(paint.shadow(shelf, (0, 5), 4, 70))
    paint.fill_masked(im, shelf, (180, 120, 80))
    return im


def outdoor_scene(place):
    top, bottom, ground_top, ground_bottom = COLOURS[place]
    im = course.sky((W, H), top, bottom)
    if place in ("mountain", "ice"):
        for x, peak, colour in ((200, 140, (170, 175, 200)), (520, 90, (150, 160, 190)), (850, 160, (175, 180, 205))):
            mountain = paint.shape_mask((W, H), lambda d, s, x=x, peak=peak: d.polygon(
                [((x - 300) * s, 470 * s), (x * s, peak * s), ((x + 300) * s, 470 * s)], fill=255))
            paint.fill_masked(im, mountain, colour)
            snow = paint.shape_mask((W, H), lambda d, s, x=x, peak=peak: d.polygon(
                [((x - 70) * s, (peak + 70) * s), (x * s, peak * s), ((x + 70) * s, (peak + 70) * s)], fill=255))
            paint.fill_masked(im, snow, (255, 255, 255))
    if place == "town":
        for i, x in enumerate(range(-20, W, 150)):
            h = 150 + (i * 53) % 120
            colour = [(250, 190, 160), (190, 210, 250), (250, 230, 150), (200, 235, 190)][i % 4]
            block = Image.new("L", (W, H), 0)
            block.paste(paint.rounded_mask((130, h), 8), (x, 460 - h))
            paint.fill_masked(im, block, colour)
            draw = ImageDraw.Draw(im)
            for wy in range(460 - h + 20, 440, 44):
                for wx in (x + 20, x + 75):
                    draw.rounded_rectangle([wx, wy, wx + 34, wy + 26], radius=5, fill=(255, 255, 230, 255))
    if place != "water":
        course.clouds(im, [(180, 100, 0.9), (640, 70, 0.7)])
    ground = paint.vertical_gradient((W, H - 460), [(0, ground_top), (1, ground_bottom)])
    im.alpha_composite(ground, (0, 460))
    if place == "water":
        draw = ImageDraw.Draw(im)
        for y in range(480, H, 40):
            for x in range((y // 40) % 2 * 40, W, 80):
                draw.arc([x, y, x + 60, y + 24], 200, 340, fill=(200, 235, 255, 255), width=3)
    if place == "leisurepark":
        course.hills(im, 0.6, [(470, ground_top, ground_bottom, [(200, 240), (760, 260)])])
    return im


def place_scene(place, words):
    im = indoor_scene(place) if place in INDOOR else outdoor_scene(place)
    # On the wall indoors, on the ground outdoors; clear of the home button in the top left
    # corner and of the activities along the bottom right.
    spots = [(210, 150), (330, 240)] if place in INDOOR else [(160, 640), (420, 690)]
    for (x, y), symbol in zip(spots, DECOR[place]):
        paint.paste_centred(im, paint.emoji(symbol, (90, 90)), (x, y))
    zones = Image.new("L", (W, H), 255)
    for value, ((word, symbol, _, _), box) in enumerate(zip(words, SLOTS), 1):
        x0, y0, x1, y1 = box
        pic = paint.emoji(symbol, (x1 - x0, y1 - y0))
        im.alpha_composite(paint.shadow(pic.getchannel("A"), (0, 6), blur=5, opacity=80), (x0, y0))
        im.alpha_composite(pic, (x0, y0))
        solid = pic.getchannel("A").point(lambda a: 255 if a >= 96 else 0)
        zones.paste(Image.new("L", solid.size, value), (x0, y0), solid)
    return im, zones


def missing_places():
    return [(level, place) for level, names in PLACES.items() for place in names if place not in MADE[level]]


def place(tree, level, place):
    """One place's background, zone picture and description file."""
    world = WORLDS[level]
    words = family_words(level, place)
    background, zones = place_scene(place, words)
    images = lambda name: hd(tree, 1, world, place, "_Image", name)
    paint.save_rgb(background, images(place + ".png"))
    paint.save_indexed(zones, images(place + "Alpha.png"))
    clickable = []
    for i, (word, _, _, _) in enumerate(words, 1):
        clickable += [("Word%d" % i, word), ("Value%d" % i, i)]
    sections = [("BACKGROUND", [("FILE", place)]), ("ClickableWords", clickable),
                course.button(1, "BtnHome", 24, 20, "stop")] + entering.activity_buttons(2)
    course.write_ini(hd(tree, 1, world, place, place + ".ini"), sections)


def greeting_jobs(tree):
    jobs = []
    for level, names in PLACES.items():
        for place in names:
            for accent, voice in (("UK", "en-gb"), ("US", "en-us")):
                path = tree.path(tree.main, WORLDS[level], "_SpeechTeach", "%s_Let_s_%s.mp3" % (place, accent))
                jobs.append((sounds.speak, path, "Let's go to %s!" % GREETING[place], voice))
    return jobs


# ---------------------------------------------------------------------------------------
# The other screens the navigator builds, which their own work fills later

OTHER_SCREENS = [
    ("Karaoke", "karaoke", "\U0001F3A4", "Sing along", ((255, 190, 230), (200, 80, 170))),
    ("Dictionnary", "dictionnaryindex", "\U0001F524", "My picture dictionary", ((190, 220, 255), (80, 130, 230))),
    ("Dictionnary", "dictionnary", "\U0001F4D5", "Words and pictures", ((200, 240, 200), (80, 170, 100))),
]


def title_card(emoji, title, colours):
    top, bottom = colours
    im = paint.vertical_gradient((W, H), [(0, paint.lerp(top, (255, 255, 255), 0.45)), (1, top)])
    draw = ImageDraw.Draw(im)
    for i in range(14):  # confetti
        x, y = (97 * i * 7) % W, 60 + (53 * i * 5) % 560
        colour = [(255, 120, 120), (255, 210, 80), (120, 200, 120), (120, 170, 255)][i % 4]
        draw.rounded_rectangle([x, y, x + 18, y + 10], radius=4, fill=colour + (255,))
    board = paint.panel((700, 470), 40, (255, 255, 255), paint.lerp(top, (255, 255, 255), 0.6), border=bottom,
                        border_width=8, shadow_offset=(0, 8), margin=14)
    im.alpha_composite(board, (162, 140))
    paint.paste_centred(im, paint.emoji(emoji, (230, 230)), (512, 330))
    paint.text(im, (512, 520), title, 64, bottom, outline=(255, 255, 255), outline_width=4)
    return im


def other_screens():
    """(area folder, screen name, emoji, title, colours) of every screen to describe."""
    games = choosing.MENU[2] + [g for g in choosing.GAMES if g not in choosing.MENU[2]]
    return [(os.path.join("Exercise", game), game) + tuple(choosing.GAMES[game]) for game in games] + OTHER_SCREENS


def screen(tree, area, name, emoji, title, colours):
    folder = os.path.join(tree.main, area)
    paint.save_rgb(title_card(emoji, title, colours), tree.path(folder, "_Image", name + ".png"))
    course.write_ini(os.path.join(folder, name + ".ini"),
                     [("BACKGROUND", [("FILE", name)]), course.button(1, "BtnBack", 24, 20, "stop")])


def avatars(tree, level):
    cursors.avatars(level, os.path.dirname(hd(tree, level, "Common", "_Cursor", "x")))


# ---------------------------------------------------------------------------------------

def common_sound_jobs(tree):
    common = lambda name: hd(tree, 1, "Common", "_Sound", name + ".mp3")
    return [
        (sounds.mix, common("MascotIn"), [
            [0.0, ["synth", "0.4", "sine", "660:1320", "fade", "0.02", "0.4", "0.2", "vol", "0.35"]],
            [0.1, ["synth", "0.3", "pluck", "E6", "fade", "0", "0.3", "0.2", "vol", "0.4"]],
        ]),
        (sounds.mix, common("bomb"), [
            [0.0, ["synth", "0.8", "brownnoise", "fade", "0", "0.8", "0.7", "lowpass", "600", "vol", "0.9"]],
            [0.0, ["synth", "0.5", "sine", "90:40", "fade", "0", "0.5", "0.4", "vol", "0.8"]],
        ]),
    ]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: startup.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    aniwrite = sys.argv[2]
    # Speech and music are other programs' work: threads wait for them. Pictures are drawn
    # in processes of their own, forked by a server that has no threads (a process forked
    # while another thread holds a lock may wait for it for ever).
    workers = max(2, min(6, os.cpu_count() or 2))
    context = multiprocessing.get_context("forkserver")
    with ThreadPoolExecutor(max_workers=workers) as speech, \
            ProcessPoolExecutor(max_workers=workers, mp_context=context) as drawing:
        jobs = common_sound_jobs(tree) + word_sound_jobs(tree) + greeting_jobs(tree) + mascot.sound_jobs(tree)
        pending = [speech.submit(job[0], *job[1:]) for job in jobs]
        pending.append(drawing.submit(mascot.build, tree, aniwrite))
        pending += [drawing.submit(place, tree, level, name) for level, name in missing_places()]
        pending += [drawing.submit(screen, tree, *entry) for entry in other_screens()]
        pending += [drawing.submit(avatars, tree, level) for level in (1, 2, 3)]
        messages(tree)
        fonts(tree)
        cursors.system_cursors(os.path.dirname(hd(tree, 1, "Common", "_Cursor", "x")))
        vocabularies(tree)
        for f in pending:
            f.result()
    copy_lesson_speech(tree)
    # The new folders of the first standard disc belong to the other worlds' discs too.
    choosing.level_discs(tree)


if __name__ == "__main__":
    main()
