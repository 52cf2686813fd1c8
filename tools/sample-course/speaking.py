#!/usr/bin/env python3
"""The speaking activities' content of the sample course: the lesson screen of each world
(its own lesson root: E for the Home, E/Level2 for the City, E/Level3 for the World) with
two places of two or three lesson videos each and the credits, and the Common pictures the
lesson screen shares with the other screens.

    speaking.py <folder> <aniwrite>
"""
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw

import course
import entering
import paint
import sounds

W, H = 1024, 768
HD = {1: "Tovi", 2: "Tovi1", 3: "Tovi2"}

# Per world: the lesson root, the places with their videos, the palette and the decoration.
PLACES = {
    1: ["kitchen", "bedroom"],
    2: ["circus", "market"],
    3: ["forest", "jungle"],
}
VIDEO_COUNTS = {"kitchen": 3, "bedroom": 2, "circus": 2, "market": 2, "forest": 2, "jungle": 2}
PALETTE = {
    1: ((255, 236, 200), (250, 200, 140), (255, 120, 60)),
    2: ((120, 90, 170), (50, 30, 90), (255, 220, 60)),
    3: ((190, 230, 170), (80, 150, 90), (250, 170, 40)),
}
# The characters of every video: two the child may play, one who only watches.
CHARACTERS = [("Tom", "\U0001F466", "active"), ("Mia", "\U0001F467", "active"), ("Pip", "\U0001F431", "passive")]
VOICES = {"Tom": ("en-gb", 45), "Mia": ("en-gb", 75), "Pip": ("en-gb", 90)}
# The lines of each video: speaker, English (a None British text: American only), time.
SCRIPTS = {
    1: [("Mia", "Hello Tom!", None, "00:00:15"), ("Tom", "Hello Mia!", None, "00:02:05"),
        ("Pip", "Miaow!", None, "00:03:20"), ("Mia", "I am hungry.", None, "00:04:15"),
        ("Tom", None, "Here is a cookie.", "00:06:00")],
    2: [("Tom", "Good morning!", None, "00:00:15"), ("Mia", "Good morning, Tom.", None, "00:02:05"),
        ("Tom", "I like apples.", None, "00:04:00"), ("Pip", "Miaow!", None, "00:05:15"),
        ("Mia", "Me too!", None, "00:06:10")],
    3: [("Mia", "Look, a ball!", None, "00:00:15"), ("Tom", "Let's play!", None, "00:02:05"),
        ("Mia", "Catch it!", None, "00:04:00"), ("Tom", "Thank you!", None, "00:05:15")],
}
FRENCH = {"Hello Tom!": "Bonjour Tom !", "Hello Mia!": "Bonjour Mia !", "Miaow!": "Miaou !",
          "I am hungry.": "J'ai faim.", "Here is a cookie.": "Voici un biscuit.",
          "Good morning!": "Bonjour !", "Good morning, Tom.": "Bonjour, Tom.", "I like apples.": "J'aime les pommes.",
          "Me too!": "Moi aussi !", "Look, a ball!": "Regarde, un ballon !", "Let's play!": "Jouons !",
          "Catch it!": "Attrape-le !", "Thank you!": "Merci !"}
CREDIT_LINES = [("Tom", "Thank you for watching!", "00:00:15"), ("Mia", "Goodbye!", "00:02:10")]
SECONDS = 8
CREDIT_SECONDS = 5
END = 45  # frames a subtitle stays


def lesson_root(tree, world):
    return tree.lesson if world == 1 else os.path.join(tree.lesson, "Level%d" % world)


def hd(tree, *parts):
    return tree.path(tree.out, "C", HD[1], *parts)


def sound_name(sequence, cue, speaker):
    return "S%02dR%1dA%1d" % (sequence, cue, speaker)


def local_sound_name(sequence, cue, speaker):
    return "S%02dR%1dL%1d" % (sequence, cue, speaker)


def speaker_index(name):
    return [c[0] for c in CHARACTERS].index(name)


# ---------------------------------------------------------------------------------------
# Pictures

def character_sheet(emoji, size):
    """A role button: 0 normal, 1 pointer over, 2 pressed, 3 selected, stacked."""
    frames = []
    for state in range(4):
        im = Image.new("RGBA", size, (0, 0, 0, 0))
        ring = [(255, 255, 255), (255, 220, 90), (200, 160, 60), (255, 190, 0)][state]
        box = paint.panel(size, size[0] // 5, ring, paint.lerp(ring, (255, 255, 255), 0.5),
                          border=(90, 60, 140) if state == 3 else None, border_width=4 if state == 3 else 0)
        im.alpha_composite(box)
        paint.paste_centred(im, paint.emoji(emoji, (int(size[0] * 0.7), int(size[1] * 0.7))),
                            (size[0] / 2, size[1] / 2 + (3 if state == 2 else 0)))
        frames.append(paint.no_pure_black(im))
    return paint.stack(frames)


def background(world):
    light, dark, accent = PALETTE[world]
    im = paint.vertical_gradient((W, H), [(0, light), (1, dark)])
    draw = ImageDraw.Draw(im)
    # The television (design layout of the lesson screen).
    tv = {1: (58, 67, 621, 521), 2: (273, 9, 801, 441), 3: (240, 129, 805, 585)}[world]
    draw.rounded_rectangle([tv[0] - 14, tv[1] - 14, tv[2] + 14, tv[3] + 14], radius=18, fill=(60, 50, 60, 255))
    draw.rectangle(list(tv), fill=(20, 24, 40, 255))
    sub = {1: (149, 572, 654, 729), 2: (371, 472, 803, 552), 3: (343, 637, 802, 722)}[world]
    draw.rounded_rectangle(list(sub), radius=14, fill=(255, 255, 250, 200) if world != 2 else (30, 20, 60, 230))
    spk = {1: (33, 600, 133, 700), 2: (272, 472, 351, 551), 3: (239, 637, 323, 720)}[world]
    draw.rounded_rectangle(list(spk), radius=10, fill=paint.lerp(light, (255, 255, 255), 0.5) + (255,))
    bar = {1: (33, 3, 595), 2: (276, 444, 797), 3: (239, 609, 804)}[world]
    draw.rounded_rectangle([bar[0], bar[1] + 8, bar[2], bar[1] + 18], radius=5, fill=accent + (255,))
    return im.convert("RGB")


def studio_background(world):
    """The studio's panel, within the part of the screen the studio saves and puts back."""
    size, margin = {1: ((630, 680), (0, 0)), 2: ((556, 560), (4, 0)), 3: ((606, 634), (4, 10))}[world]
    light, dark, accent = PALETTE[world]
    im = Image.new("RGBA", (size[0] + margin[0], size[1] + margin[1]), (0, 0, 0, 0))
    im.alpha_composite(paint.panel(size, 30, paint.lerp(light, (255, 255, 255), 0.6), light, border=accent,
                                   border_width=6), margin)
    return paint.no_pure_black(im)


def video_frames(world, video, seconds, lines, credits=False):
    w, h = 352, 288
    light, dark, accent = PALETTE[world]
    faces = {name: paint.emoji(emoji, (90, 90)) for name, emoji, _ in CHARACTERS}
    spots = {"Tom": (90, 170), "Mia": (260, 170), "Pip": (175, 215)}
    starts = [(speaker, frame_of(time)) for speaker, time in lines]
    out = []
    for i in range(seconds * 25):
        im = paint.vertical_gradient((w, h), [(0, paint.lerp(light, (255, 255, 255), 0.3)), (1, light)])
        paint.text(im, (w / 2, 28), "Credits" if credits else "Lesson %d" % video, 26, dark)
        speaking = None
        for speaker, start in starts:
            if start <= i < start + END:
                speaking = speaker
        for name, (x, y) in spots.items():
            hop = 10 if name == speaking and (i // 4) % 2 == 0 else 0
            paint.paste_centred(im, faces[name], (x, y - hop))
        # A clock hand that turns: every frame differs.
        d = ImageDraw.Draw(im)
        d.pieslice([w - 50, 8, w - 14, 44], -90, -90 + 360 * i // (seconds * 25), fill=accent)
        out.append(im.convert("RGB"))
    return out


def frame_of(time):
    m, s, f = (int(x) for x in time.split(":"))
    return (m * 60 + s) * 25 + f


def make_clip(file, frames):
    """An MPEG-1 clip of the frames without a sound track: the lesson's sound track is its own file."""
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for i, f in enumerate(frames):
            f.save(os.path.join(tmp, "f%04d.png" % i))
        subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-framerate", "25",
                        "-i", os.path.join(tmp, "f%04d.png"), "-c:v", "mpeg1video", "-q:v", "4", "-bf", "0",
                        "-g", "12", "-an", "-f", "mpeg", file], check=True)


def clip_job(world, video, seconds, lines, file, credits=False):
    make_clip(file, video_frames(world, video, seconds, lines, credits))


def track_job(file, seconds, notes):
    parts = [[i * 0.5, ["synth", "0.6", "pluck", n, "fade", "0", "0.6", "0.4", "vol", "0.25"]]
             for i, n in enumerate((notes * 20)[:seconds * 2])]
    sounds.mix(file, parts)


# ---------------------------------------------------------------------------------------
# The lesson screen of one world

def script_ini(lines):
    sections = [("MAIN", [("TAPE#1", 1)])]
    for i, (name, _, role) in enumerate(CHARACTERS, 1):
        sections.append(("CHARACTER#%d" % i, [("NAMEPNG", name), ("ROLE", role)]))
    keys = []
    for k, (speaker, uk, us, time) in enumerate(lines, 1):
        keys.append(("SPEAKER#%d" % k, speaker))
        if uk is not None:
            keys.append(("ENGLISHUK#%d" % k, uk))
        else:
            keys.append(("ENGLISHUS#%d" % k, us))
        text = uk if uk is not None else us
        keys += [("PHON#%d" % k, sampa(text)), ("FRENCH#%d" % k, FRENCH[text]), ("TIME#%d" % k, time),
                 ("END#%d" % k, END)]
    sections.append(("SEQUENCE#1", keys))
    return sections


def sampa(text):
    """The line as espeak-ng writes it in SAMPA-like ASCII phonemes (what the kit's
    transcriptions read)."""
    result = subprocess.run(["espeak-ng", "-q", "-v", "en-gb", "-x", text], capture_output=True, text=True)
    return " ".join(result.stdout.split()) or text


def lesson_screen(tree, world, jobs):
    root = lesson_root(tree, world)
    lesson = lambda *p: tree.path(root, "Lesson", *p)
    image = lambda name: lesson("_Image", name + ".png")
    light, dark, accent = PALETTE[world]
    # The description: background, the menu and the way back.
    sections = [("BACKGROUND", [("FILE", "lesson")])] + course.menu_sections()
    items, n = course.menu_buttons(1, skip="MenuLesson")
    sections += items
    back = {1: (640, 548), 2: (880, 20), 3: (940, 120)}[world]
    sections.append(course.button(n, "BtnBack", back[0], back[1], "stop"))
    course.write_ini(lesson("lesson.ini"), sections)
    paint.save_rgb(background(world), image("lesson"))
    modes = [("Television", "\U0001F4FA"), ("Play", "\u25B6"), ("Studio", "\U0001F3A7"), ("Dialogue", "\U0001F5E3"),
             ("Replay", "\U0001F501"), ("Generik", "\U0001F3AC")]
    for name, symbol in modes:
        states = 3 if (name == "Generik" and world == 3) else 4
        paint.save_rgba(course.button_sheet((50, 50), accent, dark, symbol, states), image(name))
    for k in range(1, 7):
        paint.save_rgba(course.button_sheet((52, 52), (255, 255, 255), accent, paint_digit(k),
                                            3 if world == 3 else 4), image(str(k)))
    paint.save_rgba(course.button_sheet((64, 64), (255, 255, 255), (60, 90, 200), "\U0001F1EB\U0001F1F7", 4),
                    image("FrenchFlag"))
    for name, symbol in [("Btnstudioplay", "\u25B6"), ("Btnstudiorecord", "\U0001F534"), ("Btnstudiostop", "\u23F9")]:
        paint.save_rgba(course.button_sheet((80, 80), accent, dark, symbol, 3 if world == 3 else 4), image(name))
    paint.save_rgba(course.button_sheet((60, 60), accent, dark, "\u25C0", 3), image("Btnstudiobackward"))
    paint.save_rgba(course.button_sheet((60, 60), accent, dark, "\u25B6", 3), image("Btnstudioforward"))
    paint.save_rgba(studio_background(world), image("BgrStudio"))
    cursor = Image.new("RGBA", (20, 28), (0, 0, 0, 0))
    ImageDraw.Draw(cursor).polygon([(10, 0), (20, 27), (0, 27)], fill=(255, 60, 60, 255))
    paint.save_rgba(cursor, image("Cursor"))
    role_size = {1: (100, 100), 2: (72, 72), 3: (75, 75)}[world]
    for name, emoji, _ in CHARACTERS:
        paint.save_rgba(character_sheet(emoji, role_size), image(name))
    if world == 1:
        paint.save_rgba(paint.emoji("\U0001F308", (160, 100)), image("Rainbow"))
        paint.save_rgba(paint.emoji("\u26A1", (80, 80)), image("Electroflash"))
    if world == 2:
        for name, emoji, frames in [("Star", "\u2B50", 3), ("Guitar", "\U0001F3B8", 2), ("Neon", "\U0001F4A1", 2),
                                    ("Light1", "\U0001F526", 2)]:
            paint.save_rgba(paint.stack([paint.scaled(paint.emoji(emoji, (50, 50)), 1 + 0.15 * f)
                                         .resize((60, 60)) for f in range(frames)]), image(name))
    # The places' videos.
    for place in PLACES[world]:
        for v in range(1, VIDEO_COUNTS[place] + 1):
            video = "%s%d" % (place, v)
            folder = lambda *p: tree.path(root, "Lesson", place, str(v), *p)
            lines = SCRIPTS[v]
            course.write_ini(folder(video + ".ini"), script_ini(lines))
            jobs.append((clip_job, world, v, SECONDS, [(s, t) for s, _, _, t in lines],
                         folder("_Animation", video + ".mpg")))
            jobs.append((track_job, folder("_Sound", video + ".mp3"), SECONDS, ["C4", "E4", "G4", "E4"]))
            jobs.append((sounds.speak, folder("_SpeechTeach", video + ".mp3"), "Lesson %d. %s" % (v, place)))
            frames = video_frames(world, v, 1, [])
            paint.save_rgb(frames[0], folder("_Image", video + ".png"))
            for k, (speaker, uk, us, _) in enumerate(lines, 1):
                s = speaker_index(speaker) + 1
                text = uk if uk is not None else us
                voice, pitch = VOICES[speaker]
                jobs.append((sounds.speak, folder("_SpeechTeach", sound_name(1, k, s) + ".mp3"), text,
                             "en-us" if uk is None else voice, 135, pitch))
                jobs.append((sounds.speak, folder("_SpeechLoc", local_sound_name(1, k, s) + "_fr.mp3"),
                             FRENCH[text], "fr", 135, pitch))
                phrase = paint.panel((170, 138), 16, (255, 255, 255), light, border=accent, border_width=4)
                paint.paste_centred(phrase, paint.emoji(CHARACTERS[s - 1][1], (80, 80)), (85, 60))
                paint.text(phrase, (85, 118), text[:18], 14, dark)
                paint.save_rgba(phrase, folder("_Image", sound_name(1, k, s) + ".png"))
    # The credits.
    credit = [("MAIN", [("TAPE#1", 1)])]
    for i, (name, _, role) in enumerate(CHARACTERS[:2], 1):
        credit.append(("CHARACTER#%d" % i, [("NAMEPNG", name), ("ROLE", role)]))
    keys = []
    for k, (speaker, text, time) in enumerate(CREDIT_LINES, 1):
        keys += [("SPEAKER#%d" % k, speaker), ("ENGLISHUK#%d" % k, text), ("TIME#%d" % k, time), ("END#%d" % k, END)]
        voice, pitch = VOICES[speaker]
        jobs.append((sounds.speak, lesson("_SpeechTeach", sound_name(1, k, speaker_index(speaker) + 1) + ".mp3"), text,
                     voice, 135, pitch))
    credit.append(("SEQUENCE#1", keys))
    course.write_ini(lesson("credit.ini"), credit)
    jobs.append((clip_job, world, 0, CREDIT_SECONDS, [(s, t) for s, _, t in CREDIT_LINES],
                 lesson("_Animation", "credit.mpg"), True))
    jobs.append((track_job, lesson("_Sound", "credit.mp3"), CREDIT_SECONDS, ["G4", "E4", "C4", "D4"]))


def paint_digit(k):
    im = Image.new("RGBA", (40, 40), (0, 0, 0, 0))
    paint.text(im, (20, 18), str(k), 30, (255, 255, 255), outline=(60, 40, 120), outline_width=2)
    return im


def level_lesson_roots(tree):
    """E/Level2 and E/Level3: the City's and the World's lesson roots, their own lesson
    folder and every other entry of E linked."""
    for world in (2, 3):
        own = lesson_root(tree, world)
        os.makedirs(own, exist_ok=True)
        for entry in sorted(os.listdir(tree.lesson)):
            if entry in ("Lesson", "Level2", "Level3"):
                continue
            link = os.path.join(own, entry)
            if not os.path.lexists(link):
                os.symlink(os.path.join("..", entry), link)


# ---------------------------------------------------------------------------------------
# Common pictures

def has_picture(folder, name):
    if not os.path.isdir(folder):
        return False
    return any(os.path.splitext(f)[0].lower() == name.lower() for f in os.listdir(folder))


def common_pictures(tree):
    common = os.path.dirname(hd(tree, "Common", "_Image", "x"))
    save = lambda im, name: paint.save_rgba(im, os.path.join(common, name + ".png"))
    if not has_picture(common, "Pero4Tete"):
        # The microphone: idle, listening, heard, not understood; one frame per row.
        frames = []
        for i, mark in enumerate([None, "\U0001F442", "\u2705", "\u2753"]):
            im = Image.new("RGBA", (100, 100), (0, 0, 0, 0))
            paint.paste_centred(im, paint.emoji("\U0001F3A4", (70, 70)), (45, 55))
            if mark:
                paint.paste_centred(im, paint.emoji(mark, (40, 40)), (78, 22))
            frames.append(paint.no_pure_black(im))
        save(paint.stack(frames), "Pero4Tete")
    faces = ["\U0001F622", "\U0001F615", "\U0001F642", "\U0001F600", "\U0001F604", "\U0001F929"]
    # The lesson gauges' heads: the phrase gauge's with a star beside it.
    def starred(im):
        im = im.copy()
        paint.paste_centred(im, paint.emoji("\U0001F31F", (30, 30)), (im.width - 16, 16))
        return paint.no_pure_black(im)
    if not has_picture(common, "JaugeFace1"):
        save(paint.side_by_side([starred(paint.emoji(e, (110, 110))) for e in faces]), "JaugeFace1")
    if not has_picture(common, "Cloun1"):
        clowns = []
        for mood in faces:
            im = Image.new("RGBA", (120, 100), (0, 0, 0, 0))
            paint.paste_centred(im, paint.emoji("\U0001F921", (86, 86)), (60, 52))
            paint.paste_centred(im, paint.emoji(mood, (30, 30)), (104, 18))
            clowns.append(starred(im))
        save(paint.side_by_side(clowns), "Cloun1")
    if not has_picture(common, "BirdAniNoel"):
        birds = []
        for f in range(6):
            im = Image.new("RGBA", (70, 60), (0, 0, 0, 0))
            paint.paste_centred(im, paint.emoji("\U0001F426" if f < 5 else "\U0001F99C", (50, 50)),
                                (35, 30 - (f % 2) * 4))
            paint.paste_centred(im, paint.emoji("\U0001F385", (24, 24)), (54, 12))
            birds.append(paint.no_pure_black(im))
        save(paint.side_by_side(birds), "BirdAniNoel")
    if not has_picture(common, "BranchNoel"):
        branch = Image.new("RGBA", (200, 90), (0, 0, 0, 0))
        d = ImageDraw.Draw(branch)
        d.line([(10, 80), (100, 60), (190, 78)], fill=(130, 80, 40, 255), width=9)
        for x, y in [(30, 60), (70, 48), (110, 44), (150, 52), (180, 62)]:
            paint.paste_centred(branch, paint.emoji("\U0001F384", (34, 34)), (x, y))
        save(paint.no_pure_black(branch), "BranchNoel")
    for name, colour in [("boule_rouge", (230, 50, 50)), ("boule_verte", (60, 190, 80)), ("boule_bleue", (60, 110, 230))]:
        if has_picture(common, name):
            continue
        im = Image.new("RGBA", (40, 40), (0, 0, 0, 0))
        mask = paint.ellipse_mask((40, 40), (2, 2, 38, 38))
        paint.fill_masked(im, mask, paint.vertical_gradient((40, 40), [(0, paint.lerp(colour, (255, 255, 255), 0.5)),
                                                                        (1, colour)]))
        save(paint.no_pure_black(im), name)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: speaking.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    jobs = []
    for world in (1, 2, 3):
        lesson_screen(tree, world, jobs)
    common_pictures(tree)
    with ThreadPoolExecutor(max_workers=max(2, min(6, os.cpu_count() or 2))) as pool:
        pending = [pool.submit(job[0], *job[1:]) for job in jobs]
        for f in pending:
            f.result()
    level_lesson_roots(tree)


if __name__ == "__main__":
    main()
