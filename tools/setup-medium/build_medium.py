#!/usr/bin/python3
"""Builds the sample installation medium.

  build_medium.py OUT --setup BIN --resources RES --lang DIR --standin BIN
                  [--program BIN [--beside PATH ...] [--empty NAME ...]] [--course DIR]

OUT/Setup holds the installer, its resource file, Setup.Inf (every key used), the language
modules FRA and ANG in Lan, the background picture and looping sound in Medias, the
uninstaller's stand-in and the file sets (Tovi1 with bin, Common and an empty Records folder;
Extras). Bin holds the course program given with --program, the files it loads from its own
folder (--beside; a folder keeps its name) and the empty folders it writes in (--empty), else
the stand-in. OUT/Cd1Standard and OUT/Cd1Lesson are the content discs: the sample course's
standard and lesson discs when --course names its built tree, whose hard-disk part then goes
into Tovi1, otherwise small discs with their markers. Names keep mixed case, as on a disc.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw


def write_ini(path, sections, encoding="cp1252"):
    with open(path, "w", encoding=encoding, newline="\r\n") as out:
        for name, keys in sections:
            out.write("[%s]\n" % name)
            for key, value in keys:
                out.write("%s=%s\n" % (key, value))
            out.write("\n")


def folder_size_kb(folder):
    total = 0
    for root, _, files in os.walk(folder):
        for name in files:
            total += os.path.getsize(os.path.join(root, name))
    return total // 1024 + 1


def draw_picture(path):
    """A morning landscape: a sky gradient, a sun, two hills and a house."""
    width, height = 800, 600
    image = Image.new("RGB", (width, height))
    d = ImageDraw.Draw(image)
    for y in range(height):
        t = y / height
        d.line([(0, y), (width, y)], fill=(int(90 + 120 * t), int(160 + 70 * t), 250))
    d.ellipse([600, 60, 720, 180], fill=(255, 220, 60))
    d.ellipse([-200, 380, 500, 900], fill=(70, 170, 70))
    d.ellipse([300, 420, 1100, 1000], fill=(50, 140, 60))
    d.rectangle([140, 330, 300, 460], fill=(230, 200, 150))
    d.polygon([(120, 335), (220, 250), (320, 335)], fill=(190, 50, 40))
    d.rectangle([200, 390, 240, 460], fill=(120, 70, 30))
    d.rectangle([160, 350, 190, 380], fill=(140, 200, 250))
    image.save(path)


def make_sound(path, work):
    """A short tune that loops: eight plucked notes."""
    notes = [523.25, 659.25, 783.99, 659.25, 587.33, 698.46, 880.00, 698.46]
    parts = []
    for i, frequency in enumerate(notes):
        part = os.path.join(work, "note%d.wav" % i)
        subprocess.run(["sox", "-n", "-r", "22050", "-b", "16", "-c", "1", part, "synth", "0.25", "pluck",
                        str(frequency), "vol", "0.4"], check=True)
        parts.append(part)
    subprocess.run(["sox"] + parts + [path], check=True)


def copy_tree(source, target):
    if os.path.isdir(source):
        shutil.copytree(source, target, dirs_exist_ok=True, symlinks=False)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out")
    parser.add_argument("--setup", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--lang", required=True)
    parser.add_argument("--standin", required=True)
    parser.add_argument("--program")
    parser.add_argument("--beside", action="append", default=[])
    parser.add_argument("--empty", action="append", default=[])
    parser.add_argument("--course")
    args = parser.parse_args(argv)

    out = os.path.abspath(args.out)
    work = out + ".building"
    shutil.rmtree(work, ignore_errors=True)
    setup = os.path.join(work, "Setup")
    files = os.path.join(setup, "Tovi1")
    for folder in ("Lan", "Medias", "Extras", os.path.join("Tovi1", "Bin"), os.path.join("Tovi1", "Common"),
                   os.path.join("Tovi1", "Records")):
        os.makedirs(os.path.join(setup, folder), exist_ok=True)

    shutil.copy2(args.setup, os.path.join(setup, "setup"))
    shutil.copy2(args.resources, os.path.join(setup, "setup.res"))
    for code in ("FRA", "ANG"):
        shutil.copy2(os.path.join(args.lang, code + ".lan"), os.path.join(setup, "Lan", code + ".lan"))
    shutil.copy2(args.standin, os.path.join(setup, "UnSetup.exe"))
    shutil.copy2(args.program or args.standin, os.path.join(files, "Bin", "tovi"))
    for path in args.beside if args.program else []:
        target = os.path.join(files, "Bin", os.path.basename(path))
        if os.path.isdir(path):
            copy_tree(path, target)
        elif os.path.exists(path):
            shutil.copy2(path, target)
    for name in args.empty if args.program else []:
        os.makedirs(os.path.join(files, "Bin", name), exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        make_sound(os.path.join(setup, "Medias", "sound.wav"), scratch)
    draw_picture(os.path.join(setup, "Medias", "picture.png"))
    icon = Image.new("RGBA", (48, 48), (0, 0, 0, 0))
    ImageDraw.Draw(icon).ellipse([2, 2, 45, 45], fill=(220, 40, 40), outline=(0, 0, 0))
    icon.save(os.path.join(files, "Bin", "tovi.png"))
    with open(os.path.join(setup, "Extras", "ReadMe.TXT"), "w", newline="\r\n") as readme:
        readme.write("Tovi English: the course for young children.\n")

    course = os.path.abspath(args.course) if args.course else None
    standard = os.path.join(work, "Cd1Standard")
    lesson = os.path.join(work, "Cd1Lesson")
    if course and os.path.isdir(os.path.join(course, "D")):
        copy_tree(os.path.join(course, "D"), standard)
        copy_tree(os.path.join(course, "E"), lesson)
        # The installation folder is the course's hard-disk folder.
        copy_tree(os.path.join(course, "C", "Tovi"), files)
    os.makedirs(standard, exist_ok=True)
    os.makedirs(lesson, exist_ok=True)
    if not os.path.exists(os.path.join(standard, "ChangeCD_Standard.ini")):
        write_ini(os.path.join(standard, "ChangeCD_Standard.ini"), [("CD", [("NAME", "Standard")])])
        os.makedirs(os.path.join(standard, "Home", "_Image"), exist_ok=True)
        Image.new("RGB", (64, 48), (200, 120, 60)).save(os.path.join(standard, "Home", "_Image", "Menu.png"))
    if not os.path.exists(os.path.join(lesson, "ChangeCD_Lesson.ini")):
        write_ini(os.path.join(lesson, "ChangeCD_Lesson.ini"), [("CD", [("NAME", "Lesson")])])
    if not os.path.exists(os.path.join(files, "Common", "Common_fr.ini")):
        write_ini(os.path.join(files, "Common", "Common_fr.ini"),
                  [("CDMessage", [("CDMessage3", "Le disque des jeux n'est pas dans le lecteur.")])], "utf-8")

    # The course's profile: the installer writes the paths, the level, the room for the
    # recordings and the accent; the location code and the speech settings stay.
    write_ini(os.path.join(files, "Bin", "Tovi.ini"), [
        ("MAIN", [("LEVEL", 1), ("PATHMAIN", "D:\\"), ("PATHLESSON", "E:\\"), ("PATHHD", "C:\\Tovi"),
                  ("STORINGSIZE", 30), ("RECVOLUME", -1), ("OUTVOLUME", -1), ("LOC", "fr")]),
        ("SPEECH", [("ENGINE", "LernoutHauspie"), ("SOURCE", "default"), ("LANGAGE", 0)]),
    ])

    write_ini(os.path.join(setup, "Setup.Inf"), [
        ("MAIN", [
            ("LAN_EXTENSION", ".lan"), ("PRODUCT", "Tovi English"),
            ("SCREENWELCOME", 1), ("SCREENTYPE", 1), ("SCREENRECAPITULATIF", 1),
            ("SCREENCOPY", 1), ("SCREENPATCH", 0), ("SCREENEND", 1),
            ("DEFAULTTYPE", 0), ("COPYDISK2", 0), ("SIZEDISK2", folder_size_kb(standard)),
            ("COURSELAN", "UK"), ("SELECTLANGUAGE", 1), ("CDNUMBER", 1),
            ("PATCHDXMEDIA", 0), ("PATCHDIRECTX", 0), ("DIRECTXVERSIONMINI", 7), ("DIRECTXREVISIONMINI", 0),
            ("DIRECTORY", "C:\\Morvane"), ("UNINSTALLKEY", "Tovi English CD1"), ("REGISTRYKEY", "Tovi"),
            ("AUTOBOOTKEY", "$TARGETDIR$bin\\tovi"),
            ("USERSPACEMINI", 10), ("USERSPACEDEFAULT", 30), ("USERSPACEMAXI", 200),
        ]),
        ("LAN", [("DEFAULT", "ANG"), ("AME", "ANG")]),
        ("DECOMP", [("FILESET", "Tovi#\\*.*?D|Extras\\*.TXT?sv|")]),
        ("DELETE", [("FILES", "bin\\*.log;bin\\err.txt"), ("PATHS", "Records;Temp"),
                    ("KEEPFILES", "Records\\*.wav"), ("KEEPPATHS", "$TARGETDIR$Records")]),
        ("DEFAULT", [("GRP", "Morvane"), ("TXTTOVI", "Tovi English"), ("TXTUNINSTALL", "Uninstall Tovi English")]),
        ("FRA", [("GRP", "Morvane"), ("TXTTOVI", "Tovi Anglais"), ("TXTUNINSTALL", "D\u00e9sinstaller Tovi Anglais")]),
        ("ANG", [("TXTTOVI", "Tovi English")]),
    ])

    shutil.rmtree(out, ignore_errors=True)
    os.rename(work, out)


if __name__ == "__main__":
    main(sys.argv[1:])
