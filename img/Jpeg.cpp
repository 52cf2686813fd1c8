#include "img/Jpeg.h"

#include <cstdio>
#include <vector>

#include "img/PixelAccess.h"
#include "platform/gdi/JpegLib.h"

namespace {

// What the library may allocate for one picture (progressive pictures keep all their
// coefficients).
const long kMemoryLimit = 256L << 20;

long ReadFromStream(void* context, BYTE* buffer, size_t size)
{
    InputStream* stream = static_cast<InputStream*>(context);
    try {
        return long(stream->ReadChecked(buffer, UINT(size)));
    } catch (CFileException* e) {
        e->Delete();
    } catch (...) {
    }
    return -1;
}

bool WriteToStream(void* context, const BYTE* data, size_t length)
{
    try {
        static_cast<OutputStream*>(context)->Write(data, UINT(length));
        return true;
    } catch (CFileException* e) {
        e->Delete();
    } catch (...) {
    }
    return false;
}

void FlushStream(void* context)
{
    try {
        static_cast<OutputStream*>(context)->Flush();
    } catch (CFileException* e) {
        e->Delete();
    } catch (...) {
    }
}

}  // namespace

JPegError::JPegError(const char* message)
{
    std::snprintf(m_message, sizeof m_message, "%s", message ? message : "");
}

void JpegDecoder::Read(ImgBitmap* image, InputStream* stream, ImgFileInfo* info)
{
    if (info) {
        if (info->jpeg.depth != 24 && info->jpeg.depth != 32)
            info->jpeg.depth = 24;
        info->jpeg.loss = 0;
        info->format = ImgFileInfo::kJpeg;
    }
    try {
        CJpegReader reader;
        if (!reader.Open(ReadFromStream, stream, kMemoryLimit))
            throw JPegError(reader.Message());
        // The library reads ahead in blocks and finds the end of the data itself.
        stream->m_strictRead = 0;
        DWORD width = 0, height = 0;
        int components = 0;
        int depth = info ? info->jpeg.depth : 24;
        // The library writes blue, green, red (and 255) straight into the image's rows.
        if (!reader.ReadHeader() || !reader.SetOutputBgr(depth == 32) || !reader.Start(&width, &height, &components))
            throw JPegError(reader.Message());
        if (components != depth / 8)
            throw JPegError("");
        image->Create(int(width), int(height), depth);
        ImgPixelCursor cursor(image);
        while (reader.OutputScanline() < height) {
            if (!reader.ReadScanline(cursor.GetRow()))
                throw JPegError(reader.Message());
            cursor.NextRow();
        }
        if (!reader.Finish())
            throw JPegError(reader.Message());
    } catch (JPegError&) {
        throw Img::Exception(Img::kErrorFormat);
    }
}

void JpegEncoder::Write(ImgBitmap* image, OutputStream* stream, ImgFileInfo* info)
{
    int bpp = image->GetBitsPerPixel();
    if (bpp != 24 && bpp != 32)
        throw Img::Exception(Img::kErrorFormat);
    ImgFileInfo defaults;
    if (!info)
        info = &defaults;
    if (info->jpeg.loss > 100)
        info->jpeg.loss = 10;
    info->format = ImgFileInfo::kJpeg;
    try {
        CJpegWriter writer;
        if (!writer.Open(WriteToStream, FlushStream, stream) ||
            !writer.Start(DWORD(image->GetWidth()), DWORD(image->GetHeight()), 100 - info->jpeg.loss))
            throw JPegError("");
        std::vector<BYTE> row(size_t(image->GetBytesPerLine()));
        ImgPixelCursor cursor(image);
        int step = bpp / 8;
        while (writer.NextScanline() < DWORD(image->GetHeight())) {
            cursor.SetRow(int(writer.NextScanline()));
            const BYTE* in = cursor.GetRow();
            BYTE* out = row.data();
            for (int x = 0; x < image->GetWidth(); ++x, in += step, out += 3) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
            if (!writer.WriteScanline(row.data()))
                throw JPegError("");
        }
        if (!writer.Finish())
            throw JPegError("");
    } catch (JPegError&) {
        throw Img::Exception(Img::kErrorWrite);
    }
}
