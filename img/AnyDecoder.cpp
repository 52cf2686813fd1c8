#include "img/AnyDecoder.h"

#include <cstring>

#include "img/Bmp.h"
#include "img/Gif.h"
#include "img/Jpeg.h"
#include "img/Pcx.h"
#include "img/Png.h"
#include "img/Profiler.h"
#include "platform/win/Crt.h"
#include "platform/win/Files.h"

namespace {

struct Extension {
    const char* text;
    int hint;
};

const Extension kExtensions[] = {
    {".png", AnyDecoder::kPng}, {".bmp", AnyDecoder::kBmp},  {".dib", AnyDecoder::kBmp}, {".jpg", AnyDecoder::kJpeg},
    {".jpeg", AnyDecoder::kJpeg}, {".pcx", AnyDecoder::kPcx}, {".gif", AnyDecoder::kGif},
};

template <class Decoder>
void Attempt(ImgBitmap* image, InputStream* stream, ImgFileInfo* info)
{
    Decoder decoder;
    decoder.Read(image, stream, info);
}

// A stream that cannot be put back at its start (an empty memory stream) holds no
// picture: that is the answer, not an error of another kind.
bool Rewind(InputStream* stream, LONG start)
{
    try {
        stream->Seek(start, 0);
        return true;
    } catch (CFileException* e) {
        e->Delete();
        return false;
    }
}

}  // namespace

CString FindImageFile(CString base)
{
    for (const Extension& e : kExtensions) {
        CString path = base + e.text;
        DWORD attributes = GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return path;
    }
    return CString();
}

int AnyDecoder::GetFormatFromName(const char* name)
{
    size_t length = std::strlen(name);
    for (const Extension& e : kExtensions) {
        size_t n = std::strlen(e.text);
        if (length >= n && _stricmp(name + length - n, e.text) == 0)
            return e.hint;
    }
    return kAny;
}

void AnyDecoder::Read(ImgBitmap* image, InputStream* stream, ImgFileInfo* info, int hint)
{
    typedef void (*Reader)(ImgBitmap*, InputStream*, ImgFileInfo*);
    struct Trial {
        int hint;
        const char* label;
        Reader read;
    };
    static const Trial kTrials[] = {
        {kPng, "AnyDecoder::Read(PNG)", Attempt<PngDecoder>},
        {kBmp, "AnyDecoder::Read(BMP)", Attempt<BmpDecoder>},
        {kJpeg, "AnyDecoder::Read(JPEG)", Attempt<JpegDecoder>},
        {kPcx, "AnyDecoder::Read(PCX)", Attempt<PcxDecoder>},
        {kGif, "AnyDecoder::Read(GIF)", Attempt<GifDecoder>},
    };
    LONG start = stream->Tell();
    for (int level = 0; level < 5; ++level) {
        const Trial& trial = kTrials[level];
        if (hint != kAny && hint != trial.hint)
            continue;
        Profiler::Start(5, level, trial.label);
        if (!Rewind(stream, start))
            break;
        try {
            trial.read(image, stream, info);
            Profiler::Stop(5);
            return;
        } catch (Img::Exception) {
        }
    }
    Rewind(stream, start);
    Profiler::Stop(5);
    throw Img::Exception(Img::kErrorFormat);
}

CString AnyDecoder::ReadFile(ImgBitmap* image, CString name, bool findExtension, ImgFileInfo* info,
                             BOOL ignoreExtension)
{
    CString path = name;
    if (findExtension) {
        path = FindImageFile(name);
        if (path.IsEmpty())
            throw Img::Exception(Img::kErrorFileMissing);
    }
    FileInputStream stream(path);
    Read(image, &stream, info, ignoreExtension ? kAny : GetFormatFromName(path));
    return path;
}
