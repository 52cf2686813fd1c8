// GIF pictures: the first image of a file into an 8-bit image, with its own LZW decoder;
// 8-bit images written as GIF87a or GIF89a.
#pragma once

#include "img/Bitmap.h"
#include "img/FileInfo.h"
#include "img/Stream.h"

class GifDecoder {
public:
    // A file without an image, a short header or a code size the tables cannot hold
    // throws Img::Exception 6; image data that ends early leaves the rest as created.
    void Read(ImgBitmap* image, InputStream* stream, ImgFileInfo* info);
    void ReadImageData(ImgBitmap* image, InputStream* stream, bool interlaced);
};

class GifEncoder {
public:
    // Only 8-bit images (else Img::Exception 6); write errors throw Img::Exception 6.
    void Write(ImgBitmap* image, OutputStream* stream, ImgFileInfo* info);
    void WriteImageData(ImgBitmap* image, OutputStream* stream, bool interlaced);
};
