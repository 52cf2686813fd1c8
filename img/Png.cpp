#include "img/Png.h"

#include <vector>

#include "img/Palette.h"
#include "img/PixelAccess.h"
#include "platform/gdi/PngLib.h"

namespace {

// The library's read callback: exactly length bytes or a read error; no exception may
// cross the library.
bool ReadFromStream(void* context, BYTE* data, size_t length)
{
    InputStream* stream = static_cast<InputStream*>(context);
    try {
        return stream->ReadChecked(data, UINT(length)) == length;
    } catch (CFileException* e) {
        e->Delete();
    } catch (...) {
    }
    return false;
}

bool WriteToStream(void* context, const BYTE* data, size_t length)
{
    OutputStream* stream = static_cast<OutputStream*>(context);
    try {
        stream->Write(data, UINT(length));
        return true;
    } catch (CFileException* e) {
        e->Delete();
    } catch (...) {
    }
    return false;
}

void FlushStream(void* context)
{
    if (!context)
        return;
    try {
        static_cast<OutputStream*>(context)->Flush();
    } catch (CFileException* e) {
        e->Delete();
    } catch (...) {
    }
}

inline void Check(bool ok)
{
    if (!ok)
        throw PNGException();
}

}  // namespace

void PngDecoder::Read(ImgBitmap* image, InputStream* stream, ImgFileInfo* info)
{
    if (info) {
        if (info->png.depth != 24 && info->png.depth != 32)
            info->png.depth = 24;
        info->png.alphas.clear();
        info->png.transparentColors.clear();
        info->format = ImgFileInfo::kPng;
    }
    try {
        CPngReader reader;
        Check(reader.Open(ReadFromStream, stream));
        PngHeader h;
        Check(reader.ReadInfo(&h));
        int depth;
        bool sixteen = h.bitDepth == 16;
        switch (h.colorType) {
        case 0:  // grey
        case 4:  // grey + alpha
            if (h.colorType == 4)
                Check(reader.SetStripAlpha());
            if (sixteen) {
                // The 8-bit image wants 8-bit grey levels: the samples are cut to their
                // high byte. (Dithering to the default palette only affects colour rows.)
                PngColor palette[256];
                for (int i = 0; i < 256; ++i)
                    palette[i] = PngColor{DefaultPalette[i].red, DefaultPalette[i].green, DefaultPalette[i].blue};
                Check(reader.SetQuantize(palette, 256));
                Check(reader.SetStrip16());
                depth = 8;
            } else {
                depth = h.colorType == 4 ? 8 : h.bitDepth;
            }
            break;
        case 2:  // RGB
            if (sixteen)
                Check(reader.SetStrip16());
            Check(reader.SetBgr());
            depth = 24;
            if (info && info->png.depth == 32) {
                Check(reader.SetFillerAfter(0xFF));
                depth = 32;
            }
            break;
        case 3:  // palette
            depth = h.bitDepth;
            break;
        case 6:  // RGB + alpha
            if (sixteen)
                Check(reader.SetStrip16());
            Check(reader.SetBgr());
            depth = 32;
            if (info && info->png.depth == 24) {
                COLORREF b = info->png.background;
                Check(reader.SetBackground(WORD(GetRValue(b) * 257), WORD(GetGValue(b) * 257),
                                           WORD(GetBValue(b) * 257)));
                depth = 24;
            }
            break;
        default:
            throw PNGException();
        }
        int passes = 1;
        Check(reader.SetInterlaceHandling(&passes));
        Check(reader.UpdateInfo());

        image->Create(int(h.width), int(h.height), depth);
        // The rows the library delivers must fit the image's rows.
        size_t rowBytes = 0;
        Check(reader.GetRowBytes(&rowBytes));
        if (rowBytes > size_t(image->GetBytesPerLine()))
            throw PNGException();

        if (h.colorType == 0 && h.bitDepth < 8) {
            // Grey levels of fewer bits span black to white: level k of 4 bits is 17 k,
            // not the default table's 16 k.
            int levels = (1 << h.bitDepth) - 1;
            RGBQUAD table[16];
            for (int k = 0; k <= levels; ++k) {
                BYTE v = BYTE(k * 255 / levels);
                table[k] = RGBQUAD{v, v, v, 0};
            }
            image->SetColorTable(table, levels + 1, 0);
        }
        if (h.colorType == 0 || h.colorType == 3 || h.colorType == 4) {
            PngColor entries[256];
            int count = 0;
            Check(reader.GetPalette(entries, &count));
            if (count > 0) {
                RGBQUAD table[256];
                for (int i = 0; i < count; ++i)
                    table[i] = RGBQUAD{entries[i].blue, entries[i].green, entries[i].red, 0};
                image->SetColorTable(table, count, 0);
            }
        }
        PngTransparency t;
        if (info && reader.GetTransparency(&t)) {
            if (h.colorType == 3) {
                info->png.alphas.assign(t.alphas, t.alphas + t.alphaCount);
            } else if (h.colorType == 0) {
                // A grey sample: the colour that grey level shows in the image.
                int level = sixteen ? t.grey >> 8 : t.grey & ((1 << h.bitDepth) - 1);
                const RGBQUAD& e = image->GetColorTable()[level];
                info->png.transparentColors.push_back(RGB(e.rgbRed, e.rgbGreen, e.rgbBlue));
            } else {
                // The samples as the rows hold them: the high byte of 16-bit ones.
                int shift = sixteen ? 8 : 0;
                info->png.transparentColors.push_back(
                    RGB((t.red >> shift) & 255, (t.green >> shift) & 255, (t.blue >> shift) & 255));
            }
        }
        for (int pass = 0; pass < passes; ++pass) {
            ImgPixelCursor cursor(image);
            for (int y = 0; y < image->GetHeight(); ++y) {
                Check(reader.ReadRow(cursor.GetRow()));
                cursor.NextRow();
            }
        }
        Check(reader.ReadEnd());
    } catch (PNGException&) {
        throw Img::Exception(Img::kErrorFormat);
    }
}

void PngEncoder::Write(ImgBitmap* image, OutputStream* stream, ImgFileInfo* info)
{
    ImgFileInfo defaults;
    if (!info)
        info = &defaults;
    info->format = ImgFileInfo::kPng;
    try {
        CPngWriter writer;
        Check(writer.Open(WriteToStream, FlushStream, stream));
        int bpp = image->GetBitsPerPixel(), bitDepth, colorType, entries = 0;
        switch (bpp) {
        case 1:
        case 4:
        case 8:
            bitDepth = bpp;
            colorType = 3;
            entries = 1 << bpp;
            break;
        case 24:
            bitDepth = 8;
            colorType = 2;
            break;
        case 32:
            bitDepth = 8;
            colorType = 6;
            break;
        default:
            throw PNGException();
        }
        Check(writer.SetHeader(DWORD(image->GetWidth()), DWORD(image->GetHeight()), bitDepth, colorType));
        if (entries) {
            PngColor palette[256];
            const RGBQUAD* table = image->GetColorTable();
            for (int i = 0; i < entries; ++i)
                palette[i] = PngColor{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue};
            Check(writer.SetPalette(palette, entries));
            if (!info->png.alphas.empty()) {
                int n = int(info->png.alphas.size());
                if (n > entries)
                    n = entries;
                Check(writer.SetTransparency(info->png.alphas.data(), n));
            }
        }
        Check(writer.WriteInfo());
        if (bpp >= 24)
            Check(writer.SetBgr());
        ImgPixelCursor cursor(image);
        for (int y = 0; y < image->GetHeight(); ++y) {
            Check(writer.WriteRow(cursor.GetRow()));
            cursor.NextRow();
        }
        Check(writer.WriteEnd());
    } catch (PNGException&) {
        throw Img::Exception(Img::kErrorFormat);
    }
}
