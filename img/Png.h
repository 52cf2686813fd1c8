// PNG pictures through libpng: every picture into an image of the matching depth, and
// images of 1, 4, 8, 24 and 32 bits written as PNG.
#pragma once

#include "img/Bitmap.h"
#include "img/FileInfo.h"
#include "img/Stream.h"

// A library or stream error inside the codec; it never leaves it.
struct PNGException {
};

class PngDecoder {
public:
    // Grey and palette pictures give their own depth (16-bit grey gives 8), RGB 24 bits
    // or 32 when the record asks, RGB + alpha 32 bits or, when the record asks for 24,
    // composed over its background. Failures throw Img::Exception 6.
    void Read(ImgBitmap* image, InputStream* stream, ImgFileInfo* info);
};

class PngEncoder {
public:
    // 16-bit images are refused (Img::Exception 6), as is any library or stream error.
    void Write(ImgBitmap* image, OutputStream* stream, ImgFileInfo* info);
};
