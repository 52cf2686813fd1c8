"""The mascot of the sample course: a fox that rises from the bottom right corner, waves and
talks while it says hello or goodbye, and sinks away again; and its spoken prompts.

The face animation and the body are ANIv10 files made by the aniwrite tool over the
program's own writer, from 8-bit pictures that share one colour table: index 0 is the
colour left out when the face animation is drawn, and the body's top-left pixel is the
colour its blit leaves out. The talking face is a 32-bit picture with alpha.
"""

import math
import os
import subprocess
import tempfile

from PIL import Image, ImageDraw

import course
import paint
import sounds

W, H = 1024, 768
GROUP = (200, 300)          # the fox's box: head on top, body below
AT = (780, 440)             # where the box stands when the fox is up, design pixels
HEAD = 150                  # the face's size
FACE_H = 160                # a talking frame's height (the box's width)
KEY = (255, 0, 255)         # left out of the body's blit
FRAMES_UP = [300, 240, 180, 120, 70, 30, 0]
PAUSE_FRAME = 9             # 1-based: the fox stands and talks


def fox_face(mouth):
    """The fox's head in a frame of the box's width; mouth 0 is closed, 1..9 open wider and
    narrower in turn."""
    im = Image.new("RGBA", (GROUP[0], FACE_H), (0, 0, 0, 0))
    head = paint.emoji("\U0001F98A", (HEAD, HEAD))
    im.alpha_composite(head, ((GROUP[0] - HEAD) // 2, 4))
    if mouth:
        opening = [0, 5, 9, 12, 8, 4, 10, 13, 7, 3][mouth]
        width = [0, 14, 18, 16, 20, 12, 17, 15, 19, 13][mouth]
        big = Image.new("RGBA", (GROUP[0] * 4, FACE_H * 4), (0, 0, 0, 0))
        d = ImageDraw.Draw(big)
        cx, cy = GROUP[0] / 2 * 4, (4 + HEAD * 0.80) * 4
        d.ellipse([cx - width * 2, cy - opening * 1.2, cx + width * 2, cy + opening * 2.6], fill=(120, 30, 40, 255),
                  outline=(60, 20, 30, 255), width=4)
        d.ellipse([cx - width * 1.1, cy + opening * 1.2, cx + width * 1.1, cy + opening * 2.4], fill=(240, 110, 120, 255))
        im.alpha_composite(big.resize(im.size, Image.LANCZOS))
    return paint.no_pure_black(im)


def fox_body(right_arm, left_arm):
    """The body below the head, arms raised by the given angles (0 down, 90 straight up)."""
    w, h = GROUP
    s = 4
    big = Image.new("RGBA", (w * s, h * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    orange, dark, white = (245, 130, 40, 255), (200, 90, 30, 255), (255, 246, 230, 255)
    # The tail, behind.
    d.ellipse([118 * s, 200 * s, 196 * s, 260 * s], fill=orange)
    d.ellipse([160 * s, 196 * s, 198 * s, 226 * s], fill=white)
    # Legs and feet.
    for x in (72, 112):
        d.rounded_rectangle([x * s, 250 * s, (x + 18) * s, 290 * s], radius=8 * s, fill=dark)
        d.ellipse([(x - 6) * s, 280 * s, (x + 24) * s, 298 * s], fill=(60, 40, 40, 255))
    # Arms from the shoulders: an angle of 0 hangs down, 90 points sideways, 180 up.
    for side, angle in ((-1, left_arm), (1, right_arm)):
        sx, sy = 100 + side * 36, 160
        a = math.radians(angle)
        ex, ey = sx + side * 48 * math.sin(a), sy + 48 * math.cos(a)
        d.line([(sx * s, sy * s), (ex * s, ey * s)], fill=orange, width=18 * s)
        d.ellipse([(ex - 11) * s, (ey - 11) * s, (ex + 11) * s, (ey + 11) * s], fill=(60, 40, 40, 255))
    # Body and belly.
    d.ellipse([56 * s, 138 * s, 144 * s, 268 * s], fill=orange)
    d.ellipse([74 * s, 160 * s, 126 * s, 258 * s], fill=white)
    # A green scarf under the chin.
    d.rounded_rectangle([62 * s, 134 * s, 138 * s, 152 * s], radius=9 * s, fill=(60, 170, 90, 255))
    d.polygon([(112 * s, 146 * s), (130 * s, 146 * s), (134 * s, 184 * s), (116 * s, 180 * s)],
              fill=(50, 150, 80, 255))
    return big.resize((w, h), Image.LANCZOS)


# Body frames: arm angles (right, left). Movements: wave the right paw (1..5, held at 3),
# wave the left paw (5..9, held at 7); the last movement of the list is never chosen.
BODY = [(0, 0), (60, 0), (150, 0), (60, 0), (0, 0), (0, 60), (0, 150), (0, 60), (0, 0)]
MOVEMENTS = [("wave", 1, 5, 3), ("wave left", 5, 9, 7), ("rest", 9, 9, 9)]


def hard(im):
    """Alpha made all or nothing: indexed frames have no half-transparent pixels."""
    a = im.getchannel("A").point(lambda v: 255 if v >= 128 else 0)
    out = im.copy()
    out.putalpha(a)
    return out


def whole_fox(body_frame, mouth=0):
    im = Image.new("RGBA", GROUP, (0, 0, 0, 0))
    im.alpha_composite(fox_body(*BODY[body_frame]))
    im.alpha_composite(fox_face(mouth))
    return im


def indexed(frames, key, samples):
    """The frames as 8-bit pictures with one colour table taken from the sample pictures:
    index 0 is 'key' and stands for every transparent pixel, 1 to 255 the colours."""
    samples = [hard(f) for f in samples]
    strip = Image.new("RGB", (max(f.width for f in samples), sum(f.height for f in samples)), key)
    y = 0
    for f in samples:
        strip.paste(f.convert("RGB"), (0, y), f.getchannel("A"))
        y += f.height
    colours = strip.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).getpalette()
    colours = (colours + [0] * 765)[:765]
    reference = Image.new("P", (1, 1))
    # The 256th entry repeats the last colour, so that either index gives that colour.
    reference.putpalette(colours + colours[-3:])
    palette = list(key) + colours
    out = []
    for f in frames:
        f = hard(f)
        q = f.convert("RGB").quantize(palette=reference, dither=Image.Dither.NONE)
        shifted = Image.frombytes("L", q.size, q.tobytes()).point(lambda v: min(v + 1, 255))
        values = Image.composite(shifted, Image.new("L", q.size, 0), f.getchannel("A"))
        p = Image.frombytes("P", q.size, values.tobytes())
        p.putpalette(palette)
        out.append(p)
    return out


def write_ane(aniwrite, path, frames, name):
    with tempfile.TemporaryDirectory() as tmp:
        files = []
        for i, f in enumerate(frames):
            p = os.path.join(tmp, "f%02d.png" % i)
            f.save(p, format="PNG", optimize=False, bits=8)
            files.append(p)
        subprocess.run([aniwrite, path, "100", "0", name] + files, check=True)


def face_animation():
    """Full-screen frames: nothing, the fox rising, standing (the pause), a bow, sinking."""
    def at(dy, body=0, mouth=0):
        im = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        fox = whole_fox(body, mouth)
        im.alpha_composite(fox.crop((0, 0, GROUP[0], min(GROUP[1], H - AT[1] - dy))) if dy else fox,
                           (AT[0], AT[1] + dy))
        return im
    frames = [Image.new("RGBA", (W, H), (0, 0, 0, 0))]
    frames += [at(dy) for dy in FRAMES_UP]            # frames 2..8
    frames += [at(0)]                                  # frame 9: the pause
    frames += [at(0, 2), at(0, 6)]                     # a wave each side
    frames += [at(dy) for dy in reversed(FRAMES_UP)]   # sinking
    frames += [Image.new("RGBA", (W, H), (0, 0, 0, 0))]
    return frames


def body_frames():
    frames = []
    for f in range(len(BODY)):
        im = Image.new("RGBA", GROUP, (0, 0, 0, 0))
        im.alpha_composite(fox_body(*BODY[f]))
        frames.append(im)
    return frames


def script(mascot, ane, speech):
    return [("Script", [("Mascot", mascot), ("Ane", ane), ("HandleFaceMvt", 1), ("HandleBodyMvt", 1),
                        ("PauseFrame", PAUSE_FRAME), ("PauseSpeech", speech), ("Sound2", "whoosh"),
                        ("Sound%d" % (PAUSE_FRAME + 3 + len(FRAMES_UP)), "whoosh")]),
            ("Face", [("X", AT[0]), ("Y", AT[1]), ("Zoom", 100)])]


HELLO = "Bonjour\u00a0! Moi, c'est Filou le renard. Viens, on va jouer en anglais. Hello\u00a0!"
GOODBYE = "Au revoir\u00a0! \u00c0 bient\u00f4t pour jouer encore. Goodbye\u00a0!"
QUIT = "Tu veux vraiment partir\u00a0? Clique sur le pouce vert pour partir, ou sur le rouge pour rester."
INSERT_GAME = "Mets le disque des jeux dans le lecteur, s'il te pla\u00eet."
INSERT_LESSON = "Mets le disque des le\u00e7ons dans le lecteur, s'il te pla\u00eet."


def folder(tree, *parts):
    return tree.path(tree.main, "Mascot", *parts)


def build(tree, aniwrite):
    """The Mascot area of the standard disc, but for its recordings."""
    # The manager reacts only when this file exists; it lists no gags.
    course.write_ini(folder(tree, "Mascot.ini"), [("Mascot", [("Name", "Filou")])])
    course.write_ini(folder(tree, "_Animation", "FirstWelcome_CD123_fr.anm"), script("fox", "mascot", "hello_fr"))
    course.write_ini(folder(tree, "_Animation", "GoodBye_CD123_fr.anm"), script("fox", "mascot", "goodbye_fr"))
    sections = [("Face", [("File", "foxtalk.png"), ("X", 0), ("Y", 0), ("Frame", 10)]),
                ("Body", [("File", "foxbody.ane"), ("X", 0), ("Y", 0)])]
    for n, (name, start, stop, pause) in enumerate(MOVEMENTS, 1):
        sections.append(("Movement#%d" % n, [("Name", name), ("Start", start), ("Stop", stop), ("Pause", pause)]))
    course.write_ini(folder(tree, "_Image", "fox.ini"), sections)
    paint.save_rgba(paint.stack([fox_face(m) for m in range(10)]), folder(tree, "_Image", "foxtalk.png"))
    samples = [whole_fox(b) for b in range(len(BODY))]
    write_ane(aniwrite, folder(tree, "_Animation", "mascot.ane"), indexed(face_animation(), KEY, samples), "mascot")
    write_ane(aniwrite, folder(tree, "_Image", "foxbody.ane"), indexed(body_frames(), KEY, samples), "foxbody")


def sound_jobs(tree):
    speech = lambda name: folder(tree, "_SpeechLoc", name)
    return [
        (sounds.speak, speech("hello_fr.mp3"), HELLO, "fr", 150, 70),
        (sounds.speak, speech("goodbye_fr.mp3"), GOODBYE, "fr", 150, 70),
        (sounds.speak, speech("Pr_Quit_CD123_fr.mp3"), QUIT, "fr", 140, 60),
        (sounds.speak, speech("Pe_InsertGame_CD123_fr.mp3"), INSERT_GAME, "fr", 140, 70),
        (sounds.speak, speech("Pe_InsertLesson_CD123_fr.mp3"), INSERT_LESSON, "fr", 140, 70),
        (sounds.synth, folder(tree, "_Sound", "whoosh.mp3"),
         ["synth", "0.35", "pinknoise", "bandpass", "1800", "1200", "fade", "0.1", "0.35", "0.2", "vol", "0.5"]),
    ]
