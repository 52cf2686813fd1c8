"""Cursors of the sample course: the six cursor files the window system shows (".cur" and
".ani", written here byte by byte) and the pictures the program composes its drawn cursors
from: the child's avatar for each level, the bomb that burns down and its explosion.

Every picture is drawn at four times its size and reduced, so that edges are smooth.
"""

import math
import struct

from PIL import Image, ImageDraw

import entering
import paint

SS = 4


# ---------------------------------------------------------------------------------------
# Cursor files

def _dib(im):
    """The picture of one cursor resource: 32-bit colour rows and the AND mask, bottom-up."""
    im = im.convert("RGBA")
    w, h = im.size
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    mask_rows = []
    stride = ((w + 31) // 32) * 4
    px = im.load()
    for y in range(h - 1, -1, -1):
        row = bytearray()
        mask = bytearray(stride)
        for x in range(w):
            r, g, b, a = px[x, y]
            row += bytes((b, g, r, a))
            if a == 0:
                mask[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
        mask_rows.append(bytes(mask))
    return header + b"".join(rows) + b"".join(mask_rows)


def cur_bytes(im, hotspot):
    body = _dib(im)
    w, h = im.size
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, hotspot[0], hotspot[1], len(body), 6 + 16)
    return directory + entry + body


def write_cur(path, im, hotspot):
    with open(path, "wb") as f:
        f.write(cur_bytes(im, hotspot))


def write_ani(path, frames, hotspot, jiffies):
    """An animated cursor: the frames in order, each shown 'jiffies' sixtieths of a second."""
    w, h = frames[0].size
    anih = struct.pack("<IIIIIIIII", 36, len(frames), len(frames), w, h, 32, 1, jiffies, 1)
    icons = b""
    for im in frames:
        data = cur_bytes(im, hotspot)
        icons += b"icon" + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")
    fram = b"fram" + icons
    chunks = b"anih" + struct.pack("<I", len(anih)) + anih + b"LIST" + struct.pack("<I", len(fram)) + fram
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"ACON" + chunks)


def _canvas(size=32):
    big = Image.new("RGBA", (size * SS, size * SS), (0, 0, 0, 0))
    return big, ImageDraw.Draw(big)


def _reduce(big, size=32):
    return big.resize((size, size), Image.LANCZOS)


def scroll_arrow(right):
    """A fat orange arrow with a white rim: the panorama scrolls that way."""
    big, d = _canvas()
    s = SS
    pts = [(2, 16), (14, 4), (14, 11), (29, 11), (29, 21), (14, 21), (14, 28)]
    if right:
        pts = [(31 - x, y) for x, y in pts]
    d.polygon([(x * s, y * s) for x, y in pts], fill=(255, 255, 255, 255))
    shrink = lambda p: (16 + (p[0] - 16) * 0.8, 16 + (p[1] - 16) * 0.78)
    d.polygon([(x * s, y * s) for x, y in map(shrink, pts)], fill=(250, 140, 40, 255))
    return _reduce(big)


def magic_wand():
    """The default pointer: a wand from the lower right with a star at its tip (the hot spot)."""
    big, d = _canvas()
    s = SS
    d.line([(9 * s, 9 * s), (28 * s, 28 * s)], fill=(255, 255, 255, 255), width=6 * s)
    d.line([(9 * s, 9 * s), (28 * s, 28 * s)], fill=(110, 70, 200, 255), width=4 * s)
    d.line([(24 * s, 24 * s), (28 * s, 28 * s)], fill=(255, 255, 255, 255), width=4 * s)
    star = []
    for i in range(10):
        r = (8 if i % 2 == 0 else 3.4) * s
        a = -math.pi / 2 + i * math.pi / 5
        star.append((8 * s + r * math.cos(a), 8 * s + r * math.sin(a)))
    d.polygon(star, fill=(255, 210, 40, 255), outline=(255, 255, 255, 255))
    d.ellipse([1 * s, 1 * s, 3.5 * s, 3.5 * s], fill=(255, 255, 255, 255))
    return _reduce(big)


def target():
    big, d = _canvas()
    s = SS
    for r, c in ((15, (255, 255, 255)), (13, (230, 50, 60)), (9.5, (255, 255, 255)), (6, (230, 50, 60)),
                 (2.5, (255, 255, 255))):
        d.ellipse([(16 - r) * s, (16 - r) * s, (16 + r) * s, (16 + r) * s], fill=c + (255,))
    return _reduce(big)


def alarm(angle, shake=0, ring=False):
    """An alarm clock: its hand at 'angle' degrees, shaken sideways, with ringing lines."""
    big, d = _canvas()
    s = SS
    cx, cy = 16 + shake, 17
    for bx in (-8, 8):
        d.ellipse([(cx + bx - 5) * s, 2 * s, (cx + bx + 5) * s, 10 * s], fill=(240, 70, 70, 255),
                  outline=(255, 255, 255, 255), width=s)
    d.line([((cx - 8) * s, 26 * s), ((cx - 11) * s, 30 * s)], fill=(90, 60, 60, 255), width=2 * s)
    d.line([((cx + 8) * s, 26 * s), ((cx + 11) * s, 30 * s)], fill=(90, 60, 60, 255), width=2 * s)
    d.ellipse([(cx - 12) * s, (cy - 12) * s, (cx + 12) * s, (cy + 12) * s], fill=(255, 255, 255, 255))
    d.ellipse([(cx - 10.5) * s, (cy - 10.5) * s, (cx + 10.5) * s, (cy + 10.5) * s], fill=(240, 70, 70, 255))
    d.ellipse([(cx - 8) * s, (cy - 8) * s, (cx + 8) * s, (cy + 8) * s], fill=(255, 250, 235, 255))
    a = math.radians(angle - 90)
    d.line([(cx * s, cy * s), ((cx + 6.5 * math.cos(a)) * s, (cy + 6.5 * math.sin(a)) * s)],
           fill=(60, 50, 80, 255), width=int(1.8 * s))
    d.line([(cx * s, cy * s), (cx * s, (cy - 4.5) * s)], fill=(60, 50, 80, 255), width=int(2.2 * s))
    if ring:
        for side in (-1, 1):
            x = cx + side * 14
            d.arc([(x - 3) * s, (cy - 8) * s, (x + 3) * s, (cy + 8) * s], 100 if side < 0 else -80,
                  260 if side < 0 else 80, fill=(255, 200, 40, 255), width=int(1.5 * s))
    return _reduce(big)


def system_cursors(folder):
    write_cur(folder + "/ScrollLeft.cur", scroll_arrow(False), (2, 16))
    write_cur(folder + "/ScrollRight.cur", scroll_arrow(True), (29, 16))
    write_cur(folder + "/Magic.cur", magic_wand(), (2, 2))
    write_cur(folder + "/Target.cur", target(), (16, 16))
    write_ani(folder + "/AlarmFast.ani", [alarm(a) for a in range(0, 360, 45)], (16, 17), 6)
    write_ani(folder + "/AlarmRing.ani", [alarm(0, sx, True) for sx in (-1.5, 1.5, -1.5, 1.5)], (16, 17), 4)


# ---------------------------------------------------------------------------------------
# The avatar the drawn cursors show

# The picture's size, in design pixels, per level; the pointer's tip is the hot spot.
SIZE = {1: (100, 116), 2: (92, 112), 3: (88, 112)}
HEAD = {1: 36, 2: 34, 3: 34}
# Level 1: where the head layer goes on each body (the accessory follows 5 right, 9 down).
HEAD_AT = [(25, 10), (33, 21), (43, 11), (41, 20), (36, 17), (47, 19)]
HEAD_AT_2 = (21, 8)     # level 2: the face layer
HAIR_AT_2 = (13, 0)     # level 2: the hat over it
HEAD_AT_3 = (30, 14)    # level 3: drawn inside full-size layers


def pointer(im, tip=(4, 4), length=26):
    """A white arrow with a dark rim; its tip is the cursor's hot spot."""
    big = Image.new("RGBA", (im.width * SS, im.height * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    x, y = tip
    pts = [(0, 0), (0, length * 0.78), (length * 0.22, length * 0.6), (length * 0.38, length * 0.92),
           (length * 0.5, length * 0.86), (length * 0.34, length * 0.55), (length * 0.6, length * 0.55)]
    pts = [((x + px) * SS, (y + py) * SS) for px, py in pts]
    d.polygon(pts, fill=(255, 255, 255, 255), outline=(50, 40, 80, 255), width=int(1.6 * SS))
    im.alpha_composite(big.resize(im.size, Image.LANCZOS))


def held_symbol(im, emoji, tip, size):
    """What the child holds at the pointer's place: a magnifier, a pointing finger, a brush."""
    pic = paint.emoji(emoji, (size, size))
    im.alpha_composite(pic, (max(0, tip[0] - 2), max(0, tip[1] - 2)))


def small_body(size, neck, index, arm="down"):
    """The child's body below a head whose chin is at 'neck': shirt, arms, trousers, shoes."""
    w, h = size
    top, bottom = entering.SHIRTS[index]
    trousers = entering.TROUSERS[index]
    big = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    cx, ny = neck
    s = SS
    torso = [(cx - 15) * s, (ny - 1) * s, (cx + 15) * s, (ny + 34) * s]
    for side in (-1, 1):
        lx = cx + side * 8
        d.rounded_rectangle([(lx - 6) * s, (ny + 30) * s, (lx + 6) * s, min(h - 6, ny + 62) * s], radius=5 * s,
                            fill=trousers + (255,))
        d.ellipse([(lx - 8 + side * 2) * s, min(h - 9, ny + 58) * s, (lx + 8 + side * 2) * s, min(h - 1, ny + 66) * s],
                  fill=(110, 70, 50, 255))
    # The arm that reaches the pointer goes up to the top left; the other hangs.
    left_end = {"down": (cx - 22, ny + 30), "up": (cx - 30, ny - 20)}[arm]
    d.line([((cx - 12) * s, (ny + 6) * s), (left_end[0] * s, left_end[1] * s)], fill=top + (255,), width=8 * s)
    d.ellipse([(left_end[0] - 4) * s, (left_end[1] - 4) * s, (left_end[0] + 4) * s, (left_end[1] + 4) * s],
              fill=entering.SKINS[0] + (255,))
    d.line([((cx + 12) * s, (ny + 6) * s), ((cx + 22) * s, (ny + 30) * s)], fill=top + (255,), width=8 * s)
    d.ellipse([(cx + 18) * s, (ny + 26) * s, (cx + 26) * s, (ny + 34) * s], fill=entering.SKINS[0] + (255,))
    d.rounded_rectangle(torso, radius=9 * s, fill=bottom + (255,))
    d.rounded_rectangle([torso[0] + 2 * s, torso[1], torso[2] - 2 * s, torso[3] - 10 * s], radius=8 * s,
                        fill=top + (255,))
    return big.resize(size, Image.LANCZOS)


def avatar(level, index, kind):
    """One avatar picture without its head: kind "Body" (the pointer), "Vocab" (a magnifier,
    over a word), "Action" (a pointing finger, over a button), "ColorMe" (a brush)."""
    w, h = SIZE[level]
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    hs = HEAD[level]
    hx, hy = {1: HEAD_AT[index], 2: HEAD_AT_2, 3: HEAD_AT_3}[level]
    tip = (4, 4) if level == 1 else (0, 0)
    arm = "down" if kind == "Body" else "up"
    im.alpha_composite(small_body((w, h), (hx + hs // 2, hy + hs - 2), index, arm))
    if kind == "Body":
        # Level 3 draws its pointer in the accessory layer, which only the ordinary cursor has.
        if level != 3:
            pointer(im, tip)
    elif kind == "Vocab":
        held_symbol(im, "\U0001F50D", tip, 26)
    elif kind == "Action":
        held_symbol(im, "\U0001F446", tip, 26)
    else:
        held_symbol(im, "\U0001F58C", tip, 28)
    return paint.no_pure_black(im)


def heads_strip(level, count):
    return paint.stack([entering.face(HEAD[level], entering.SKINS[i], entering.HAIRS[i], i) for i in range(count)])


def layer(level, picture, at):
    """A picture placed on a transparent layer of the avatar's size (level 3's layers)."""
    im = Image.new("RGBA", SIZE[level], (0, 0, 0, 0))
    im.alpha_composite(picture, at)
    return im


def level1(save):
    for i in range(6):
        for kind, name in (("Body", "Body%d"), ("Vocab", "Vocab%d"), ("Action", "Action%d"),
                           ("ColorMe", "ColorMeCD1_%d")):
            save(avatar(1, i, kind), name % (i + 1))
    save(heads_strip(1, 5), "Heads")
    # Glasses over the eyes: the layer goes 5 right and 9 down of the head.
    save(paint.stack([entering.glasses(i).resize((26, 13), Image.LANCZOS) for i in range(6)]), "Accessories")


def level2(save):
    for i in range(6):
        for kind, name in (("Body", "Body%d"), ("Vocab", "Vocab%d"), ("Action", "Action%d")):
            save(avatar(2, i, kind), name % (i + 1))
    for i in range(5):
        save(entering.face(HEAD[2], entering.SKINS[i], entering.HAIRS[i], i), "Face%d" % (i + 1))
    hats = ["\U0001F3A9", "\U0001F452", "\U0001F9E2", "\U0001F451", "\U0001F393", "\u26D1"]
    for i, hat in enumerate(hats):
        save(paint.no_pure_black(paint.emoji(hat, (50, 22))), "Hair%d" % (i + 1))


def level3(save):
    for i in range(6):
        save(avatar(3, i, "Body"), "Body%d" % (i + 1))
        save(avatar(3, i, "Vocab"), "Vocab%d" % (i + 1))
    hs = HEAD[3]
    save(paint.stack([layer(3, entering.face(hs, entering.SKINS[i], entering.HAIRS[i], i), HEAD_AT_3)
                      for i in range(8)]), "Heads")
    badges = ["\U0001F380", "\U0001F3C5", "\U0001F9E3", "\U0001F454", "\U0001F338", "\U0001F31F"]
    chest = (HEAD_AT_3[0] + hs // 2 - 9, HEAD_AT_3[1] + hs + 4)
    accessories = []
    for b in badges:
        im = layer(3, paint.emoji(b, (18, 18)), chest)
        pointer(im, (0, 0))
        accessories.append(im)
    save(paint.stack(accessories), "Accessories")
    # Over a button the child points, its badge on.
    actions = []
    for b in badges:
        im = layer(3, paint.emoji(b, (18, 18)), chest)
        held_symbol(im, "\U0001F446", (0, 0), 26)
        actions.append(im)
    save(paint.stack(actions), "Actions")


def bomb_frames(level):
    """Ten frames of a bomb whose fuse burns down, one per row, in the avatar's top-left part."""
    w, h = 40, 40
    frames = []
    for i in range(10):
        big = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
        d = ImageDraw.Draw(big)
        s = SS
        d.ellipse([4 * s, 12 * s, 30 * s, 38 * s], fill=(45, 45, 60, 255), outline=(255, 255, 255, 255), width=s)
        d.ellipse([9 * s, 17 * s, 15 * s, 23 * s], fill=(140, 140, 170, 255))
        d.rectangle([14 * s, 9 * s, 21 * s, 14 * s], fill=(90, 90, 110, 255))
        length = 16 * (1 - i / 10)
        end = (18 + length * 0.7, 9 - length * 0.6)
        d.line([(18 * s, 9 * s), (end[0] * s, end[1] * s)], fill=(200, 160, 100, 255), width=2 * s)
        for r, c in ((5, (255, 120, 30)), (3, (255, 220, 60)), (1.5, (255, 255, 220))):
            d.ellipse([(end[0] - r) * s, (end[1] - r) * s, (end[0] + r) * s, (end[1] + r) * s], fill=c + (255,))
        frames.append(big.resize((w, h), Image.LANCZOS))
    return paint.stack([paint.no_pure_black(f) for f in frames])


def boom_frames():
    """Ten frames of the bang: a star of fire that grows, then smoke that fades."""
    w, h = 80, 70
    frames = []
    for i in range(10):
        big = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
        d = ImageDraw.Draw(big)
        t = i / 9
        grow = min(1.0, 0.35 + t * 1.3)
        fade = int(255 * (1 - max(0, t - 0.5) * 1.8))
        cx, cy = w / 2 * SS, h / 2 * SS
        for radius, colour in ((34, (255, 120, 30)), (24, (255, 200, 60)), (12, (255, 250, 210))):
            pts = []
            for k in range(16):
                r = radius * grow * (1 if k % 2 == 0 else 0.55) * SS
                a = k * math.pi / 8
                pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
            d.polygon(pts, fill=colour + (max(fade, 0),))
        frames.append(big.resize((w, h), Image.LANCZOS))
    return paint.stack([paint.no_pure_black(f) for f in frames])


def burned(level):
    """The avatar after the bang: grey with soot and a little smoke."""
    im = avatar(level, 0, "Body").convert("LA").convert("RGBA")
    r, g, b, a = im.split()
    dark = Image.merge("RGBA", (r.point(lambda v: v // 3), g.point(lambda v: v // 3), b.point(lambda v: v // 3), a))
    d = ImageDraw.Draw(dark)
    for x, y, rad in ((30, 20, 8), (44, 10, 6), (56, 4, 4)):
        d.ellipse([x - rad, y - rad, x + rad, y + rad], fill=(150, 150, 160, 200))
    return paint.no_pure_black(dark)


def avatars(level, folder):
    """The drawn cursors' pictures of a level into its "_Cursor" folder."""
    save = lambda im, name: paint.save_rgba(im, "%s/%s.png" % (folder, name))
    {1: level1, 2: level2, 3: level3}[level](save)
    save(bomb_frames(level), "Bomb")
    save(boom_frames(), "Boom")
    save(burned(level), "Burned")
