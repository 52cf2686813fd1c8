"""The games' sample content: what every game uses (through gamekit) and the games of this
module's own: Dictation (the World's places) and ColorMe.

    games.py <folder> <aniwrite>
"""

import os
import sys
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw

import course
import gamekit
import paint
import sounds

W, H = course.W, course.H

# ---------------------------------------------------------------------------------------
# Dictation: two dictations of three sentences for each World place, British and American
# spellings, some with a second accepted spelling.

DICTATIONS = [
    ("forest", 1, [("The fox is red.", "The fox is red."), ("I see a big tree.", "I see a big tree."),
                   ("The owl can fly.", "The owl can fly.")]),
    ("forest", 1, [("My colour is green.", "My color is green."), ("A bear is brown.", "A bear is brown."),
                   ("Look at the moon.", "Look at the moon.")]),
    ("savanna", 1, [("The lion is big.", "The lion is big."), ("It is very hot.", "It is very hot."),
                    ("I like zebras.", "I like zebras.")]),
    ("savanna", 2, [("The giraffe is tall.", "The giraffe is tall."), ("Grey rocks.", "Gray rocks."),
                    ("We run fast.", "We run fast.")]),
    ("jungle", 1, [("A green snake.", "A green snake."), ("The parrot talks.", "The parrot talks."),
                   ("I eat a banana.", "I eat a banana.")]),
    ("jungle", 2, [("Monkeys play.", "Monkeys play."), ("My favourite tree.", "My favorite tree."),
                   ("It rains a lot.", "It rains a lot.")]),
]
# Accepted without its full stop as well (the rest must be typed exactly).
ALSO_WITHOUT_STOP = {"I eat a banana.", "It rains a lot."}

BAND = (440, 56)
SHUTTER = (463, 230)


def dictation_background():
    im = paint.vertical_gradient((W, H), [(0, (120, 170, 120)), (0.55, (90, 140, 95)), (1, (60, 100, 70))])
    draw = ImageDraw.Draw(im)
    # The blackboard behind the shutter and its wooden frame.
    draw.rounded_rectangle([150, 64, 645, 326], radius=14, fill=(120, 80, 40, 255))
    draw.rectangle([166, 80, 629, 310], fill=(40, 70, 60, 255))
    # The desk of the answers.
    desk = Image.new("L", (W, H), 0)
    desk.paste(paint.rounded_mask((560, 230), 26), (400, 482))
    paint.fill_masked(im, desk, (170, 120, 70))
    paint.text(im, (280, 560), "Write it!", 44, (255, 250, 220), outline=(60, 40, 20), outline_width=3)
    paint.paste_centred(im, paint.emoji("\u270F", (90, 90)), (280, 650))
    for x, y, e in ((80, 420, "\U0001F333"), (950, 150, "\U0001F99C"), (60, 700, "\U0001F33F")):
        paint.paste_centred(im, paint.emoji(e, (100, 100)), (x, y))
    # The three lights' sockets.
    for x in (551, 603, 654):
        draw.ellipse([x - 2, 378, x + 42, 422], fill=(50, 50, 50, 255))
    return im


def band():
    im = paint.panel(BAND, 14, (40, 60, 110), (20, 30, 70), border=(200, 210, 255), border_width=3)
    return paint.no_pure_black(im)


def shutter():
    w, h = SHUTTER
    im = Image.new("RGBA", SHUTTER, (0, 0, 0, 255))
    draw = ImageDraw.Draw(im)
    for i, y in enumerate(range(0, h, 23)):
        shade = 190 if i % 2 else 170
        draw.rectangle([0, y, w, y + 22], fill=(shade, shade - 30, shade - 80, 255))
        draw.line([0, y + 22, w, y + 22], fill=(110, 80, 40, 255), width=2)
    draw.rounded_rectangle([w // 2 - 40, h - 20, w // 2 + 40, h - 6], radius=6, fill=(90, 60, 30, 255))
    return paint.no_pure_black(im)


def lights():
    frames = []
    for colour in ((60, 220, 70), (240, 50, 40)):
        frame = Image.new("RGBA", (40, 40), (0, 0, 0, 0))
        ImageDraw.Draw(frame).ellipse([2, 2, 38, 38], fill=colour + (255,), outline=(255, 255, 255, 255), width=3)
        frames.append(frame)
    return paint.side_by_side(frames)


def helper_frames(emoji, size, frames, bob):
    """An emoji that hops (bob pixels) and turns a little, one frame per row."""
    out = []
    for i in range(frames):
        frame = Image.new("RGBA", size, (0, 0, 0, 0))
        face = paint.emoji(emoji, (int(size[0] * 0.8), int(size[1] * 0.8)))
        face = face.rotate((i % 4 - 1.5) * 6, resample=Image.BICUBIC)
        paint.paste_centred(frame, face, (size[0] / 2, size[1] / 2 + (bob if i % 2 else 0) - bob / 2))
        out.append(paint.no_pure_black(frame))
    return paint.stack(out)


def flame_frames():
    out = []
    for i in range(3):
        frame = Image.new("RGBA", (60, 40), (0, 0, 0, 0))
        paint.paste_centred(frame, paint.emoji("\U0001F525", (30 + 4 * i, 30 + 4 * i)), (30, 20))
        out.append(paint.no_pure_black(frame))
    return paint.stack(out)


def dictation_pictures(tree):
    image = lambda name: gamekit.game_path(tree, "Dictation", "_Image", name + ".png")
    paint.save_rgb(dictation_background(), image("Dictation"))
    paint.save_rgba(band(), image("Band"))
    paint.save_rgba(shutter(), image("Shutter"))
    paint.save_rgba(lights(), image("Lights"))
    paint.save_rgba(course.button_sheet((100, 100), (255, 214, 120), (240, 140, 40), "\u2714", 3),
                    image("BtnReturn"))
    paint.save_rgba(helper_frames("\U0001F989", (110, 110), 8, 8), image("Ani1"))
    paint.save_rgba(helper_frames("\u2B50", (120, 110), 8, 12), image("Ani2"))
    paint.save_rgba(flame_frames(), image("BombFlame"))


def dictation_ini(tree):
    sections = [("BACKGROUND", [("FILE", "Dictation")])]
    menu, _ = gamekit.menu(1)
    sections += menu
    sections.append(("Timer", [("GameTime", 120)]))
    for n, (place, difficulty, sentences) in enumerate(DICTATIONS, 1):
        keys = [("Area", place), ("Difficulty", difficulty)]
        for m, (uk, us) in enumerate(sentences, 1):
            for suffix, text in (("uk", uk), ("US", us)):
                keys.append(("Sentence#%d_Text1%s" % (m, suffix), text))
                if text in ALSO_WITHOUT_STOP:
                    keys.append(("Sentence#%d_Text2%s" % (m, suffix), text.rstrip(".")))
        sections.append(("Dictation#%d" % n, keys))
    gamekit.game_ini(tree, "Dictation", sections)


def dictation_sound_jobs(tree):
    sound = lambda name: gamekit.game_path(tree, "Dictation", "_Sound", name + ".mp3")
    jobs = [
        (sounds.mix, sound("Shutter"), [[0.0, ["synth", "0.35", "brownnoise", "lowpass", "900", "fade", "0.02",
                                              "0.35", "0.1", "vol", "0.5"]]]),
        (sounds.mix, sound("Alarm"), [[0.0, ["synth", "0.15", "square", "880", "vol", "0.3"]],
                                      [0.2, ["synth", "0.15", "square", "660", "vol", "0.3"]]]),
        (sounds.mix, sound("Ani1"), [[0.0, ["synth", "0.5", "sine", "440:880", "vol", "0.4", "fade", "0", "0.5",
                                            "0.2"]]]),
        (sounds.mix, sound("Ani2"), [[0.0, ["synth", "0.8", "pluck", "A5", "vol", "0.5"]],
                                     [0.25, ["synth", "0.8", "pluck", "E6", "vol", "0.5"]]]),
    ]
    speech = os.path.dirname(gamekit.game_path(tree, "Dictation", "_SpeechTeach", "x"))
    for n, (_, _, sentences) in enumerate(DICTATIONS, 1):
        for m, (uk, us) in enumerate(sentences, 1):
            for suffix, voice, text in (("uk", "en-gb", uk), ("US", "en-us", us)):
                base = "D%02ds%d_" % (n, m)
                jobs.append((sounds.speak, os.path.join(speech, base + suffix + ".mp3"), text, voice))
                jobs.append((sounds.speak, os.path.join(speech, base + "slow_" + suffix + ".mp3"), text, voice, 85))
    return jobs


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    gamekit.common_pictures(tree)
    dictation_pictures(tree)
    dictation_ini(tree)
    jobs = gamekit.common_sound_jobs(tree) + dictation_sound_jobs(tree)
    with ThreadPoolExecutor(max_workers=max(2, min(6, os.cpu_count() or 2))) as pool:
        for f in [pool.submit(job[0], *job[1:]) for job in jobs]:
            f.result()


if __name__ == "__main__":
    main()
