// Reading a picture of any of the five formats by trying the decoders in turn, and
// finding picture files by their base name.
#pragma once

#include "img/Bitmap.h"
#include "img/FileInfo.h"
#include "img/Stream.h"
#include "platform/mfc/String.h"

// The first existing file named base + one of .png .bmp .dib .jpg .jpeg .pcx .gif (in
// this order); an empty string when there is none.
CString FindImageFile(CString base);

class AnyDecoder {
public:
    // Format hints: 0 every format, else the one format.
    enum { kAny = 0, kPng = 1, kBmp = 2, kJpeg = 3, kPcx = 4, kGif = 5 };

    // The hint of a name's extension (letter case ignored), 0 for none of the table.
    static int GetFormatFromName(const char* name);

    // Tries PNG, BMP, JPEG, PCX and GIF (those the hint allows), each from the stream's
    // position at the call; the first that reads the picture wins. Throws Img::Exception 6
    // when none does, with the stream back at that position.
    void Read(ImgBitmap* image, InputStream* stream, ImgFileInfo* info, int hint);
    void ReadAny(ImgBitmap* image, InputStream* stream, ImgFileInfo* info) { Read(image, stream, info, kAny); }
    // Reads a file (its extension found first when asked) and returns the name read.
    CString ReadFile(ImgBitmap* image, CString name, bool findExtension, ImgFileInfo* info, BOOL ignoreExtension);
    CString ReadFile(ImgBitmap* image, CString name, bool findExtension, ImgFileInfo* info)
    {
        return ReadFile(image, name, findExtension, info, FALSE);
    }
};
