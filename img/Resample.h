// The resampling of the true-colour bodies: pixel-centre bilinear, and area averaging
// with linear or cubic interpolation along enlarged axes. A row format gives the channel
// bytes of a source row and writes a destination pixel from channel values.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "img/BodyCommon.h"

// The boundary tolerance: 0.0001 in single precision, compared in double precision.
const double kImgResampleEps = double(0.0001f);

// The cubic-convolution kernel (a = -1) through p0..p3 at -1, 0, 1, 2, clamped to 0..255.
float ImgCubicKernel(float t, int p0, int p1, int p2, int p3);

struct ImgRowBytes3 {
    static const int kChannels = 3;
    static void Load(const ImgBody* body, int y, int left, int width, BYTE* out)
    {
        std::memcpy(out, body->Row(y) + size_t(left) * 3, size_t(width) * 3);
    }
    static void Store(BYTE* row, int x, const int* v)
    {
        BYTE* p = row + size_t(x) * 3;
        p[0] = BYTE(v[0]);
        p[1] = BYTE(v[1]);
        p[2] = BYTE(v[2]);
    }
};

struct ImgRowBytes4 {
    static const int kChannels = 4;
    static void Load(const ImgBody* body, int y, int left, int width, BYTE* out)
    {
        std::memcpy(out, body->Row(y) + size_t(left) * 4, size_t(width) * 4);
    }
    static void Store(BYTE* row, int x, const int* v)
    {
        BYTE* p = row + size_t(x) * 4;
        p[0] = BYTE(v[0]);
        p[1] = BYTE(v[1]);
        p[2] = BYTE(v[2]);
        p[3] = BYTE(v[3]);
    }
};

// 5-5-5 pixels seen as blue, green, red bytes with the low three bits 0.
struct ImgRow555 {
    static const int kChannels = 3;
    static void Load(const ImgBody* body, int y, int left, int width, BYTE* out)
    {
        const BYTE* row = body->Row(y);
        for (int x = 0; x < width; ++x) {
            WORD v = ImgRead16(row, left + x);
            out[3 * x] = BYTE((v & 0x1F) << 3);
            out[3 * x + 1] = BYTE((v >> 2) & 0xF8);
            out[3 * x + 2] = BYTE((v >> 7) & 0xF8);
        }
    }
    static void Store(BYTE* row, int x, const int* v)
    {
        ImgWrite16(row, x, ImgPack555(v[0], v[1], v[2]));
    }
};

inline int ImgRoundChannel(double v)
{
    int c = int(v);
    return c < 0 ? 0 : (c > 255 ? 255 : c);
}

template <class Format>
void ImgScaleBilinear(ImgBody* dest, ImgBody* source, const RECT* destRect, const RECT* sourceRect)
{
    const int C = Format::kChannels;
    RECT d, s;
    if (!ImgClipScale(dest, source, destRect, sourceRect, &d, &s))
        return;
    int sw = s.right - s.left, sh = s.bottom - s.top, dw = d.right - d.left, dh = d.bottom - d.top;
    struct Column {
        int x0, x1;
        float right, left;
    };
    std::vector<Column> columns(static_cast<size_t>(dw));
    for (int j = 0; j < dw; ++j) {
        double x = (j + 0.5) * sw / dw - 0.5;
        if (x < kImgResampleEps)
            x = kImgResampleEps;
        if (x > sw - 1 - kImgResampleEps)
            x = sw - 1 - kImgResampleEps;
        int x0 = int(x);
        // A one-pixel-wide source has no right-hand neighbour: the column is used twice.
        int x1 = x0 + 1 < sw ? x0 + 1 : x0;
        columns[size_t(j)] = Column{x0, x1, float(x - x0), float((x0 + 1) - x)};
    }
    std::vector<BYTE> line(size_t(sw) * C);
    std::vector<float> top(size_t(dw) * C), bottom(size_t(dw) * C);
    int topRow = -1, bottomRow = -1;
    auto fill = [&](std::vector<float>& buffer, int r) {
        Format::Load(source, s.top + r, s.left, sw, line.data());
        for (int j = 0; j < dw; ++j) {
            const Column& c = columns[size_t(j)];
            for (int ch = 0; ch < C; ++ch)
                buffer[size_t(j) * C + ch] = line[size_t(c.x1) * C + ch] * c.right + line[size_t(c.x0) * C + ch] * c.left;
        }
    };
    int v[4];
    for (int i = 0; i < dh; ++i) {
        double y = (i + 0.5) * sh / dh - 0.5;
        if (y < kImgResampleEps)
            y = kImgResampleEps;
        if (y > sh - 1 - kImgResampleEps)
            y = sh - 1 - kImgResampleEps;
        int y0 = int(y);
        int y1 = y0 + 1 < sh ? y0 + 1 : y0;
        float topWeight = float((y0 + 1) - y);
        float bottomWeight = 1 - topWeight;
        if (topRow != y0) {
            if (bottomRow == y0) {
                std::swap(top, bottom);
                topRow = y0;
            } else {
                fill(top, y0);
                topRow = y0;
            }
            fill(bottom, y1);
            bottomRow = y1;
        }
        BYTE* out = dest->Row(d.top + i);
        for (int j = 0; j < dw; ++j) {
            for (int ch = 0; ch < C; ++ch)
                v[ch] = ImgRoundChannel(topWeight * top[size_t(j) * C + ch] + bottomWeight * bottom[size_t(j) * C + ch] + 0.5);
            Format::Store(out, d.left + j, v);
        }
    }
}

template <class Format>
void ImgScaleArea(ImgBody* dest, ImgBody* source, const RECT* destRect, const RECT* sourceRect, bool cubic)
{
    const int C = Format::kChannels;
    RECT d, s;
    if (!ImgClipScale(dest, source, destRect, sourceRect, &d, &s))
        return;
    int sw = s.right - s.left, sh = s.bottom - s.top, dw = d.right - d.left, dh = d.bottom - d.top;
    float rx = float(sw) / float(dw), ry = float(sh) / float(dh);
    bool enlargeX = rx < 1, enlargeY = ry < 1;

    // The walk along a row, the same for every row: each segment ends at the next source
    // or destination boundary, whichever comes first (a tie goes to the destination). The
    // last source column ends every remaining pixel, so that rounding never walks past it.
    struct Segment {
        int k;      // source column
        int j;      // destination pixel
        float fx;   // interpolation position at the segment's end, from column k
        float width;
    };
    std::vector<Segment> segments;
    {
        float pos = 0, edge = 0;
        int k = 0, j = 0;
        while (j < dw) {
            float cand = edge + rx, fx, next;
            bool complete = double(cand) <= double(k + 1) + kImgResampleEps || k + 1 >= sw;
            if (complete) {
                edge = cand;
                fx = edge - k;
                next = cand;
            } else {
                fx = 1;
                next = float(k + 1);
            }
            float width = next - pos;
            pos = pos + width;
            segments.push_back(Segment{k, j, fx, width});
            if (complete)
                j = j + 1;
            else
                k = k + 1;
        }
    }
    size_t n = segments.size();

    // What a source row gives each segment before the vertical step: its own value, or
    // the row interpolated along x when x is enlarged (linearly, or by the kernel).
    auto across = [&](const BYTE* row, float* out) {
        for (size_t i = 0; i < n; ++i) {
            const Segment& g = segments[i];
            int k = g.k;
            int kL = k == 0 ? k : k - 1;
            int kR = k >= sw - 1 ? k : k + 1;
            int kR2 = k + 1 >= sw - 1 ? kR : k + 2;
            for (int ch = 0; ch < C; ++ch) {
                auto at = [&](int column) { return int(row[size_t(column) * C + ch]); };
                float v;
                if (!enlargeX)
                    v = float(at(k));
                else if (!cubic)
                    v = at(k) * (1 - g.fx) + at(kR) * g.fx;
                else
                    v = ImgCubicKernel(g.fx, at(kL), at(k), at(kR), at(kR2));
                out[i * C + size_t(ch)] = v;
            }
        }
    };

    // Four source rows, r - 1 to r + 2, counted from S.top, each with its values across.
    size_t rowBytes = size_t(sw) * C;
    std::vector<BYTE> store(rowBytes * 4);
    std::vector<float> values(n * C * 4);
    BYTE* rows[4];
    float* across4[4];
    for (int i = 0; i < 4; ++i) {
        rows[i] = store.data() + rowBytes * size_t(i);
        across4[i] = values.data() + n * C * size_t(i);
    }
    auto load = [&](int slot, int r) {
        Format::Load(source, s.top + r, s.left, sw, rows[slot]);
        across(rows[slot], across4[slot]);
    };
    // Slots: 0 prev, 1 cur, 2 next, 3 next2.
    load(1, 0);
    if (sh > 1)
        load(2, 1);
    if (sh > 2)
        load(3, 2);

    std::vector<float> accumulator(size_t(dw) * C, 0.0f);
    float yEdge = 0, yPos = 0;
    int r = 0, written = 0;
    int v[4];
    while (written < dh) {
        float cand = yEdge + ry, fy, end;
        bool rowComplete;
        if (double(cand) <= double(r + 1) + kImgResampleEps || r + 1 >= sh) {
            yEdge = cand;
            fy = yEdge - r;
            end = yEdge;
            rowComplete = true;
        } else {
            fy = 1;
            end = float(r + 1);
            rowComplete = false;
        }
        float h = end - yPos;
        yPos = end;

        const float* P = across4[r > 0 ? 0 : 1];
        const float* Cr = across4[1];
        const float* N = across4[r < sh - 1 ? 2 : 1];
        const float* N2 = r + 1 < sh - 1 ? across4[3] : N;
        for (size_t i = 0; i < n; ++i) {
            float weight = h * segments[i].width;
            float* acc = accumulator.data() + size_t(segments[i].j) * C;
            for (int ch = 0; ch < C; ++ch) {
                size_t at = i * C + size_t(ch);
                float value;
                if (!enlargeY)
                    value = Cr[at];
                else if (!cubic)
                    value = Cr[at] * (1 - fy) + N[at] * fy;
                else
                    // Across values enter the kernel truncated to integers (they are whole
                    // channel values already when x is not enlarged).
                    value = ImgCubicKernel(fy, int(P[at]), int(Cr[at]), int(N[at]), int(N2[at]));
                acc[ch] += value * weight;
            }
        }

        if (rowComplete) {
            float scale = 1 / (ry * rx);
            BYTE* out = dest->Row(d.top + written);
            for (int x = 0; x < dw; ++x) {
                float* acc = accumulator.data() + size_t(x) * C;
                for (int ch = 0; ch < C; ++ch) {
                    v[ch] = ImgRoundChannel(acc[ch] * scale + 0.5);
                    acc[ch] = 0;
                }
                Format::Store(out, d.left + x, v);
            }
            written = written + 1;
        } else {
            r = r + 1;
            std::swap(rows[0], rows[1]);
            std::swap(across4[0], across4[1]);
            std::swap(rows[1], rows[2]);
            std::swap(across4[1], across4[2]);
            std::swap(rows[2], rows[3]);
            std::swap(across4[2], across4[3]);
            if (r + 1 < sh - 1)
                load(3, r + 2);
        }
    }
}
