#include "ImgTestSupport.h"

namespace {

ImgBitmap Colours(const std::vector<DWORD>& pixels)
{
    ImgBitmap image(int(pixels.size()), 1, 24, FALSE);
    FillRaw(image, [&](int x, int) { return pixels[size_t(x)]; });
    return image;
}

DWORD Pixel(const RGBQUAD& q)
{
    return DWORD(q.rgbBlue) | DWORD(q.rgbGreen) << 8 | DWORD(q.rgbRed) << 16;
}

}  // namespace

TEST(PaletteBuilder, FewColoursGetExactlyTheirSlotsInOrderOfAppearance)
{
    ImgBitmap image = Colours({0x102030, 0xFFFFFF, 0x102030, 0x000001});
    PaletteBuilder builder;
    EXPECT_TRUE(builder.Build(&image, 3, FALSE, nullptr, nullptr));
    EXPECT_FALSE(builder.HasOverflow());
    EXPECT_EQ(builder.GetCount(), 3);
    EXPECT_EQ(builder.GetColorCount(), 3);
    EXPECT_EQ(Pixel(builder.GetTable()[0]), 0x102030u);
    EXPECT_EQ(Pixel(builder.GetTable()[1]), 0xFFFFFFu);
    EXPECT_EQ(Pixel(builder.GetTable()[2]), 0x000001u);
    // The matcher is ready: its cache was cleared of the histogram.
    EXPECT_EQ(builder.LookupRgb(0xFF, 0xFF, 0xFF), 1);
}

TEST(PaletteBuilder, OneColourMoreThanTheSlotsSwitchesToTheMedianCut)
{
    ImgBitmap image = Colours({0x000000, 0x0000FF, 0xFF0000, 0xFFFFFF, 0x00FF00});
    PaletteBuilder builder;
    builder.Build(&image, 4, FALSE, nullptr, nullptr);
    EXPECT_TRUE(builder.HasOverflow());
    EXPECT_EQ(builder.GetCount(), 4);
    EXPECT_LE(builder.GetColorCount(), 4);
    // Every box colour is the centre of the one cell it holds once shrunk, or an average.
    for (int i = 0; i < builder.GetColorCount(); ++i) {
        const RGBQUAD& q = builder.GetTable()[i];
        EXPECT_TRUE(q.rgbRed <= 254 && q.rgbBlue <= 252);
    }
}

TEST(PaletteBuilder, MedianCutOfTwoClustersFindsBothClusters)
{
    std::vector<DWORD> pixels;
    for (int i = 0; i < 20; ++i) {
        pixels.push_back(DWORD(0x101010 + i));
        pixels.push_back(DWORD(0xE0E0E0 + i * 0x10000));
    }
    ImgBitmap image = Colours(pixels);
    PaletteBuilder builder;
    builder.Build(&image, 2, FALSE, nullptr, nullptr);
    ASSERT_EQ(builder.GetColorCount(), 2);
    // Cell centres averaged: (18, 18, 20) and (238, 226, 228) by count.
    std::vector<DWORD> found = {Pixel(builder.GetTable()[0]), Pixel(builder.GetTable()[1])};
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found[0] >> 16 & 0xFF, 18u);
    EXPECT_EQ(found[1] >> 8 & 0xFF, 226u);
}

TEST(PaletteBuilder, FixedSlotsKeepTheirEntries)
{
    RGBQUAD given[4] = {Quad(1, 2, 3), Quad(0, 0, 0), Quad(4, 5, 6), Quad(0, 0, 0)};
    BYTE fixed[4] = {1, 0, 1, 0};
    ImgBitmap image = Colours({0xAAAAAA, 0xBBBBBB});
    PaletteBuilder builder;
    builder.Build(&image, 4, FALSE, given, fixed);
    EXPECT_EQ(builder.GetTable()[0].rgbRed, 1);
    EXPECT_EQ(Pixel(builder.GetTable()[1]), 0xAAAAAAu);
    EXPECT_EQ(builder.GetTable()[2].rgbBlue, 6);
    EXPECT_EQ(Pixel(builder.GetTable()[3]), 0xBBBBBBu);
    ImgBitmap more = Colours({0xAAAAAA, 0xBBBBBB, 0x000011});
    builder.Build(&more, 4, FALSE, given, fixed);
    EXPECT_TRUE(builder.HasOverflow());
    EXPECT_EQ(builder.GetTable()[0].rgbRed, 1);
    EXPECT_EQ(builder.GetTable()[2].rgbBlue, 6);
}

TEST(PaletteBuilder, OneColourAndOneSlotIsThatColour)
{
    ImgBitmap image = Colours({0x336699, 0x336699});
    PaletteBuilder builder;
    builder.Build(&image, 1, FALSE, nullptr, nullptr);
    EXPECT_EQ(Pixel(builder.GetTable()[0]), 0x336699u);
    EXPECT_EQ(builder.LookupRgb(0, 0, 0), 0);
}

TEST(PaletteBuilder, ImagesAreCountedTogetherAndSkipOnlyClearsTheCache)
{
    ImgBitmap images[2] = {Colours({0x010101}), Colours({0x020202, 0x030303})};
    PaletteBuilder builder;
    builder.BuildFromImages(images, 2, 8, FALSE, nullptr, nullptr);
    EXPECT_EQ(builder.GetColorCount(), 3);
    EXPECT_EQ(Pixel(builder.GetTable()[2]), 0x030303u);
    builder.BuildFromImages(images, 1, 8, TRUE, nullptr, nullptr);
    EXPECT_EQ(builder.GetColorCount(), 3);
    EXPECT_EQ(Pixel(builder.GetTable()[2]), 0x030303u);
    // Indexed images count the colours of their table entries.
    ImgBitmap eight(2, 1, 8, FALSE);
    FillRaw(eight, [](int x, int) { return DWORD(x ? 255 : 0); });
    builder.Build(&eight, 4, FALSE, nullptr, nullptr);
    EXPECT_EQ(Pixel(builder.GetTable()[1]), 0xFFFFFFu);
    // Into an image with a builder's palette, through a conversion of mode 0.
    PaletteConversion conversion(PaletteConversion::kNearest);
    conversion.m_matcher = builder;
    ImgBitmap source = Colours({0xFEFEFE, 0x000000}), dest(2, 1, 8, FALSE);
    dest.BlitWhole(&source, &conversion);
    EXPECT_EQ(RawOf(dest, 0, 0), 1u);
    EXPECT_EQ(RawOf(dest, 1, 0), 0u);
}
