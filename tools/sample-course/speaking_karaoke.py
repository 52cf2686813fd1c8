"""The sample course's karaoke: a 15-second song for every place, sung by espeak-ng over a
plucked tune, with its clip, its filtered and accompaniment versions, the sentence files
with their timing and local lines, the teacher's sentences for the studio and each
world's pictures.

    speaking_karaoke.py <folder> <aniwrite>

runs after speaking.py, before entering.py --level-copies.

The karaoke reads its folder of the standard disc: D/Karaoke for Home, D/Level2/Karaoke
for the City and D/Level3/Karaoke for the World. choosing.py links the last two to the
first; here each world gets a folder of its own, since the pictures differ by world (the
song depends on the place alone, and each world has its own places).
"""

import math
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw

import choosing
import course
import entering
import paint
import sounds

W, H = course.W, course.H
SECONDS = 15
RATE = sounds.RATE
LOC = "fr"

# Four lines per song: (start, end) in ms and the text; the place's word goes in {}.
LINES = [
    (1500, 4000, "Come and sing with me"),
    (4700, 7200, "We are in the {}"),
    (8000, 10500, "Clap your hands and smile"),
    (11300, 13800, "Sing it one more time"),
]
LOCAL = ["Viens chanter avec moi", "Nous sommes dans {}", "Tape dans tes mains et souris",
         "Chante encore une fois"]
SPOKEN = {"bedroom": ("bedroom", "la chambre"), "garden": ("garden", "le jardin"),
          "kitchen": ("kitchen", "la cuisine"), "circus": ("circus", "le cirque"),
          "market": ("market", "le marché"), "park": ("park", "le parc"), "forest": ("forest", "la forêt"),
          "savanna": ("savanna", "la savane"), "jungle": ("jungle", "la jungle")}
TUNES = {1: ["C4", "E4", "G4", "E4", "F4", "A4", "G4", "E4"], 2: ["D4", "F4", "A4", "F4", "G4", "B4", "A4", "F4"],
         3: ["E4", "G4", "B4", "G4", "A4", "C5", "B4", "G4"]}
EMOJI = {"bedroom": "\U0001F6CF", "garden": "\U0001F333", "kitchen": "\U0001F373", "circus": "\U0001F3AA",
         "market": "\U0001F3EA", "park": "\U0001F3A1", "forest": "\U0001F332", "savanna": "\U0001F992",
         "jungle": "\U0001F412"}

# The International Phonetic Alphabet of espeak-ng onto SAMPA, longest first.
IPA_TO_SAMPA = [("tʃ", "tS"), ("dʒ", "dZ"), ("iː", "i:"), ("ɑː", "A:"), ("ɔː", "O:"), ("uː", "u:"), ("ɜː", "3:"),
                ("eɪ", "eI"), ("aɪ", "aI"), ("ɔɪ", "OI"), ("əʊ", "@U"), ("oʊ", "@U"), ("aʊ", "aU"), ("ɪə", "I@"),
                ("eə", "e@"), ("ʊə", "U@"), ("ə", "@"), ("ɪ", "I"), ("ᵻ", "I"), ("θ", "T"), ("ð", "D"), ("ʃ", "S"),
                ("ʒ", "Z"), ("ŋ", "N"), ("ɹ", "r"), ("æ", "{"), ("ɒ", "Q"), ("ʌ", "V"), ("ɐ", "V"), ("ʊ", "U"),
                ("ɛ", "e"), ("ɡ", "g"), ("ɾ", "4"), ("ʔ", "?"), ("ɔ", "O"), ("ɑ", "A"), ("ː", ":")]
KEEP = set("pbtdkgfvszhmnlrwjie@{AOVUQ3aoITDSZN:?4")


def sampa(text):
    ipa = subprocess.run(["espeak-ng", "-q", "-v", "en-gb", "--ipa", text], check=True, capture_output=True,
                         text=True).stdout
    out = []
    for word in ipa.split():
        word = word.replace("ˈ", "").replace("ˌ", "").replace("_", "").replace("-", "")
        symbols = []
        i = 0
        while i < len(word):
            for ipa_symbol, symbol in IPA_TO_SAMPA:
                if word.startswith(ipa_symbol, i):
                    symbols.append(symbol)
                    i += len(ipa_symbol)
                    break
            else:
                if word[i] in KEEP:
                    symbols.append(word[i])
                i += 1
        out.append(" ".join(symbols))
    return " ".join(s for s in out if s)


def folder(tree, level, *parts):
    return os.path.join(choosing.main_root(tree, level), "Karaoke", *parts)


def target(tree, level, *parts):
    """A file of the world's karaoke folder, its folder made."""
    path = folder(tree, level, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def own_folder(tree, level):
    """The world's own karaoke folder instead of the link to Home's."""
    path = folder(tree, level)
    if os.path.islink(path):
        os.unlink(path)
    os.makedirs(path, exist_ok=True)


def wav(path, args):
    sounds.run(["sox", "-R"] + args + ["-r", str(RATE), "-c", "1", "-b", "16", path])


def song_sounds(tree, level, place):
    """ORIG22, ORIGFIL22 (MP3 only), ORIGREMIX22 and the teacher's sentences."""
    word = SPOKEN[place][0]
    with tempfile.TemporaryDirectory() as tmp:
        notes = []
        tune = TUNES[level]
        for k in range(SECONDS * 2):
            p = os.path.join(tmp, "n%02d.wav" % k)
            sounds.run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", p, "synth", "0.45", "pluck",
                        tune[k % len(tune)], "fade", "0", "0.45", "0.3", "vol", "0.5", "pad", str(k * 0.5)])
            notes.append(p)
        tune_wav = os.path.join(tmp, "tune.wav")
        sounds.run(["sox", "-R", "-m"] + notes + [tune_wav, "norm", "-9", "trim", "0", str(SECONDS)])
        voices = []
        for n, (start, end, text) in enumerate(LINES, 1):
            raw = os.path.join(tmp, "raw%d.wav" % n)
            sounds.run(["espeak-ng", "-v", "en-gb", "-s", "120", "-p", "60", "-w", raw, text.format(word)])
            # The teacher's sentence for the studio, as a wave file at the song's rate.
            teacher = target(tree, level, "_SpeechTeach", "%sSO%d.wav" % (place, n))
            sounds.run(["sox", "-R", raw, "-r", str(RATE), "-c", "1", "-b", "16", teacher, "norm", "-2"])
            placed = os.path.join(tmp, "placed%d.wav" % n)
            sounds.run(["sox", "-R", raw, "-r", str(RATE), "-c", "1", "-b", "16", placed, "norm", "-2",
                        "trim", "0", "%.3f" % ((end - start) / 1000.0), "pad", "%.3f" % (start / 1000.0)])
            voices.append(placed)
        voice = os.path.join(tmp, "voice.wav")
        sounds.run(["sox", "-R", "-m"] + voices + [voice])
        song = os.path.join(tmp, "song.wav")
        sounds.run(["sox", "-R", "-m", tune_wav, voice, song, "trim", "0", str(SECONDS)])
        sounds.to_mp3(song, target(tree, level, "_SpeechTeach", place + "song.mp3"))
        # The filtered song: the tune with the voice dimmed to a guide.
        guide = os.path.join(tmp, "guide.wav")
        sounds.run(["sox", "-R", "-m", "-v", "1", tune_wav, "-v", "0.3", voice, guide, "lowpass", "1500",
                    "trim", "0", str(SECONDS)])
        sounds.to_mp3(guide, target(tree, level, "_Sound", place + "fil.mp3"))
        sounds.to_mp3(tune_wav, target(tree, level, "_Sound", place + "remix.mp3"))
        for n, _ in enumerate(LINES, 1):
            local = LOCAL[n - 1].format(SPOKEN[place][1])
            raw = os.path.join(tmp, "loc%d.wav" % n)
            sounds.run(["espeak-ng", "-v", "fr", "-s", "130", "-w", raw, local])
            out = os.path.join(tmp, "loc%d22.wav" % n)
            wav(out, [raw])
            sounds.to_mp3(out, target(tree, level, "_SpeechLoc", "%sSO%d_%s.mp3" % (place, n, LOC)))


def clip(tree, level, place):
    """The song's 15-s clip, MPEG-1 without a sound track."""
    with tempfile.TemporaryDirectory() as tmp:
        w, h = 352, 288
        top, bottom = [((255, 220, 240), (230, 150, 200)), ((220, 240, 255), (120, 170, 240)),
                       ((220, 255, 220), (110, 190, 110))][level - 1]
        pic = paint.emoji(EMOJI[place], (110, 110))
        note = paint.emoji("\U0001F3B5", (48, 48))
        for i in range(SECONDS * 25):
            t = i / 25.0
            im = paint.vertical_gradient((w, h), [(0, top), (1, bottom)])
            x = int(w / 2 + 90 * math.sin(t * 1.3))
            paint.paste_centred(im, pic, (x, 130))
            for k in range(4):
                paint.paste_centred(im, note, ((k * 97 + int(t * 60)) % (w + 40) - 20, 40 + (k % 2) * 200))
            im.convert("RGB").save(os.path.join(tmp, "f%04d.png" % i))
        out = folder(tree, level, "_Animation", place + "clip.mpg")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-framerate", "25", "-i",
                        os.path.join(tmp, "f%04d.png"), "-c:v", "mpeg1video", "-q:v", "4", "-bf", "0", "-g", "12",
                        "-an", "-f", "mpeg", out], check=True)


def descriptions(tree, level):
    places = [p[0] for p in entering.PLACES[level]]
    background = "BGKaraoke" if level == 1 else "Bgr"
    sections = [("BACKGROUND", [("FILE", background)]),
                course.button(1, "BtnBack", 24, 20, "stop")]
    for place in places:
        sections.append(("PLACE#" + place, [("FILE", place + "clip.mpg"), ("ORIG22", place + "song.wav"),
                                            ("ORIGFIL22", place + "fil.wav"), ("ORIGREMIX22", place + "remix.wav"),
                                            ("LONGFIL11", SECONDS), ("NBSTROPHES", len(LINES)),
                                            ("DEBREEL", 0)]))
        word = SPOKEN[place][0]
        lines, local = [], []
        for n, (start, end, text) in enumerate(LINES, 1):
            english = text.format(word)
            lines.append(("Sentence#%d" % n, [("English", english), ("Phon", sampa(english)),
                                              ("PhReco", english.lower()), ("Start", start), ("End", end),
                                              ("CdStart", 2), ("CdEnd", 2)]))
            local.append(("Sentence#%d" % n, [("Loc", LOCAL[n - 1].format(SPOKEN[place][1]))]))
        course.write_ini(folder(tree, level, "Karaoke%s.ini" % place), lines)
        course.write_ini(folder(tree, level, "Karaoke%s_%s.ini" % (place, LOC)), local)
    for name in ("karaoke.ini", "Karaoke.ini"):
        if os.path.lexists(folder(tree, level, name)):
            os.remove(folder(tree, level, name))
    course.write_ini(folder(tree, level, "karaoke.ini"), sections)
    return places


# ---------------------------------------------------------------------------------------
# Pictures

BUTTONS = [("BtnPlay", "\u25B6", 4), ("BtnRecord", "\U0001F534", 4), ("BtnListen", "\U0001F442", 4),
           ("BtnStop", "\u23F9", 4), ("FrenchDef", "\U0001F1EB\U0001F1F7", 4), ("BtnStudio", "\U0001F3B9", 4),
           ("BtnStudioBackward", "\u23EA", 3), ("BtnStudioForward", "\u23E9", 3), ("BtnStudioPlay", "\u25B6", 4),
           ("BtnStudioRecord", "\U0001F399", 4), ("BtnStudioStop", "\u21A9", 4)]
COLOURS = {1: ((255, 200, 230), (220, 90, 160)), 2: ((190, 220, 255), (70, 120, 220)),
           3: ((190, 240, 180), (60, 150, 70))}
FRAMES = {1: (428, 32, 995, 490), 2: (278, 10, 849, 470), 3: (229, 59, 794, 516)}
LYRICS = {1: (432, 545, 999, 650), 2: (282, 489, 844, 589), 3: (229, 568, 793, 670)}
# The studio's backward and forward buttons lie one above the other at the band's left end,
# 48 design units apart (42 in the City): smaller than the others so that both fit the band.
STEP_BUTTON = {1: 46, 2: 38, 3: 42}


def background(level, studio=False):
    top, bottom = COLOURS[level]
    im = paint.vertical_gradient((W, H), [(0, paint.lerp(top, (255, 255, 255), 0.5)), (1, top)])
    draw = ImageDraw.Draw(im)
    for i in range(18):
        x, y = (131 * i * 7) % W, (71 * i * 5) % H
        draw.ellipse([x, y, x + 14, y + 14], fill=paint.lerp(bottom, (255, 255, 255), 0.5) + (255,))
    l, t, r, b = FRAMES[level]
    im.alpha_composite(paint.panel((r - l + 16, b - t + 16), 18, (255, 255, 255), (235, 235, 245), border=bottom,
                                   border_width=6), (l - 8, t - 8))
    l, t, r, b = LYRICS[level]
    im.alpha_composite(paint.panel((r - l, b - t), 22, (60, 40, 110), (30, 20, 70), border=bottom, border_width=4),
                       (l, t))
    return im


def pictures(tree, level, places):
    image = lambda name: folder(tree, level, "_Image", name + ".png")
    os.makedirs(os.path.dirname(image("x")), exist_ok=True)
    top, bottom = COLOURS[level]
    if level == 1:
        paint.save_rgb(background(level), image("BGKaraoke"))
    else:
        paint.save_rgb(background(level), image("Bgr"))
    for name, symbol, states in BUTTONS:
        states = 3 if level == 3 and name in ("BtnStudioPlay", "BtnStudioRecord", "BtnStudioStop") else states
        size = STEP_BUTTON[level] if name in ("BtnStudioBackward", "BtnStudioForward") else 84
        paint.save_rgba(course.button_sheet((size, size), top, bottom, symbol, states), image(name))
    paint.save_rgba(course.button_sheet((72, 72), top, bottom, "\u21A9", 3), image("BtnBack"))
    l, t, r, b = FRAMES[level]
    for place in places:
        im = paint.vertical_gradient((r - l, b - t), [(0, (255, 250, 235)), (1, paint.lerp(top, (255, 255, 255), 0.3))])
        paint.paste_centred(im, paint.emoji(EMOJI[place], (220, 220)), ((r - l) / 2, (b - t) / 2 - 20))
        paint.paste_centred(im, paint.emoji("\U0001F3A4", (90, 90)), ((r - l) / 2 + 150, (b - t) / 2 + 120))
        paint.text(im, ((r - l) / 2, b - t - 40), "Let's sing!", 40, bottom, outline=(255, 255, 255),
                   outline_width=3)
        paint.save_rgba(paint.no_pure_black(im), image(place + "kara"))
    emoji = lambda e, size: paint.no_pure_black(paint.emoji(e, size))
    studio = paint.panel((540, 330), 20, (255, 255, 250), (240, 240, 230), border=bottom, border_width=5)
    if level == 1:
        paint.save_rgba(emoji("\U0001F9F8", (150, 150)), image("TeddyMicro"))
        paint.save_rgb(paint.vertical_gradient((200, 170), [(0, (255, 240, 200)), (1, (250, 200, 120))]),
                       image("MicRecord"))
        paint.save_rgba(emoji("\U0001F3A4", (80, 80)), image("Microphone"))
        paint.save_rgba(paint.no_pure_black(studio), image("MusicSheet"))
        jauge = paint.panel((240, 400), 24, (255, 255, 230), (250, 230, 160), border=(200, 150, 60), border_width=5)
        paint.save_rgb(Image.alpha_composite(Image.new("RGBA", jauge.size, top + (255,)), jauge), image("Jauge"))
    elif level == 2:
        paint.save_rgba(emoji("\U0001F3A4", (100, 100)), image("Micro1"))
        paint.save_rgba(emoji("\U0001F399", (120, 120)), image("MicroGP"))
        paint.save_rgba(emoji("\U0001F5BC", (130, 130)), image("Joconde"))
        paint.save_rgba(paint.no_pure_black(paint.panel((760, 460), 20, (255, 255, 250), (235, 240, 255),
                                                          border=bottom, border_width=5)), image("Bgrstudio"))
        paint.save_rgba(paint.no_pure_black(paint.panel((180, 220), 16, (255, 255, 255), (220, 230, 250),
                                                          border=bottom, border_width=6)), image("FrameKid"))
        paint.save_rgba(emoji("\U0001F344", (110, 140)), image("Mushroom"))
    else:
        paint.save_rgba(paint.no_pure_black(paint.panel((570, 350), 20, (255, 255, 250), (235, 250, 235),
                                                          border=bottom, border_width=5)), image("BgrStudio"))
        paint.save_rgba(emoji("\U0001F53B", (30, 30)), image("Curseur"))
        for name in ("RougeGorgePlay", "RougeGorgeRecord", "RougeGorgeRemix"):
            paint.save_rgba(emoji("\U0001F426", (100, 100)), image(name))
        paint.save_rgba(emoji("\U0001F426", (90, 110)), image("RougeGorgePlayStudio"))


def common_pictures(tree):
    """The Common figures the karaoke needs, unless the lesson's module drew them."""
    common = lambda name: choosing.hd(tree, 1, "Common", "_Image", name + ".png")
    figures = choosing.figure_pictures()
    extra = {
        "Pero4Tete": paint.stack([paint.no_pure_black(paint.emoji(e, (100, 100)))
                                  for e in ("\U0001F642", "\U0001F442", "\U0001F600", "\U0001F615")]),
        "JaugeFace1": figures["JaugeFace"], "Cloun1": figures["Cloun"], "BirdAniNoel": figures["BirdAni"],
        "BranchNoel": figures["Branch"],
        "boule_rouge": paint.no_pure_black(paint.emoji("\U0001F534", (26, 26))),
        "boule_verte": paint.no_pure_black(paint.emoji("\U0001F7E2", (26, 26))),
        "boule_bleue": paint.no_pure_black(paint.emoji("\U0001F535", (26, 26))),
    }
    for name, im in extra.items():
        if not os.path.exists(common(name)):
            paint.save_rgba(im, common(name))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: speaking_karaoke.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    for level in (2, 3):
        own_folder(tree, level)
    placed = {level: descriptions(tree, level) for level in (1, 2, 3)}
    with ThreadPoolExecutor(max_workers=4) as pool:
        jobs = []
        for level, places in placed.items():
            for place in places:
                jobs.append(pool.submit(song_sounds, tree, level, place))
                jobs.append(pool.submit(clip, tree, level, place))
        for level, places in placed.items():
            pictures(tree, level, places)
        common_pictures(tree)
        for job in jobs:
            job.result()


if __name__ == "__main__":
    main()
