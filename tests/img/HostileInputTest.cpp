// Damaged pictures: cut short and with bytes changed, through their own decoder and
// through AnyDecoder. A decoder either reads a picture or throws Img::Exception; under
// the sanitizers nothing may be read or written outside its memory.
#include "ImgTestSupport.h"

#include <functional>

namespace {

// What a decoder did with some bytes: 0 read, else the exception's code; -1 for an
// exception of any other type.
int Outcome(const std::function<void(ImgBitmap*, InputStream*)>& read, const std::vector<BYTE>& bytes)
{
    MemoryInputStream stream(bytes.data(), LONG(bytes.size()));
    ImgBitmap image;
    try {
        read(&image, &stream);
    } catch (Img::Exception& e) {
        return CodeOf(e);
    } catch (...) {
        return -1;
    }
    // Whatever was read is a whole image.
    return image.GetWidth() > 0 && image.GetHeight() > 0 ? 0 : -2;
}

std::function<void(ImgBitmap*, InputStream*)> DecoderFor(const std::string& extension)
{
    if (extension == ".png")
        return [](ImgBitmap* i, InputStream* s) { PngDecoder().Read(i, s, nullptr); };
    if (extension == ".jpg")
        return [](ImgBitmap* i, InputStream* s) { JpegDecoder().Read(i, s, nullptr); };
    if (extension == ".bmp")
        return [](ImgBitmap* i, InputStream* s) { BmpDecoder().Read(i, s, nullptr); };
    if (extension == ".gif")
        return [](ImgBitmap* i, InputStream* s) { GifDecoder().Read(i, s, nullptr); };
    return [](ImgBitmap* i, InputStream* s) { PcxDecoder().Read(i, s, nullptr); };
}

void ReadAny(ImgBitmap* image, InputStream* stream)
{
    ImgFileInfo info;
    AnyDecoder().ReadAny(image, stream, &info);
}

std::vector<std::filesystem::path> Pictures(const std::string& folder)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string e = entry.path().extension().string();
        if (entry.is_regular_file() && (e == ".png" || e == ".jpg" || e == ".bmp" || e == ".gif" || e == ".pcx"))
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

TEST(HostileInput, CutPicturesAreReadOrRefused)
{
    for (const auto& file : Pictures(IMG_FIXTURES)) {
        std::vector<BYTE> bytes = ReadBytes(file.string());
        auto decoder = DecoderFor(file.extension().string());
        std::vector<size_t> lengths;
        for (size_t n = 0; n < 80 && n < bytes.size(); ++n)
            lengths.push_back(n);
        for (size_t k = 1; k < 40; ++k)
            lengths.push_back(bytes.size() * k / 40);
        for (size_t n : lengths) {
            std::vector<BYTE> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
            int own = Outcome(decoder, cut);
            ASSERT_GE(own, 0) << file << " cut at " << n;
            ASSERT_GE(Outcome(ReadAny, cut), 0) << file << " cut at " << n;
        }
    }
}

TEST(HostileInput, ChangedBytesAreReadOrRefused)
{
    unsigned seed = 99;
    for (const auto& file : Pictures(IMG_FIXTURES)) {
        std::vector<BYTE> bytes = ReadBytes(file.string());
        auto decoder = DecoderFor(file.extension().string());
        for (int round = 0; round < 60; ++round) {
            std::vector<BYTE> changed = bytes;
            // Headers first: most rounds change bytes among the first 130.
            for (int k = 0; k < 1 + round % 3; ++k) {
                seed = seed * 1103515245u + 12345u;
                size_t limit = round % 4 == 0 ? changed.size() : std::min<size_t>(130, changed.size());
                size_t at = (seed >> 8) % limit;
                static const BYTE kValues[] = {0x00, 0xFF, 0x7F, 0x80, 0x01};
                changed[at] = round % 2 ? BYTE(changed[at] ^ (seed >> 20)) : kValues[(seed >> 4) % 5];
            }
            ASSERT_GE(Outcome(decoder, changed), 0) << file << " round " << round;
            ASSERT_GE(Outcome(ReadAny, changed), 0) << file << " round " << round;
        }
    }
}

TEST(HostileInput, InputsTheFuzzersFoundAreReadOrRefused)
{
    for (const char* name : {"png", "jpeg", "bmp", "gif", "pcx", "anydecoder"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(IMG_CORPUS) + "/" + name, error)) {
            if (!entry.is_regular_file())
                continue;
            std::vector<BYTE> bytes = ReadBytes(entry.path().string());
            ASSERT_GE(Outcome(ReadAny, bytes), 0) << entry.path();
        }
    }
}
