#!/usr/bin/env python3
"""Runs imgdump on pictures of every format and checks what it prints and writes against
PIL's reading of the same pictures; a file that is no picture must write nothing.

    check_imgdump.py IMGDUMP FIXTURES"""

import os
import subprocess
import sys
import tempfile

from PIL import Image

imgdump, fixtures = sys.argv[1], sys.argv[2]
cases = {"png_rgba8.png": 32, "png_pal4.png": 4, "bmp_rle8.bmp": 8, "gif_transparent.gif": 8,
         "pcx_24.pcx": 24, "jpg_grey.jpg": 24, "png_grey16.png": 8}
failures = 0
with tempfile.TemporaryDirectory() as tmp:
    for name, bpp in cases.items():
        out = os.path.join(tmp, name + ".out.png")
        run = subprocess.run([imgdump, os.path.join(fixtures, name), out], capture_output=True, text=True)
        source = Image.open(os.path.join(fixtures, name))
        source.load()
        if source.mode in ("I;16", "I"):
            source = source.point(lambda v: v / 256).convert("L")
        want = source.convert("RGBA") if bpp == 32 else source.convert("RGB")
        line = "%d %d %d" % (want.width, want.height, bpp)
        if run.returncode != 0 or run.stdout.strip() != line:
            print("%s: printed %r (exit %d), expected %r" % (name, run.stdout, run.returncode, line))
            failures += 1
            continue
        got = Image.open(out)
        opaque = bpp == 32 or got.getchannel("A").getextrema() == (255, 255)
        same = got.tobytes() == want.tobytes() if bpp == 32 else got.convert("RGB").tobytes() == want.tobytes()
        if got.mode != "RGBA" or not same or not opaque:
            print("%s: the PNG written differs (%s, opaque %s)" % (name, got.mode, opaque))
            failures += 1
    junk = os.path.join(tmp, "junk.png")
    open(junk, "wb").write(b"this is no picture at all")
    out = os.path.join(tmp, "junk.out.png")
    run = subprocess.run([imgdump, junk, out], capture_output=True, text=True)
    if run.returncode == 0 or os.path.exists(out) or "cannot read" not in run.stderr:
        print("junk: exit %d, output %s, message %r" % (run.returncode, os.path.exists(out), run.stderr))
        failures += 1
    # A valid picture whose 32-bit copy is beyond the library's size cap: a clear error,
    # no output, no crash.
    huge = os.path.join(tmp, "huge.png")
    Image.new("L", (8200, 8200), 128).save(huge)
    out = os.path.join(tmp, "huge.out.png")
    run = subprocess.run([imgdump, huge, out], capture_output=True, text=True)
    if run.returncode != 1 or os.path.exists(out) or "too large" not in run.stderr:
        print("huge: exit %d, output %s, message %r" % (run.returncode, os.path.exists(out), run.stderr))
        failures += 1
    out = os.path.join(tmp, "missing.out.png")
    run = subprocess.run([imgdump, os.path.join(tmp, "missing.png"), out], capture_output=True, text=True)
    if run.returncode == 0 or os.path.exists(out):
        print("missing: exit %d" % run.returncode)
        failures += 1
sys.exit(1 if failures else 0)
