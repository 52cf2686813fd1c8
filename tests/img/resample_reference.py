"""The resampling formulas of the true-colour images, written out a second time in Python
for goldens: single-precision steps rounded as the C++ code rounds them, double-precision
ones as doubles. One channel at a time (channels do not mix)."""

import struct


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


EPS = f32(0.0001)  # single precision, compared in double precision


def kernel(t, p0, p1, p2, p3):
    a, b, c, d = abs(t), abs(f32(t - 1)), abs(f32(t - 2)), abs(f32(t + 1))

    def near(x):  # x^3 - 2x^2 + 1
        return f32(f32(f32(f32(x * x) * x) - f32(f32(2 * x) * x)) + 1)

    def far(x):  # -x^3 + 5x^2 - 8x + 4
        return f32(f32(f32(f32(f32(-x * x) * x) + f32(f32(5 * x) * x)) - f32(8 * x)) + 4)

    total = f32(f32(f32(near(a) * p1) + f32(near(b) * p2)) + f32(far(c) * p3))
    total = f32(total + f32(far(d) * p0))
    return 0.0 if total < 0 else 255.0 if total > 255 else total


def bilinear(src, sw, sh, dw, dh):
    """src[y][x] -> dst[y][x]."""
    columns = []
    for j in range(dw):
        x = (j + 0.5) * sw / dw - 0.5
        x = max(x, EPS)
        if x > sw - 1 - EPS:
            x = sw - 1 - EPS
        x0 = int(x)
        x1 = x0 + 1 if x0 + 1 < sw else x0
        columns.append((x0, x1, f32(x - x0), f32((x0 + 1) - x)))

    def across(row):
        return [f32(f32(row[x1] * right) + f32(row[x0] * left)) for x0, x1, right, left in columns]

    out = []
    for i in range(dh):
        y = (i + 0.5) * sh / dh - 0.5
        y = max(y, EPS)
        if y > sh - 1 - EPS:
            y = sh - 1 - EPS
        y0 = int(y)
        y1 = y0 + 1 if y0 + 1 < sh else y0
        top_weight = f32((y0 + 1) - y)
        bottom_weight = f32(1 - top_weight)
        top, bottom = across(src[y0]), across(src[y1])
        out.append([min(255, int(f32(f32(top_weight * t) + f32(bottom_weight * b)) + 0.5)) for t, b in zip(top, bottom)])
    return out


def area(src, sw, sh, dw, dh, cubic):
    rx, ry = f32(f32(sw) / f32(dw)), f32(f32(sh) / f32(dh))
    enlarge_x, enlarge_y = rx < 1, ry < 1
    # The segments of a row: (source column, destination pixel, fx, width).
    segments = []
    pos = edge = 0.0
    k = j = 0
    while j < dw:
        cand = f32(edge + rx)
        complete = cand <= (k + 1) + EPS or k + 1 >= sw
        if complete:
            edge = cand
            fx = f32(edge - k)
            nxt = cand
        else:
            fx = 1.0
            nxt = float(k + 1)
        width = f32(nxt - pos)
        pos = f32(pos + width)
        segments.append((k, j, fx, width))
        if complete:
            j += 1
        else:
            k += 1

    def across(row):
        values = []
        for k, _, fx, _ in segments:
            kl = k if k == 0 else k - 1
            kr = k if k >= sw - 1 else k + 1
            kr2 = kr if k + 1 >= sw - 1 else k + 2
            if not enlarge_x:
                values.append(float(row[k]))
            elif not cubic:
                values.append(f32(f32(row[k] * f32(1 - fx)) + f32(row[kr] * fx)))
            else:
                values.append(kernel(fx, row[kl], row[k], row[kr], row[kr2]))
        return values

    rows = [across(r) for r in src]
    out = []
    accumulator = [0.0] * dw
    y_edge = y_pos = 0.0
    r = 0
    while len(out) < dh:
        cand = f32(y_edge + ry)
        if cand <= (r + 1) + EPS or r + 1 >= sh:
            y_edge = cand
            fy = f32(y_edge - r)
            end = y_edge
            complete = True
        else:
            fy = 1.0
            end = float(r + 1)
            complete = False
        h = f32(end - y_pos)
        y_pos = end
        prev = rows[r - 1] if r > 0 else rows[r]
        cur = rows[r]
        nxt = rows[r + 1] if r < sh - 1 else rows[r]
        nxt2 = rows[r + 2] if r + 1 < sh - 1 else nxt
        for i, (_, j, _, width) in enumerate(segments):
            weight = f32(h * width)
            if not enlarge_y:
                value = cur[i]
            elif not cubic:
                value = f32(f32(cur[i] * f32(1 - fy)) + f32(nxt[i] * fy))
            else:
                value = kernel(fy, int(prev[i]), int(cur[i]), int(nxt[i]), int(nxt2[i]))
            accumulator[j] = f32(accumulator[j] + f32(value * weight))
        if complete:
            scale = f32(1 / f32(ry * rx))
            out.append([max(0, min(255, int(f32(a * scale) + 0.5))) for a in accumulator])
            accumulator = [0.0] * dw
        else:
            r += 1
    return out
