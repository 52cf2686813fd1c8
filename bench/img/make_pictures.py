#!/usr/bin/env python3
"""The 1024 x 768 picture of the decoding benchmarks, as PNG and as JPEG (quality 90):
smooth gradients with some detail, like a course background.

    make_pictures.py OUTDIR"""

import math
import os
import sys

from PIL import Image

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
im = Image.new("RGB", (1024, 768))
px = im.load()
for y in range(768):
    for x in range(1024):
        ripple = int(40 * math.sin(x / 23.0) * math.cos(y / 17.0))
        px[x, y] = ((x * 255 // 1023 + ripple) % 256, (y * 255 // 767) % 256, ((x + y) // 7 + ripple) % 256)
im.save(os.path.join(out, "picture.png"))
im.save(os.path.join(out, "picture.jpg"), quality=90)
