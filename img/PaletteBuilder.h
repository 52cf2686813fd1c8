// A palette of up to 256 colours made from one or more images, left in the matcher it
// extends: exactly the images' colours when they fit, otherwise a median cut over a
// histogram of the 6-6-5 colour grid. Slots can be fixed by the caller.
#pragma once

#include "img/Palette.h"

class PaletteBuilder : public PaletteMatcher {
public:
    // images: count consecutive images. entries and fixed (one flag per slot) may be NULL.
    // With skip set only the lookup cache is cleared. Always TRUE.
    BOOL BuildFromImages(ImgBitmap* images, int imageCount, int colorCount, BOOL skip, const RGBQUAD* entries,
                         const BYTE* fixed);
    BOOL Build(ImgBitmap* image, int colorCount, BOOL skip, const RGBQUAD* entries, const BYTE* fixed);

    int GetDistinctCount() const { return m_distinctCount; }
    bool HasOverflow() const { return m_overflow != 0; }

    struct Box {
        int c0min, c0max, c1min, c1max, c2min, c2max;
        int volume;
        int cellCount;
    };

private:
    void Collect(ImgBitmap* images, int imageCount, int colorCount, const RGBQUAD* entries, const BYTE* fixed);
    void CountImage(ImgBitmap* image, ImgPaletteEntry* distinct, int freeSlots);
    void MedianCut(int freeSlots, const BYTE* fixed);
    int SplitBoxes(Box* boxes, int count, int wanted);
    Box* FindLargestPopulation(Box* boxes, int count);
    Box* FindLargestVolume(Box* boxes, int count);
    void ShrinkBox(Box* box);
    RGBQUAD AverageBoxColor(const Box& box);
    DWORD& Cell(int c0, int c1, int c2) { return m_cache[size_t((c0 * 64 + c1) * 32 + c2)]; }

    int m_distinctCount = 0;
    BYTE m_overflow = 0;
};
