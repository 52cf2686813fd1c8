#include "img/PaletteBuilder.h"

#include <cstring>
#include <memory>
#include <vector>

#include "img/Bitmap.h"
#include "img/PixelAccess.h"

BOOL PaletteBuilder::Build(ImgBitmap* image, int colorCount, BOOL skip, const RGBQUAD* entries, const BYTE* fixed)
{
    return BuildFromImages(image, 1, colorCount, skip, entries, fixed);
}

BOOL PaletteBuilder::BuildFromImages(ImgBitmap* images, int imageCount, int colorCount, BOOL skip,
                                     const RGBQUAD* entries, const BYTE* fixed)
{
    if (!skip)
        Collect(images, imageCount, colorCount, entries, fixed);
    // The histogram shares the lookup cache's memory: clear it for lookups.
    ClearCache();
    return TRUE;
}

void PaletteBuilder::Collect(ImgBitmap* images, int imageCount, int colorCount, const RGBQUAD* entries,
                             const BYTE* fixed)
{
    if (colorCount < 1)
        colorCount = 1;
    if (colorCount > 256)
        colorCount = 256;
    BYTE noneFixed[256] = {};
    if (!entries || !fixed) {
        entries = nullptr;
        fixed = noneFixed;
    }
    m_distinctCount = 0;
    m_overflow = 0;
    m_count = colorCount;
    int freeSlots = colorCount;
    for (int i = 0; i < colorCount; ++i)
        if (fixed[i])
            --freeSlots;
    std::memset(m_cache.get(), 0, sizeof(DWORD) * kCells);

    ImgPaletteEntry distinct[256];
    for (int i = 0; i < imageCount; ++i)
        CountImage(&images[i], distinct, freeSlots);

    m_colorCount = m_distinctCount;
    if (entries)
        std::memcpy(m_table, entries, size_t(colorCount) * sizeof(RGBQUAD));
    else
        // Slots no colour reaches stay black.
        std::memset(m_table, 0, sizeof m_table);

    if (!m_overflow) {
        int next = 0;
        for (int slot = 0; slot < colorCount && next < m_distinctCount; ++slot) {
            if (fixed[slot])
                continue;
            m_table[slot] = RGBQUAD{distinct[next].blue, distinct[next].green, distinct[next].red, 0};
            ++next;
        }
    } else {
        MedianCut(freeSlots, fixed);
    }
}

void PaletteBuilder::CountImage(ImgBitmap* image, ImgPaletteEntry* distinct, int freeSlots)
{
    std::unique_ptr<ImgPixelAccessor> accessor(image->CreatePixelAccessor());
    if (!accessor)
        return;
    int width = image->GetWidth(), height = image->GetHeight();
    for (int y = 0; y < height; ++y) {
        accessor->MoveTo(0, y);
        for (int x = 0; x < width; ++x) {
            accessor->m_x = x;
            COLORREF c = accessor->GetColor();
            BYTE r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            Cell(r >> 2, g >> 2, b >> 3) += 1;
            if (m_overflow)
                continue;
            bool known = false;
            int listed = m_distinctCount < freeSlots ? m_distinctCount : freeSlots;
            for (int i = 0; i < listed; ++i)
                if (distinct[i].red == r && distinct[i].green == g && distinct[i].blue == b) {
                    known = true;
                    break;
                }
            if (known)
                continue;
            ++m_distinctCount;
            if (m_distinctCount <= freeSlots)
                distinct[m_distinctCount - 1] = ImgPaletteEntry{r, g, b};
            else
                m_overflow = 1;
        }
    }
}

void PaletteBuilder::MedianCut(int freeSlots, const BYTE* fixed)
{
    if (freeSlots < 1)
        return;
    std::vector<Box> boxes(static_cast<size_t>(freeSlots));
    boxes[0] = Box{0, 63, 0, 63, 0, 31, 0, 0};
    ShrinkBox(&boxes[0]);
    int count = SplitBoxes(boxes.data(), 1, freeSlots);
    m_colorCount = count;
    int slot = 0;
    for (int i = 0; i < count; ++i) {
        while (slot < m_count && fixed[slot])
            ++slot;
        if (slot >= m_count)
            break;
        m_table[slot++] = AverageBoxColor(boxes[size_t(i)]);
    }
}

int PaletteBuilder::SplitBoxes(Box* boxes, int count, int wanted)
{
    while (count < wanted) {
        Box* box = 2 * count <= wanted ? FindLargestPopulation(boxes, count) : FindLargestVolume(boxes, count);
        if (!box)
            break;
        Box* other = &boxes[count];
        *other = *box;
        // The longest axis in weighted units; green first, then red, then blue win ties.
        int l0 = (box->c0max - box->c0min) * 120, l1 = (box->c1max - box->c1min) * 120,
            l2 = (box->c2max - box->c2min) * 240;
        int axis = 1, longest = l1;
        if (l0 > longest) {
            axis = 0;
            longest = l0;
        }
        if (l2 > longest)
            axis = 2;
        int middle;
        switch (axis) {
        case 0:
            middle = (box->c0min + box->c0max) / 2;
            box->c0max = middle;
            other->c0min = middle + 1;
            break;
        case 1:
            middle = (box->c1min + box->c1max) / 2;
            box->c1max = middle;
            other->c1min = middle + 1;
            break;
        default:
            middle = (box->c2min + box->c2max) / 2;
            box->c2max = middle;
            other->c2min = middle + 1;
            break;
        }
        ShrinkBox(box);
        ShrinkBox(other);
        ++count;
    }
    return count;
}

PaletteBuilder::Box* PaletteBuilder::FindLargestPopulation(Box* boxes, int count)
{
    Box* found = nullptr;
    int most = 0;
    for (int i = 0; i < count; ++i)
        if (boxes[i].cellCount > most && boxes[i].volume > 0) {
            found = &boxes[i];
            most = boxes[i].cellCount;
        }
    return found;
}

PaletteBuilder::Box* PaletteBuilder::FindLargestVolume(Box* boxes, int count)
{
    Box* found = nullptr;
    int most = 0;
    for (int i = 0; i < count; ++i)
        if (boxes[i].volume > most) {
            found = &boxes[i];
            most = boxes[i].volume;
        }
    return found;
}

void PaletteBuilder::ShrinkBox(Box* b)
{
    auto planeUsed = [&](int axis, int plane) {
        int lo0 = axis == 0 ? plane : b->c0min, hi0 = axis == 0 ? plane : b->c0max;
        int lo1 = axis == 1 ? plane : b->c1min, hi1 = axis == 1 ? plane : b->c1max;
        int lo2 = axis == 2 ? plane : b->c2min, hi2 = axis == 2 ? plane : b->c2max;
        for (int c0 = lo0; c0 <= hi0; ++c0)
            for (int c1 = lo1; c1 <= hi1; ++c1)
                for (int c2 = lo2; c2 <= hi2; ++c2)
                    if (Cell(c0, c1, c2))
                        return true;
        return false;
    };
    int* bounds[3][2] = {{&b->c0min, &b->c0max}, {&b->c1min, &b->c1max}, {&b->c2min, &b->c2max}};
    for (int axis = 0; axis < 3; ++axis) {
        int& lo = *bounds[axis][0];
        int& hi = *bounds[axis][1];
        if (hi <= lo)
            continue;
        for (int p = lo; p <= hi; ++p)
            if (planeUsed(axis, p)) {
                lo = p;
                break;
            }
        for (int p = hi; p >= lo; --p)
            if (planeUsed(axis, p)) {
                hi = p;
                break;
            }
    }
    int d0 = (b->c0max - b->c0min) * 120, d1 = (b->c1max - b->c1min) * 120, d2 = (b->c2max - b->c2min) * 240;
    b->volume = d0 * d0 + d1 * d1 + d2 * d2;
    int cells = 0;
    for (int c0 = b->c0min; c0 <= b->c0max; ++c0)
        for (int c1 = b->c1min; c1 <= b->c1max; ++c1)
            for (int c2 = b->c2min; c2 <= b->c2max; ++c2)
                if (Cell(c0, c1, c2))
                    ++cells;
    b->cellCount = cells;
}

RGBQUAD PaletteBuilder::AverageBoxColor(const Box& b)
{
    unsigned long long total = 0, red = 0, green = 0, blue = 0;
    for (int c0 = b.c0min; c0 <= b.c0max; ++c0)
        for (int c1 = b.c1min; c1 <= b.c1max; ++c1)
            for (int c2 = b.c2min; c2 <= b.c2max; ++c2) {
                unsigned long long n = Cell(c0, c1, c2);
                total += n;
                red += n * unsigned(c0 * 4 + 2);
                green += n * unsigned(c1 * 4 + 2);
                blue += n * unsigned(c2 * 8 + 4);
            }
    if (total == 0)
        return RGBQUAD{0, 0, 0, 0};
    return RGBQUAD{BYTE((blue + total / 2) / total), BYTE((green + total / 2) / total), BYTE((red + total / 2) / total),
                   0};
}
