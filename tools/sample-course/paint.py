"""Drawing helpers of the sample-course builder: gradients, rounded shapes, soft shadows,
emoji objects and texts in the course fonts, all in Pillow.

Shapes are drawn four times larger and reduced at the end, so that their edges are smooth.
Every picture is a pure function of its arguments: the course is the same on every build.
"""

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4  # supersampling factor of shapes

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
EMOJI_SIZE = 109  # the only size the colour emoji font has bitmaps for
ROUNDED_FONT = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
ROUNDED_FONT_REGULAR = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def rgba(colour, alpha=255):
    return tuple(colour[:3]) + (alpha,)


def vertical_gradient(size, stops):
    """An opaque picture whose colour runs down through the stops [(0..1, (r, g, b)), ...]."""
    w, h = size
    im = Image.new("RGBA", (w, h))
    draw = ImageDraw.Draw(im)
    for y in range(h):
        t = y / max(h - 1, 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                colour = lerp(c0, c1, (t - t0) / max(t1 - t0, 1e-9))
                break
        else:
            colour = stops[-1][1]
        draw.line([(0, y), (w, y)], fill=rgba(colour))
    return im


def radial_glow(size, centre, radius, colour, strength=255):
    """A transparent picture with a soft round glow of the colour."""
    w, h = size
    mask = Image.new("L", (w, h), 0)
    draw = ImageDraw.Draw(mask)
    steps = 24
    for i in range(steps):
        r = radius * (1 - i / steps)
        a = int(strength * (i + 1) / steps)
        draw.ellipse([centre[0] - r, centre[1] - r, centre[0] + r, centre[1] + r], fill=a)
    mask = mask.filter(ImageFilter.GaussianBlur(radius / 8))
    im = Image.new("RGBA", (w, h), rgba(colour, 0))
    im.putalpha(mask)
    return im


def shape_mask(size, draw_shape):
    """A smooth 8-bit mask: draw_shape(draw, scale) draws white on a 4x canvas."""
    w, h = size
    big = Image.new("L", (w * SS, h * SS), 0)
    draw_shape(ImageDraw.Draw(big), SS)
    return big.resize((w, h), Image.LANCZOS)


def rounded_mask(size, radius, inset=0):
    w, h = size

    def shape(draw, s):
        draw.rounded_rectangle([inset * s, inset * s, (w - inset) * s - 1, (h - inset) * s - 1],
                               radius=radius * s, fill=255)

    return shape_mask(size, shape)


def ellipse_mask(size, box):
    def shape(draw, s):
        draw.ellipse([box[0] * s, box[1] * s, box[2] * s - 1, box[3] * s - 1], fill=255)

    return shape_mask(size, shape)


def fill_masked(base, mask, fill):
    """Paints a colour or a picture of the base's size through the mask onto the base."""
    layer = fill if isinstance(fill, Image.Image) else Image.new("RGBA", base.size, rgba(fill))
    layer = layer.copy()
    alpha = ImageChops.multiply(layer.getchannel("A"), mask)
    layer.putalpha(alpha)
    base.alpha_composite(layer)
    return base


def shadow(mask, offset=(0, 4), blur=4, opacity=90, colour=(40, 30, 60)):
    """A soft shadow of a mask, as a transparent picture of the same size."""
    shifted = Image.new("L", mask.size, 0)
    shifted.paste(mask, offset)
    shifted = shifted.filter(ImageFilter.GaussianBlur(blur))
    shifted = shifted.point(lambda v: v * opacity // 255)
    im = Image.new("RGBA", mask.size, rgba(colour, 0))
    im.putalpha(shifted)
    return im


def panel(size, radius, top, bottom, border=None, border_width=0, shadow_offset=None, margin=0):
    """A rounded panel with a vertical gradient, an optional border and a soft shadow, on a
    transparent picture; margin leaves room for the shadow."""
    w, h = size
    im = Image.new("RGBA", size, (0, 0, 0, 0))
    outer = rounded_mask(size, radius, inset=margin)
    if shadow_offset:
        im.alpha_composite(shadow(outer, shadow_offset, blur=max(2, margin // 2 or 2)))
    if border:
        fill_masked(im, outer, border)
        inner = rounded_mask(size, max(radius - border_width, 1), inset=margin + border_width)
    else:
        inner = outer
    fill_masked(im, inner, vertical_gradient(size, [(0, top), (1, bottom)]))
    # A soft highlight fading out down the upper half.
    gloss = rounded_mask(size, max(radius - border_width - 2, 1), inset=margin + border_width + 3)
    band = Image.new("L", size, 0)
    draw = ImageDraw.Draw(band)
    fade = max((h - 2 * margin) // 2, 1)
    for y in range(fade):
        draw.line([(0, margin + y), (w, margin + y)], fill=int(80 * (1 - y / fade) ** 2))
    fill_masked(im, ImageChops.multiply(gloss, band), (255, 255, 255))
    return im


def emoji(char, box):
    """The colour emoji, scaled to fit a (w, h) box, centred on a transparent picture."""
    font = ImageFont.truetype(EMOJI_FONT, EMOJI_SIZE)
    im = Image.new("RGBA", (EMOJI_SIZE * 2, EMOJI_SIZE * 2), (0, 0, 0, 0))
    ImageDraw.Draw(im).text((EMOJI_SIZE // 4, EMOJI_SIZE // 4), char, font=font, embedded_color=True)
    bbox = im.getbbox()
    if not bbox:
        raise ValueError("the emoji font has no picture for U+%04X" % ord(char[0]))
    im = im.crop(bbox)
    w, h = box
    factor = min(w / im.width, h / im.height)
    size = (max(1, int(round(im.width * factor))), max(1, int(round(im.height * factor))))
    im = im.convert("RGBa").resize(size, Image.LANCZOS).convert("RGBA")
    out = Image.new("RGBA", box, (0, 0, 0, 0))
    out.alpha_composite(im, ((w - size[0]) // 2, (h - size[1]) // 2))
    return out


def font(size, bold=True):
    return ImageFont.truetype(ROUNDED_FONT if bold else ROUNDED_FONT_REGULAR, size)


def text(im, centre, words, size, fill, outline=None, outline_width=0, bold=True):
    """Writes the words centred on a point, in the course's rounded face."""
    face = font(size, bold)
    draw = ImageDraw.Draw(im)
    draw.text(centre, words, font=face, fill=rgba(fill), anchor="mm",
              stroke_width=outline_width, stroke_fill=rgba(outline) if outline else None)
    return im


def paste_centred(base, picture, centre):
    base.alpha_composite(picture, (int(centre[0] - picture.width / 2), int(centre[1] - picture.height / 2)))
    return base


def brighten(im, amount):
    """Lighter (amount > 0) or darker (amount < 0) colours, the alpha kept."""
    r, g, b, a = im.split()
    if amount >= 0:
        f = lambda v: int(v + (255 - v) * amount)
    else:
        f = lambda v: int(v * (1 + amount))
    return Image.merge("RGBA", (r.point(f), g.point(f), b.point(f), a))


def scaled(im, factor):
    size = (max(1, int(round(im.width * factor))), max(1, int(round(im.height * factor))))
    return im.convert("RGBa").resize(size, Image.LANCZOS).convert("RGBA")


def stack(frames):
    """Frames of equal size one above the other: the state pictures of a button."""
    w = frames[0].width
    h = frames[0].height
    sheet = Image.new("RGBA", (w, h * len(frames)), (0, 0, 0, 0))
    for i, f in enumerate(frames):
        sheet.alpha_composite(f, (0, i * h))
    return sheet


def side_by_side(frames):
    w = frames[0].width
    h = frames[0].height
    sheet = Image.new("RGBA", (w * len(frames), h), (0, 0, 0, 0))
    for i, f in enumerate(frames):
        sheet.alpha_composite(f, (i * w, 0))
    return sheet


def no_pure_black(im):
    """Menus compose their items with black left out: keep visible pixels off pure black."""
    r, g, b, a = im.split()
    lift = lambda v: max(v, 1)
    return Image.merge("RGBA", (r.point(lift), g, b, a))


def save_rgba(im, path):
    """32-bit PNG with alpha, as pictures drawn with alpha must be."""
    im.convert("RGBA").save(path, format="PNG", optimize=False)


def save_rgb(im, path):
    """Opaque pictures (backgrounds) as 24-bit PNG."""
    im.convert("RGB").save(path, format="PNG", optimize=False)


def save_indexed(values, path):
    """An 8-bit palette PNG whose indices are the values of an 'L' picture (zone pictures)."""
    im = values.convert("P")
    palette = []
    for i in range(256):
        palette += [i, i, i] if i != 255 else [255, 255, 255]
    im = Image.frombytes("P", values.size, values.tobytes())
    im.putpalette(palette)
    im.save(path, format="PNG", optimize=False, bits=8)
