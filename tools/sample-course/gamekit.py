"""What the games' sample content shares; games.py and every games_*.py import it.

    common_pictures(tree)       the Common pictures every game uses: "Pero4Tete" (the listening
                                picture, 4 frames one per row: idle, listening, accepted, refused)
                                and "BtnRobotDef" (the robot button, 3 state frames one per row)
    common_sound_jobs(tree)     [(function, args...)] for the Common sounds: "BtnRobotDef" (the
                                robot button's own sound) and "Complete" (a picture finished)
    menu(first)                 -> (sections, next button number): the game's image menu, to
                                which the program adds the level and help buttons, with its
                                "stop" button as BUTTON#first
    game_ini(tree, game, sections, level=1)
                                writes Exercise\\<game>\\<game>.ini, the game's screen and
                                description file, on that world's standard disc
    game_path(tree, game, *parts, level=1)
                                a file of Exercise\\<game> on that world's standard disc, its
                                folders made. The City's and the World's discs (levels 2, 3) see
                                the first disc's folders through links: a file given there is
                                the world's own, the rest of the folder still the first disc's.
    speech_jobs(folder, name, words, wav=False)
                                [(function, args...)] for the teacher saying the words into
                                <folder>/<name>_UK.mp3 (en-gb) and <name>_US.mp3 (en-us), or
                                .wav files with wav

Worlds are the course levels: 1 Home, 2 City, 3 World.
"""

import os

import choosing
import course
import paint
import sounds

LISTEN_FRAME = (84, 84)
ROBOT_FRAME = (72, 72)

# The listening picture's frames: ring colour and symbol.
LISTEN_STATES = [
    ((200, 200, 210), (120, 120, 140), "\U0001F442"),  # idle
    ((140, 200, 255), (30, 110, 230), "\U0001F3A4"),   # listening
    ((150, 235, 130), (40, 160, 50), "\u2714"),         # accepted
    ((255, 160, 150), (220, 50, 50), "\u2716"),         # refused
]


def listening_picture():
    frames = []
    for top, bottom, symbol in LISTEN_STATES:
        frame = paint.panel(LISTEN_FRAME, 40, top, bottom, border=(255, 255, 255), border_width=4, margin=2)
        paint.paste_centred(frame, paint.emoji(symbol, (50, 50)), (LISTEN_FRAME[0] / 2, LISTEN_FRAME[1] / 2))
        frames.append(paint.no_pure_black(frame))
    return paint.stack(frames)


def common_pictures(tree):
    common = lambda name: tree.path(tree.hd, "Common", "_Image", name + ".png")
    paint.save_rgba(listening_picture(), common("Pero4Tete"))
    paint.save_rgba(course.button_sheet(ROBOT_FRAME, (200, 220, 235), (90, 120, 150), "\U0001F916", 3),
                    common("BtnRobotDef"))


def common_sound_jobs(tree):
    common = lambda name: tree.path(tree.hd, "Common", "_Sound", name + ".mp3")
    return [
        (sounds.mix, common("BtnRobotDef"), [
            [0.0, ["synth", "0.12", "square", "520", "vol", "0.25", "fade", "0", "0.12", "0.03"]],
            [0.14, ["synth", "0.12", "square", "780", "vol", "0.25", "fade", "0", "0.12", "0.03"]],
        ]),
        (sounds.mix, common("Complete"), [
            [0.0, ["synth", "0.18", "pluck", "C5", "vol", "0.5"]],
            [0.16, ["synth", "0.18", "pluck", "E5", "vol", "0.5"]],
            [0.32, ["synth", "0.18", "pluck", "G5", "vol", "0.5"]],
            [0.48, ["synth", "0.6", "pluck", "C6", "fade", "0", "0.6", "0.4", "vol", "0.6"]],
        ]),
    ]


def menu(first):
    sections = course.menu_sections()
    name, _, _, action = course.MENU_ITEMS[0]
    sections.append(("BUTTON#%d" % first, [("TYPE", "image"), ("MENU", "true"), ("DIR", "\\Home"),
                                           ("FILE", name), ("STATES", "3"), ("LEFTBUTTONUP", action)]))
    return sections, first + 1


def _own_folder(folder, root):
    """Makes every folder from root down to folder a real one: a linked folder becomes a
    folder of links to what it held."""
    relative = os.path.relpath(folder, root)
    current = root
    for part in [] if relative == "." else relative.split(os.sep):
        current = os.path.join(current, part)
        if os.path.islink(current):
            target = os.path.realpath(current)
            os.unlink(current)
            os.makedirs(current)
            for entry in sorted(os.listdir(target)):
                os.symlink(os.path.relpath(os.path.join(target, entry), current), os.path.join(current, entry))
        else:
            os.makedirs(current, exist_ok=True)


def game_path(tree, game, *parts, level=1):
    root = choosing.main_root(tree, level)
    path = os.path.join(root, "Exercise", game, *parts)
    if level == 1:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        return path
    _own_folder(os.path.dirname(path), root)
    if os.path.islink(path):
        os.unlink(path)
    return path


def game_ini(tree, game, sections, level=1):
    course.write_ini(game_path(tree, game, game + ".ini", level=level), sections)


def speech_jobs(folder, name, words, wav=False):
    """The teacher saying words in both accents, as <name>_UK and <name>_US (MP3, or WAVE)."""
    os.makedirs(folder, exist_ok=True)
    speak, extension = (sounds.speak_wav, "wav") if wav else (sounds.speak, "mp3")
    return [(speak, os.path.join(folder, "%s_%s.%s" % (name, accent, extension)), words, voice)
            for accent, voice in (("UK", "en-gb"), ("US", "en-us"))]
