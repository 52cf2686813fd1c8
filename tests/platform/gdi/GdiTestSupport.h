// DIB sections of any depth selected into memory DCs, for the GDI tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/Gdi.h"

struct TestDib {
    TestDib(int width, int height, int bitCount, const std::vector<RGBQUAD>& colors = {}, bool bottomUp = false)
        : width(width), height(height), bitCount(bitCount)
    {
        std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(block.data());
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = width;
        info->bmiHeader.biHeight = bottomUp ? height : -height;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = WORD(bitCount);
        info->bmiHeader.biCompression = BI_RGB;
        if (!colors.empty()) {
            info->bmiHeader.biClrUsed = DWORD(colors.size());
            std::memcpy(GdiColorTable(info), colors.data(), colors.size() * sizeof(RGBQUAD));
        }
        dc = CreateCompatibleDC(nullptr);
        void* p = nullptr;
        bitmap = CreateDIBSection(dc, info, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<BYTE*>(p);
        previous = SelectObject(dc, bitmap);
        stride = ((bitCount * width + 31) / 32) * 4;
    }
    ~TestDib()
    {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    TestDib(const TestDib&) = delete;
    TestDib& operator=(const TestDib&) = delete;

    // Row y of the picture (top row 0), for a top-down section.
    BYTE* Row(int y) const { return bits + size_t(y) * size_t(stride); }

    // The raw value of a pixel: an index, a 5-5-5 value or blue | green << 8 | red << 16
    // (and the fourth byte << 24).
    DWORD Get(int x, int y) const
    {
        const BYTE* r = Row(y);
        switch (bitCount) {
        case 1: return r[x / 8] >> (7 - x % 8) & 1;
        case 4: return (x & 1) ? r[x / 2] & 15 : r[x / 2] >> 4;
        case 8: return r[x];
        case 16: return DWORD(r[2 * x] | r[2 * x + 1] << 8);
        case 24: return DWORD(r[3 * x] | r[3 * x + 1] << 8 | r[3 * x + 2] << 16);
        default: return DWORD(r[4 * x]) | DWORD(r[4 * x + 1]) << 8 | DWORD(r[4 * x + 2]) << 16 | DWORD(r[4 * x + 3]) << 24;
        }
    }
    void Fill(unsigned seed)
    {
        for (int i = 0; i < stride * height; ++i) {
            seed = seed * 1103515245u + 12345u;
            bits[i] = BYTE(seed >> 16);
        }
    }

    int width, height, bitCount, stride;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    BYTE* bits;
};

inline RGBQUAD Quad(BYTE red, BYTE green, BYTE blue)
{
    return RGBQUAD{blue, green, red, 0};
}
