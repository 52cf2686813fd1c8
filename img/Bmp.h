// Windows bitmap files: the 12- and 40-byte headers, 1 to 32 bits per pixel, run-length
// coded 4- and 8-bit pixels, bit-field masks of 16- and 32-bit pixels.
#pragma once

#include "img/Bitmap.h"
#include "img/FileInfo.h"
#include "img/Stream.h"

class BmpDecoder {
public:
    // Failures, short streams included, throw Img::Exception 6 (3 or 4 for sizes and
    // depths an image cannot take). The stream's strict-read flag stays set.
    void Read(ImgBitmap* image, InputStream* stream, ImgFileInfo* info);
    // Run-length pixels into an image that has its size and depth; runs are clipped to
    // the row, and an end of line after the last row ends the data.
    void ReadRle8(ImgBitmap* image, InputStream* stream);
    void ReadRle4(ImgBitmap* image, InputStream* stream);
};

class BmpEncoder {
public:
    // The record chooses the layout (kind, top-down); errors throw Img::Exception 7.
    void Write(ImgBitmap* image, OutputStream* stream, ImgFileInfo* info);
    void WriteRle8(ImgBitmap* image, OutputStream* stream, ImgFileInfo* info);
    void WriteRle4(ImgBitmap* image, OutputStream* stream, ImgFileInfo* info);
};

// Colour-table entries a header announces: its colours-used value, else 2^bits for 1, 4
// and 8 bits; never more than 2^bits at those depths.
int BmpColorCount(const BITMAPINFOHEADER& header);
bool BmpIsInfoHeader(const BITMAPINFOHEADER& header);
int BmpColorsForBits(int bits);
