// JPEG pictures through libjpeg: colour and greyscale pictures read into 24- or 32-bit
// images, 24- and 32-bit images written.
#pragma once

#include "img/Bitmap.h"
#include "img/FileInfo.h"
#include "img/Stream.h"

// A library or stream error inside the codec, with the library's message; it never
// leaves the codec.
class JPegError {
public:
    explicit JPegError(const char* message);
    char m_message[200];
};

class JpegDecoder {
public:
    // 24 bits, or what the record asks (24 or 32, the fourth byte 255). A stream that
    // ends inside the picture gives the rows the library could decode. Failures throw
    // Img::Exception 6.
    void Read(ImgBitmap* image, InputStream* stream, ImgFileInfo* info);
};

class JpegEncoder {
public:
    // Images of 24 or 32 bits (else Img::Exception 6); errors throw Img::Exception 7.
    void Write(ImgBitmap* image, OutputStream* stream, ImgFileInfo* info);
};
