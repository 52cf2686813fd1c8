"""The dance game's content: its screen and description file, the stage, the move buttons
of both dancers, the play button of the City (4 frames) and of the World (3 frames) on
their own discs, the moves' ANIv10 animations of 1024 x 768 frames (written by the
program's own writer), the moves' sounds, "Serie", the music "Dance1".."Dance5" and the
teacher saying each move.

usage: games_dance.py <folder> <aniwrite>
"""

import math
import os
import sys
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageDraw

import course
import gamekit
import mascot
import paint
import sounds

W, H = course.W, course.H
GAME = "Dance"
BUTTON = (84, 84)

# animation name, word, sound, emoji of the button: both sets with the World's rows.
MOVES = [
    ("myb_Dance", "Dance", "Dance", "\U0001F483"), ("myb_Jump", "Jump", "Jump", "\U0001F998"),
    ("myb_Run", "Run", "Run", "\U0001F3C3"), ("myb_Walk", "Walk", "Move", "\U0001F6B6"),
    ("myb_Hop", "Hop", "Jump", "\U0001F407"), ("myb_Clap", "Clap", "Clap", "\U0001F44F"),
    ("myb_Pull", "Pull", "Pull", "\U0001F9F2"), ("myb_Push", "Push", "Push", "\U0001F6D2"),
    ("myb_Sit_down", "Sit down", "Sit", "\U0001FA91"), ("myb_Stand_up", "Stand up", "Up", "\U0001F9CD"),
    ("myb_Fly", "Fly", "Fly", "\U0001F54A"),
    ("wai_Jump_over_the_box", "Jump over the box", "JumpOver", "\u2934"),
    ("wai_Get_under_the_box", "Get under the box", "Down", "\u2B07"),
    ("wai_Get_in_the_box", "Get in the box", "Jump", "\U0001F4E5"),
    ("wai_Get_out_of_the_box", "Get out of the box", "JumpOver", "\U0001F4E4"),
    ("wai_Move_left", "Move left", "Move", "\u2B05"), ("wai_Move_right", "Move right", "Move", "\u27A1"),
    ("wai_Lift_the_box_up", "Lift the box up", "Pull", "\u2B06"),
    ("wai_Put_the_box_down", "Put the box down", "Fall", "\U0001F4E6"),
    ("wai_Get_on_the_box", "Get on the box", "Jump", "\U0001F51D"),
    ("wai_Get_off_the_box", "Get off the box", "JumpOver", "\U0001F51A"),
    ("wai_Move_forward", "Move forward", "Move", "\u23E9"), ("wai_Move_back", "Move back", "Move", "\u23EA"),
]
ENTRANCES = ["myb_Entrance", "myb_Exit", "wai_Entrance", "wai_Exit"]
SOUNDS = {
    "Dance": ["synth", "0.5", "pluck", "C5", "pluck", "E5", "vol", "0.4"],
    "Jump": ["synth", "0.3", "sine", "300:900", "fade", "0", "0.3", "0.1", "vol", "0.4"],
    "Run": ["synth", "0.4", "brownnoise", "tremolo", "12", "90", "vol", "0.4"],
    "Move": ["synth", "0.3", "pinknoise", "fade", "0.05", "0.3", "0.2", "lowpass", "800", "vol", "0.4"],
    "Clap": ["synth", "0.08", "whitenoise", "fade", "0", "0.08", "0.07", "vol", "0.6"],
    "Pull": ["synth", "0.4", "sawtooth", "200:120", "fade", "0", "0.4", "0.2", "vol", "0.3"],
    "Push": ["synth", "0.4", "sawtooth", "120:200", "fade", "0", "0.4", "0.2", "vol", "0.3"],
    "Sit": ["synth", "0.3", "sine", "500:200", "fade", "0", "0.3", "0.1", "vol", "0.4"],
    "Up": ["synth", "0.3", "sine", "200:500", "fade", "0", "0.3", "0.1", "vol", "0.4"],
    "Fly": ["synth", "0.6", "sine", "600:1200", "tremolo", "6", "60", "vol", "0.3"],
    "JumpOver": ["synth", "0.4", "sine", "300:1000", "fade", "0", "0.4", "0.2", "vol", "0.4"],
    "Down": ["synth", "0.4", "sine", "800:250", "fade", "0", "0.4", "0.2", "vol", "0.4"],
    "Fall": ["synth", "0.35", "brownnoise", "fade", "0", "0.35", "0.3", "lowpass", "400", "vol", "0.7"],
    "Serie": ["synth", "0.2", "pluck", "G5", "fade", "0", "0.2", "0.15", "vol", "0.5"],
}
NOTES = [["C4", "E4", "G4", "E4"], ["D4", "F4", "A4", "F4"], ["E4", "G4", "B4", "G4"], ["C4", "F4", "A4", "C5"],
         ["G4", "B4", "D5", "B4"]]
# Palette of the animations: 0 is left out when a frame is drawn.
PALETTE = [(0, 0, 0), (250, 200, 160), (230, 70, 90), (60, 90, 200), (90, 60, 40), (200, 150, 80), (255, 255, 255)]


def game(tree, *parts, level=1):
    return gamekit.game_path(tree, GAME, *parts, level=level)


def stage():
    im = paint.vertical_gradient((W, H), [(0, (60, 30, 90)), (0.55, (150, 70, 150)), (1, (90, 40, 100))])
    draw = ImageDraw.Draw(im)
    draw.rectangle([0, 520, W, H], fill=(120, 80, 50, 255))
    for x in range(0, W, 64):
        draw.line([(x, 520), (x - 120, H)], fill=(100, 65, 40, 255), width=3)
    for i, x in enumerate(range(60, W, 130)):
        colour = [(255, 230, 120), (120, 220, 255), (255, 140, 200)][i % 3]
        beam = Image.new("RGBA", (W, H), (0, 0, 0, 0))
        ImageDraw.Draw(beam).polygon([(x, 0), (x - 70, 520), (x + 70, 520)], fill=colour + (50,))
        im.alpha_composite(beam)
    return im


def dancer(draw, x, y, arms, legs, box=None):
    """A child in 8-bit indices: head, shirt, trousers, arms and legs at angles."""
    if box:
        bx, by = box
        draw.rectangle([bx - 70, by - 100, bx + 70, by], fill=5, outline=4, width=4)
    draw.ellipse([x - 34, y - 200, x + 34, y - 132], fill=1, outline=4, width=3)
    draw.rectangle([x - 30, y - 132, x + 30, y - 50], fill=2)
    for side, angle in ((-1, arms), (1, arms)):
        a = math.radians(angle)
        draw.line([(x + side * 30, y - 120), (x + side * (30 + 60 * math.cos(a)), y - 120 - 60 * math.sin(a))],
                  fill=1, width=14)
    for side, angle in ((-1, legs), (1, legs)):
        a = math.radians(angle)
        draw.line([(x + side * 14, y - 50), (x + side * (14 + 70 * math.sin(a)), y - 50 + 70 * math.cos(a))],
                  fill=3, width=18)


def frames_for(name, index):
    """Six 1024 x 768 frames; each move moves its own way around the stage's middle."""
    frames = []
    box = name.startswith("wai_")
    for f in range(6):
        im = Image.new("P", (W, H), 0)
        im.putpalette([c for rgb in PALETTE for c in rgb] + [0] * (768 - 3 * len(PALETTE)))
        draw = ImageDraw.Draw(im)
        phase = math.sin(math.pi * f / 5)
        x = 512 + int(60 * math.sin(2 * math.pi * f / 6 + index))
        y = 600 - int((50 if "Jump" in name or "Hop" in name or "Fly" in name else 15) * phase)
        arms = -30 + int(120 * phase) if index % 2 else 60 - int(90 * phase)
        legs = 10 + int(20 * phase)
        dancer(draw, x, y, arms, legs, box=(420 if f % 2 else 600, 600) if box else None)
        frames.append(im)
    return frames


def play_button(states):
    return paint.no_pure_black(course.button_sheet((96, 96), (255, 200, 120), (230, 110, 40), "\u25B6", states))


def pictures(tree, aniwrite):
    paint.save_rgb(stage(), game(tree, "_Image", GAME + ".png"))
    for name, _, _, symbol in MOVES:
        sheet = course.button_sheet(BUTTON, (210, 190, 255), (120, 80, 210), symbol, 3)
        paint.save_rgba(paint.no_pure_black(sheet), game(tree, "_Image", name + ".png"))
    for i, (name, _, _, _) in enumerate(MOVES):
        mascot.write_ane(aniwrite, game(tree, "_Animation", name + ".ane"), frames_for(name, i), name)
    for i, name in enumerate(ENTRANCES):
        mascot.write_ane(aniwrite, game(tree, "_Animation", name + ".ane"), frames_for(name, i), name)


def sound_jobs(tree):
    jobs = [(sounds.synth, game(tree, "_Sound", name + ".mp3"), effects) for name, effects in SOUNDS.items()]
    for k, notes in enumerate(NOTES, 1):
        parts = [[0.25 * i + j, ["synth", "0.22", "pluck", n, "vol", "0.35"]] for j in (0, 1, 2) for i, n in
                 enumerate(notes)]
        jobs.append((sounds.mix, game(tree, "_Music", "Dance%d.mp3" % k), parts))
    folder = os.path.dirname(game(tree, "_SpeechTeach", "x"))
    for name, word, _, _ in MOVES:
        jobs += gamekit.speech_jobs(folder, name, word)
    return jobs


def description(tree):
    menu, _ = gamekit.menu(1)
    gamekit.game_ini(tree, GAME, [("BACKGROUND", [("FILE", GAME)])] + menu + [("Timer", [("GameTime", 60)])])


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: games_dance.py <folder> <aniwrite>")
    tree = course.Tree(sys.argv[1])
    with ThreadPoolExecutor(max_workers=4) as speech:
        pending = [speech.submit(job[0], *job[1:]) for job in sound_jobs(tree)]
        pictures(tree, sys.argv[2])
        description(tree)
        for f in pending:
            f.result()
    # The play button's frames change by world: each of those discs has its own, made last
    # so that its folder links everything else of the first disc's.
    paint.save_rgba(play_button(4), game(tree, "_Image", "BttunPlay.png", level=2))
    paint.save_rgba(play_button(3), game(tree, "_Image", "BttunPlay.png", level=3))


if __name__ == "__main__":
    main()
