"""The story-board game's content: its screen and description file with three stories for
each place of the sample course (three pictures at Home, four in the City, five in the
World), the stories' pictures and the teacher's sentences, the pawn shape "Mask", and the
three scenes: the Home's caterpillar ("CataHeadAnim", "CataTail", "Body", "LeafTopBig",
"LeafBottomBig"), the City's shooter ("anishoot", "sprite", "BallBottom", "BallTop") and the
World's bags and pistol ("sac1".."sac5", "pistolet"), with their sounds.

Most stories' pictures are their own ("s0<k>r", kept as "SB<section>_s0<k>r"); a few are
pictures of their own name, shared by name ("apple", "cake").

usage: games_storyboard.py <folder> <aniwrite>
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
GAME = "StoryBoard"
PICTURE = (240, 200)
MASK = (141, 116)
LEAF_TOP, LEAF_BOTTOM = (200, 176), (200, 200)
BODY = (175, 160)
HEAD = (150, 150)
BALL = (180, 170)
BAG = (150, 150)
SHOOTER = (350, 300)
PISTOL = (170, 130)

# (place, [(picture name or None for the board's own, emoji, sentence)]) in section order;
# each world's stories have as many pictures as its level shows.
STORIES = [
    ("bedroom", [(None, "\U0001F634", "I am sleeping."), (None, "\u23F0", "The clock rings."),
                 (None, "\U0001F971", "I wake up.")]),
    ("garden", [(None, "\U0001F331", "I plant a seed."), (None, "\U0001F327", "The rain falls."),
                (None, "\U0001F33B", "A flower grows.")]),
    ("kitchen", [("apple", "\U0001F34E", "I have an apple."), (None, "\U0001F52A", "I cut the apple."),
                 (None, "\U0001F60B", "I eat the apple.")]),
    ("bedroom", [(None, "\U0001F455", "I put on my shirt."), (None, "\U0001F456", "I put on my jeans."),
                 (None, "\U0001F45F", "I put on my shoes.")]),
    ("garden", [(None, "\U0001F41B", "A little caterpillar."), (None, "\U0001F33F", "It eats a leaf."),
                (None, "\U0001F98B", "It is a butterfly.")]),
    ("kitchen", [(None, "\U0001F95A", "I have an egg."), (None, "\U0001F373", "I cook the egg."),
                 (None, "\U0001F37D", "Lunch is ready.")]),
    ("bedroom", [(None, "\U0001F4D6", "I read a book."), (None, "\U0001F4A1", "I turn off the light."),
                 (None, "\U0001F319", "Good night!")]),
    ("garden", [(None, "\U0001F3C0", "I have a ball."), (None, "\U0001F3BE", "I throw the ball."),
                (None, "\U0001F415", "The dog catches it.")]),
    ("kitchen", [("cake", "\U0001F370", "Here is a cake."), (None, "\U0001F56F", "I light a candle."),
                 (None, "\U0001F382", "Happy birthday!")]),
    ("circus", [(None, "\U0001F3AA", "We go to the circus."), (None, "\U0001F939", "The clown juggles."),
                (None, "\U0001F418", "The elephant dances."), (None, "\U0001F44F", "We clap our hands.")]),
    ("market", [(None, "\U0001F6D2", "I take a trolley."), (None, "\U0001F955", "I buy carrots."),
                (None, "\U0001F4B0", "I pay the man."), (None, "\U0001F6B6", "I walk home.")]),
    ("park", [(None, "\U0001F6B2", "I ride my bike."), (None, "\U0001F333", "I see a big tree."),
              (None, "\U0001F426", "A bird sings."), (None, "\U0001F366", "I eat an ice cream.")]),
    ("circus", [(None, "\U0001F981", "Here is a lion."), (None, "\U0001F525", "It jumps through fire."),
                (None, "\U0001F64C", "Everybody cheers."), (None, "\U0001F3C6", "The lion is the best.")]),
    ("market", [(None, "\U0001F34C", "I see bananas."), (None, "\U0001F34A", "I see oranges."),
                (None, "\U0001F6CD", "I fill my bag."), (None, "\U0001F600", "I am happy.")]),
    ("park", [(None, "\U0001FA81", "I have a kite."), (None, "\U0001F32C", "The wind blows."),
              (None, "\U0001F3C3", "I run fast."), (None, "\u2601", "The kite flies high.")]),
    ("circus", [(None, "\U0001F3A9", "The magician has a hat."), (None, "\U0001FA84", "He waves his wand."),
                (None, "\U0001F407", "A rabbit comes out."), (None, "\U0001F389", "What a surprise!")]),
    ("market", [(None, "\U0001F41F", "I buy a fish."), (None, "\U0001F9C0", "I buy some cheese."),
                (None, "\U0001F35E", "I buy some bread."), (None, "\U0001F9FA", "My basket is full.")]),
    ("park", [(None, "\U0001F986", "I see a duck."), (None, "\U0001F35E", "I give it bread."),
              (None, "\U0001F425", "Here come the ducklings."), (None, "\U0001F44B", "Goodbye, ducks!")]),
    ("forest", [(None, "\U0001F332", "We walk in the forest."), (None, "\U0001F344", "I find a mushroom."),
                (None, "\U0001F43F", "A squirrel climbs a tree."), (None, "\U0001F330", "It has a nut."),
                (None, "\U0001F3E0", "We go home.")]),
    ("savanna", [(None, "\U0001F305", "The sun comes up."), (None, "\U0001F993", "The zebras wake up."),
                 (None, "\U0001F4A7", "They drink water."), (None, "\U0001F981", "A lion is coming!"),
                 (None, "\U0001F3C3", "The zebras run away.")]),
    ("jungle", [(None, "\U0001F412", "A monkey is hungry."), (None, "\U0001F334", "It climbs a palm tree."),
                (None, "\U0001F965", "It finds a coconut."), (None, "\U0001F4A5", "The coconut falls."),
                (None, "\U0001F60B", "The monkey eats it.")]),
    ("forest", [(None, "\U0001F43B", "A bear wakes up."), (None, "\U0001F41D", "It sees the bees."),
                (None, "\U0001F36F", "It wants the honey."), (None, "\U0001F635", "The bees are angry."),
                (None, "\U0001F3C3", "The bear runs away.")]),
    ("savanna", [(None, "\U0001F992", "Here is a giraffe."), (None, "\U0001F333", "It sees a tall tree."),
                 (None, "\U0001F343", "It eats the leaves."), (None, "\U0001F634", "It is tired now."),
                 (None, "\U0001F319", "It sleeps under the moon.")]),
    ("jungle", [(None, "\U0001F95A", "Here is an egg."), (None, "\U0001F423", "A baby bird comes out."),
                (None, "\U0001F99C", "It is a parrot."), (None, "\U0001F5E3", "The parrot talks."),
                (None, "\U0001F44B", "It says hello!")]),
    ("forest", [(None, "\U0001F327", "It is raining."), (None, "\U0001F438", "A frog is happy."),
                (None, "\U0001F4A6", "It jumps in a puddle."), (None, "\U0001F308", "I see a rainbow."),
                (None, "\u2600", "The sun is back.")]),
    ("savanna", [(None, "\U0001F418", "An elephant is hot."), (None, "\U0001F3DE", "It goes to the river."),
                 (None, "\U0001F4A7", "It sprays water."), (None, "\U0001F606", "The baby laughs."),
                 (None, "\U0001F60C", "Now they are cool.")]),
    ("jungle", [(None, "\U0001F40D", "A snake is long."), (None, "\U0001F33F", "It hides in the grass."),
                (None, "\U0001F41C", "It sees an ant."), (None, "\U0001F440", "The ant sees it too."),
                (None, "\U0001F3C3", "The ant runs away.")]),
]
# The pictures' backgrounds, one a story in turn.
PANELS = [((255, 235, 170), (245, 190, 90)), ((200, 235, 255), (120, 180, 240)),
          ((215, 245, 200), (130, 200, 110)), ((255, 215, 230), (235, 140, 180)),
          ((230, 215, 255), (160, 130, 230))]


def game(tree, *parts, level=1):
    return gamekit.game_path(tree, GAME, *parts, level=level)


def picture_names(section, k, name):
    """The picture's and the sentence's file names (without the accent) of picture k."""
    own = name or "s0%dr" % k
    return ("SB%d_%s" % (section, own) if name is None else own), own


def story_picture(symbol, colours):
    im = paint.panel(PICTURE, 30, colours[0], colours[1], border=(255, 255, 255), border_width=6, margin=2)
    paint.paste_centred(im, paint.emoji(symbol, (150, 150)), (PICTURE[0] / 2, PICTURE[1] / 2))
    return paint.no_pure_black(im)


def mask():
    """Opaque around the pawn, clear over it, with a soft edge: the pawn's alpha is 255
    less the mask's."""
    alpha = Image.new("L", MASK, 255)
    draw = ImageDraw.Draw(alpha)
    # Inset, so that the leaf, the ball or the bag shows round the picture.
    inset_x, inset_y = 14, 10
    for i in range(6):
        draw.rounded_rectangle([inset_x + i, inset_y + i, MASK[0] - 1 - inset_x - i, MASK[1] - 1 - inset_y - i],
                               radius=24 - i, fill=255 - 255 * (i + 1) // 6)
    im = Image.new("RGBA", MASK, (255, 255, 255, 255))
    im.putalpha(alpha)
    return im


def description(tree):
    menu, _ = gamekit.menu(1)
    sections = [("BACKGROUND", [("FILE", GAME)])] + menu + [("Timer", [("GameTime", 90)])]
    for n, (place, pictures) in enumerate(STORIES, 1):
        keys = [("Area", place), ("Video", "story%d" % n)]
        for k, (name, _, sentence) in enumerate(pictures, 1):
            keys += [("Img#%d" % k, name or "s0%dr" % k), ("EnglishUK#%d" % k, sentence),
                     ("EnglishUS#%d" % k, sentence.replace("colour", "color"))]
        sections.append(("StoryBoard#%d" % n, keys))
    gamekit.game_ini(tree, GAME, sections)


def story_files(tree):
    jobs = []
    for n, (place, pictures) in enumerate(STORIES, 1):
        for k, (name, symbol, sentence) in enumerate(pictures, 1):
            picture, spoken = picture_names(n, k, name)
            paint.save_rgba(story_picture(symbol, PANELS[(n - 1) % len(PANELS)]),
                           game(tree, "_Image", picture + ".png"))
            jobs += gamekit.speech_jobs(game(tree, "_SpeechTeach"), "SB%d_%s" % (n, spoken) if name is None
                                        else spoken, sentence)
    return jobs


# ---------------------------------------------------------------------------------------
# The scenes

def background(world):
    if world == 1:
        im = paint.vertical_gradient((W, H), [(0, (190, 230, 255)), (0.45, (225, 245, 215)), (1, (120, 190, 90))])
        draw = ImageDraw.Draw(im)
        draw.ellipse([-200, 520, 1224, 980], fill=(105, 175, 75, 255))
        for x, y, e in ((930, 300, "\U0001F33C"), (80, 430, "\U0001F337"), (960, 470, "\U0001F344")):
            paint.paste_centred(im, paint.emoji(e, (70, 70)), (x, y))
        paint.text(im, (520, 520), "Feed me the story!", 34, (255, 255, 255), outline=(60, 110, 40), outline_width=3)
        return im
    if world == 2:
        im = paint.vertical_gradient((W, H), [(0, (160, 200, 240)), (0.55, (215, 225, 235)), (1, (150, 150, 160))])
        draw = ImageDraw.Draw(im)
        # The shelf of the story's slots.
        draw.rounded_rectangle([160, 364, 780, 472], radius=16, fill=(120, 85, 55, 255))
        for x in (174, 327, 477, 632):
            draw.rounded_rectangle([x, 374, x + 134, 460], radius=10, fill=(245, 235, 215, 255))
        draw.rectangle([0, 742, W, H], fill=(110, 110, 120, 255))
        paint.text(im, (890, 600), "Shoot the story!", 32, (255, 255, 255), outline=(60, 70, 110), outline_width=3)
        return im
    im = paint.vertical_gradient((W, H), [(0, (250, 215, 150)), (0.5, (230, 180, 110)), (1, (190, 140, 80))])
    draw = ImageDraw.Draw(im)
    # The line of the story's slots, a rope with five frames.
    draw.line([290, 160, 1010, 160], fill=(120, 80, 40, 255), width=6)
    for x, y in ((312, 166), (452, 165), (585, 165), (730, 166), (863, 166)):
        draw.rounded_rectangle([x - 4, y - 4, x + 126, y + 111], radius=12, fill=(255, 245, 220, 255),
                               outline=(140, 95, 50, 255), width=4)
    im.alpha_composite(pistol_frame(0), (243, 511))
    paint.text(im, (110, 420), "Hit the story!", 30, (255, 255, 255), outline=(120, 70, 30), outline_width=3)
    return im


def caterpillar_head():
    """Eight frames: at rest, mouth open, chewing (four), happy, sad."""
    frames = []
    for f in range(8):
        im = Image.new("RGBA", HEAD, (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        draw.line([56, 26, 40, 4], fill=(60, 130, 30, 255), width=5)
        draw.line([94, 26, 110, 4], fill=(60, 130, 30, 255), width=5)
        draw.ellipse([12, 18, 138, 146], fill=(120, 200, 60, 255), outline=(60, 130, 30, 255), width=5)
        for x in (48, 102):
            draw.ellipse([x - 14, 40, x + 14, 68], fill=(255, 255, 255, 255), outline=(40, 40, 40, 255), width=2)
            draw.ellipse([x - 6, 48, x + 6, 62], fill=(30, 30, 30, 255))
        if f == 1:
            draw.ellipse([50, 80, 100, 130], fill=(150, 40, 40, 255))
        elif 2 <= f <= 5:
            opening = [10, 22, 34, 22][f - 2]
            draw.ellipse([48, 104 - opening // 2, 102, 104 + opening // 2], fill=(150, 40, 40, 255))
        elif f == 6:
            draw.arc([40, 70, 110, 125], 20, 160, fill=(150, 40, 40, 255), width=7)
        elif f == 7:
            draw.arc([40, 100, 110, 150], 200, 340, fill=(150, 40, 40, 255), width=7)
        else:
            draw.arc([50, 80, 100, 118], 30, 150, fill=(60, 100, 30, 255), width=5)
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def body():
    frames = []
    for filled in (False, True):
        im = Image.new("RGBA", BODY, (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        draw.ellipse([2, 2, BODY[0] - 3, BODY[1] - 3], fill=(150, 215, 80, 255) if filled else (135, 190, 90, 255),
                     outline=(70, 140, 40, 255), width=6)
        # The picture's place in the segment.
        draw.ellipse([22, 30, 152, 146], fill=(245, 250, 230, 255) if not filled else (255, 240, 150, 255))
        for x in (40, 130):
            draw.ellipse([x - 12, BODY[1] - 24, x + 12, BODY[1]], fill=(70, 140, 40, 255))
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def tail():
    im = Image.new("RGBA", (130, 130), (0, 0, 0, 0))
    draw = ImageDraw.Draw(im)
    draw.ellipse([0, 20, 110, 120], fill=(135, 190, 90, 255), outline=(70, 140, 40, 255), width=6)
    draw.polygon([(100, 50), (130, 70), (100, 90)], fill=(70, 140, 40, 255))
    return paint.no_pure_black(im)


def leaf(size):
    frames = []
    for lit in (False, True):
        im = Image.new("RGBA", size, (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        colour = (120, 220, 90) if lit else (70, 170, 60)
        draw.ellipse([4, 4, size[0] - 5, size[1] - 5], fill=colour + (255,), outline=(40, 110, 30, 255), width=5)
        draw.line([size[0] // 2, 8, size[0] // 2, size[1] - 8], fill=(40, 110, 30, 255), width=4)
        if lit:
            draw.ellipse([4, 4, size[0] - 5, size[1] - 5], outline=(255, 255, 160, 255), width=5)
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def shooter():
    """Eighteen frames: the cannon lowers its barrel and charges (0-14), fires (15), recoils."""
    frames = []
    for f in range(18):
        im = Image.new("RGBA", SHOOTER, (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        angle = math.radians(35 - 35 * min(f, 14) / 14)
        back = -10 if f in (15, 16) else (-5 if f == 17 else 0)
        cx, cy = 150 + back, 250
        ex, ey = cx + 200 * math.cos(angle), cy - 200 * math.sin(angle)
        draw.line([cx, cy, ex, ey], fill=(70, 80, 110, 255), width=56)
        draw.ellipse([cx - 70, cy - 60, cx + 70, cy + 60], fill=(90, 110, 160, 255), outline=(40, 50, 80, 255),
                     width=6)
        for wx in (cx - 50, cx + 50):
            draw.ellipse([wx - 28, 244, wx + 28, 298], fill=(60, 60, 70, 255), outline=(200, 200, 210, 255), width=5)
        charge = min(f, 14) * 8
        draw.rounded_rectangle([20, 150, 40, 270], radius=8, outline=(40, 50, 80, 255), width=4)
        draw.rectangle([24, 266 - charge, 36, 266], fill=(240, 120, 40, 255))
        if f == 15:
            paint.paste_centred(im, paint.emoji("\U0001F4A5", (90, 90)), (ex, ey))
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def ball(top):
    frames = []
    colours = ((255, 170, 90), (240, 110, 40)) if top else ((150, 200, 255), (70, 130, 230))
    for lit in (False, True):
        im = Image.new("RGBA", BALL, (0, 0, 0, 0))
        draw = ImageDraw.Draw(im)
        fill = paint.lerp(colours[0], (255, 255, 220), 0.35) if lit else colours[0]
        draw.ellipse([2, 2, BALL[0] - 3, BALL[1] - 3], fill=fill + (255,), outline=colours[1] + (255,), width=7)
        if lit:
            draw.ellipse([8, 8, BALL[0] - 9, BALL[1] - 9], outline=(255, 255, 200, 255), width=4)
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def sprite():
    im = Image.new("RGBA", (60, 60), (0, 0, 0, 0))
    ImageDraw.Draw(im).ellipse([2, 2, 57, 57], fill=(90, 90, 110, 255), outline=(40, 40, 60, 255), width=4)
    return paint.no_pure_black(im)


def bag(digit):
    colours = {1: (200, 150, 90), 2: (180, 120, 80), 3: (160, 170, 90), 4: (190, 110, 110), 5: (150, 130, 180)}
    im = Image.new("RGBA", BAG, (0, 0, 0, 0))
    draw = ImageDraw.Draw(im)
    c = colours[digit]
    draw.ellipse([6, 22, BAG[0] - 7, BAG[1] - 3], fill=c + (255,), outline=paint.lerp(c, (0, 0, 0), 0.4) + (255,),
                 width=5)
    draw.polygon([(50, 30), (75, 4), (100, 30)], fill=c + (255,))
    draw.line([48, 30, 102, 30], fill=(110, 70, 40, 255), width=7)
    return paint.no_pure_black(im)


def pistol_frame(f):
    im = Image.new("RGBA", PISTOL, (0, 0, 0, 0))
    gun = paint.emoji("\U0001F52B", (120, 100))
    recoil = [0, 4, 8, 12, 8, 4][f]
    im.alpha_composite(gun, (40 - recoil, 20))
    if f >= 3:
        draw = ImageDraw.Draw(im)
        for k in range(f - 2):
            draw.ellipse([10 + 10 * k, 30 - 8 * k, 30 + 10 * k, 50 - 8 * k], fill=(150, 210, 255, 220))
    return paint.no_pure_black(im)


def pistol():
    return paint.stack([pistol_frame(f) for f in range(6)])


def scene_pictures(tree):
    image = lambda name, level=1: game(tree, "_Image", name + ".png", level=level)
    paint.save_rgba(mask(), image("Mask"))
    paint.save_rgba(caterpillar_head(), image("CataHeadAnim"))
    paint.save_rgba(tail(), image("CataTail"))
    paint.save_rgba(body(), image("Body"))
    paint.save_rgba(leaf(LEAF_TOP), image("LeafTopBig"))
    paint.save_rgba(leaf(LEAF_BOTTOM), image("LeafBottomBig"))
    paint.save_rgba(shooter(), image("anishoot"))
    paint.save_rgba(sprite(), image("sprite"))
    paint.save_rgba(ball(True), image("BallBottom"))
    paint.save_rgba(ball(False), image("BallTop"))
    for digit in range(1, 6):
        paint.save_rgba(bag(digit), image("sac%d" % digit))
    paint.save_rgba(pistol(), image("pistolet"))


def sound_jobs(tree):
    sound = lambda name: game(tree, "_Sound", name + ".mp3")
    tone = lambda seconds, *synth: ["synth", str(seconds)] + list(synth)
    return [
        (sounds.synth, sound("LeafMouseOver"), tone(0.12, "sine", "900:1300", "fade", "0", "0.12", "0.06", "vol", "0.3")),
        (sounds.synth, sound("LeafClick"), tone(0.08, "square", "700", "fade", "0", "0.08", "0.04", "vol", "0.3")),
        (sounds.mix, sound("Eat"), [[t, tone(0.1, "brownnoise", "fade", "0", "0.1", "0.05", "vol", "0.5")]
                                    for t in (0.0, 0.2, 0.4, 0.6)]),
        (sounds.mix, sound("GoodAnswer"), [
            [0.0, tone(0.15, "sine", "660", "fade", "0", "0.15", "0.05", "vol", "0.4")],
            [0.15, tone(0.25, "sine", "990", "fade", "0", "0.25", "0.1", "vol", "0.4")],
        ]),
        (sounds.mix, sound("BadAnswer"), [
            [0.0, tone(0.2, "sawtooth", "300", "fade", "0", "0.2", "0.05", "vol", "0.3")],
            [0.2, tone(0.3, "sawtooth", "200", "fade", "0", "0.3", "0.1", "vol", "0.3")],
        ]),
        (sounds.synth, sound("Ready"), tone(0.4, "sine", "200:400", "vol", "0.3")),
        (sounds.synth, sound("Bowl"), tone(0.6, "pinknoise", "fade", "0", "0.6", "0.4", "lowpass", "600", "vol", "0.6")),
        (sounds.mix, sound("GotIt"), [
            [0.0, tone(0.12, "pluck", "E5", "vol", "0.5")], [0.12, tone(0.3, "pluck", "A5", "vol", "0.5")],
        ]),
        (sounds.synth, sound("Missed"), tone(0.4, "sine", "500:250", "fade", "0", "0.4", "0.1", "vol", "0.4")),
    ]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games_storyboard.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    with ThreadPoolExecutor(max_workers=4) as pool:
        jobs = sound_jobs(tree) + story_files(tree)
        pending = [pool.submit(job[0], *job[1:]) for job in jobs]
        scene_pictures(tree)
        description(tree)
        for f in pending:
            f.result()
    # Last: a world's own background makes its folder a folder of links to what the first
    # disc's holds by then.
    for world in (1, 2, 3):
        paint.save_rgb(background(world), game(tree, "_Image", GAME + ".png", level=world))


if __name__ == "__main__":
    main()
