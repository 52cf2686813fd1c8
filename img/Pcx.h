// PCX pictures: one plane of 1 or 8 bits, four planes of 1 bit and three of 8 bits, run-
// length coded lines, the 16-colour header palette and the 256-colour palette at the end.
#pragma once

#include "img/Bitmap.h"
#include "img/FileInfo.h"
#include "img/Stream.h"

struct PcxHeader {
    BYTE manufacturer;
    BYTE version;
    BYTE encoding;
    BYTE bitsPerPixel;
    SHORT xMin, yMin, xMax, yMax;
    BYTE palette[48];
    BYTE planes;
    SHORT bytesPerLine;
};

class PcxDecoder {
public:
    // A header of another kind throws Img::Exception 6; pixel data that ends early is
    // not an error (missing lines read as zero).
    void Read(ImgBitmap* image, InputStream* stream, ImgFileInfo* info);
    void Read1(ImgBitmap* image, InputStream* stream, const PcxHeader& header);
    void Read4Planes(ImgBitmap* image, InputStream* stream, const PcxHeader& header);
    void Read8(ImgBitmap* image, InputStream* stream, const PcxHeader& header);
    void Read24(ImgBitmap* image, InputStream* stream, const PcxHeader& header);
};

class PcxEncoder {
public:
    // Images of 1, 4, 8 and 24 bits (else Img::Exception 6); errors throw Img::Exception 7.
    void Write(ImgBitmap* image, OutputStream* stream, ImgFileInfo* info);
    void Write1(ImgBitmap* image, OutputStream* stream);
    void Write4(ImgBitmap* image, OutputStream* stream);
    void Write8(ImgBitmap* image, OutputStream* stream);
    void Write24(ImgBitmap* image, OutputStream* stream);
};

// Seeks to position and reads up to size bytes; returns how many came.
UINT PcxReadAhead(InputStream* stream, BYTE* block, UINT size, LONG position);
// Decodes count bytes from the block (size bytes long) into the destination, advancing the
// position by the block bytes used; a run may go on into the next call.
void PcxDecodeLine(BYTE* dest, const BYTE* block, UINT size, UINT count, LONG* position, LONG blockStart,
                   BYTE* runCount, BYTE* runValue);
// Run-length codes one line; returns the coded bytes.
UINT PcxEncodeLine(const BYTE* line, UINT count, BYTE* out);
