// ImgFileInfo: what a caller asks of a codec (a depth, a background colour, a file layout)
// and what the file held. Decoders take it as optional; each writes its format code.
#pragma once

#include <vector>

#include "platform/win/WinTypes.h"

struct BmpInfo {
    enum { kUncompressed = 0, kRunLength = 1, kCoreHeader = 2 };
    int kind = kUncompressed;
    BYTE topDown : 1;       // rows stored top row first
    BYTE noFileHeader : 1;  // the stream starts at the bitmap header
    BmpInfo() : topDown(0), noFileHeader(0) {}
};

struct JpegInfo {
    BYTE loss = 10;   // the encoder's quality is 100 - loss
    BYTE depth = 24;  // 24 or 32
};

struct PngInfo {
    COLORREF background = 0xFFFFFF;     // under transparent pixels when 24 bits are asked
    BYTE depth = 24;                    // 24 or 32
    std::vector<BYTE> alphas;           // of the palette entries, from a transparency chunk
    std::vector<COLORREF> transparentColors;
};

struct GifInfo {
    int version = 0;              // 0 "GIF87", 1 "GIF89"
    SHORT transparentIndex = -1;  // -1: none
};

struct PcxInfo {
    BYTE version = 5;
};

struct ImgFileInfo {
    // The format of the codec that last ran on the record.
    enum { kBmp = 0, kPng = 1, kJpeg = 2, kGif = 3, kPcx = 4 };
    int format = kBmp;
    BmpInfo bmp;
    JpegInfo jpeg;
    PngInfo png;
    GifInfo gif;
    PcxInfo pcx;
};
