// Helpers of the image-library tests: temporary folders, the generated picture files,
// small images filled from tables of values.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "img/Img.h"

// A fresh folder under the temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "imgtest-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        if (mkdtemp(buffer.data()))
            m_path = buffer.data();
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string Path(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Root() const { return m_path; }

private:
    std::string m_path;
};

inline std::string FixturePath(const std::string& name)
{
    return std::string(IMG_FIXTURES) + "/" + name;
}

inline std::vector<BYTE> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// What an independent decoder read from a fixture: size, the depth our decoder must give,
// whether fourth bytes count, and red, green, blue, alpha per pixel.
struct Expected {
    int width = 0, height = 0, bpp = 0;
    bool alpha = false;
    std::vector<BYTE> rgba;
};

inline Expected ParseExpected(const std::vector<BYTE>& data)
{
    Expected e;
    size_t line = 0;
    while (line < data.size() && data[line] != '\n')
        ++line;
    std::string head(data.begin(), data.begin() + std::ptrdiff_t(line));
    int alpha = 0;
    std::sscanf(head.c_str(), "%d %d %d %d", &e.width, &e.height, &e.bpp, &alpha);
    e.alpha = alpha != 0;
    if (line < data.size())
        e.rgba.assign(data.begin() + std::ptrdiff_t(line) + 1, data.end());
    return e;
}

inline Expected LoadExpected(const std::string& name)
{
    return ParseExpected(ReadBytes(FixturePath(name)));
}

// An image's pixel as a COLORREF, with the fourth byte of 32-bit images in bits 24-31.
inline DWORD PixelOf(ImgBitmap& image, int x, int y)
{
    std::unique_ptr<ImgPixelAccessor> a(image.CreatePixelAccessor());
    a->MoveTo(x, y);
    return image.GetBitsPerPixel() == 32 ? a->GetValue() : a->GetColor();
}

// Compares every pixel; returns the number of differences (and reports the first few).
inline int CompareWithExpected(ImgBitmap& image, const Expected& e, const std::string& what, int tolerance = 0)
{
    EXPECT_EQ(image.GetWidth(), e.width) << what;
    EXPECT_EQ(image.GetHeight(), e.height) << what;
    EXPECT_EQ(image.GetBitsPerPixel(), e.bpp) << what;
    if (image.GetWidth() != e.width || image.GetHeight() != e.height)
        return -1;
    std::unique_ptr<ImgPixelAccessor> a(image.CreatePixelAccessor());
    int differences = 0;
    for (int y = 0; y < e.height; ++y) {
        for (int x = 0; x < e.width; ++x) {
            a->MoveTo(x, y);
            COLORREF c = a->GetColor();
            const BYTE* p = &e.rgba[size_t(y * e.width + x) * 4];
            int worst = std::max({std::abs(GetRValue(c) - p[0]), std::abs(GetGValue(c) - p[1]),
                                  std::abs(GetBValue(c) - p[2])});
            if (e.alpha && image.GetBitsPerPixel() == 32)
                worst = std::max(worst, std::abs(int(a->GetValue() >> 24) - p[3]));
            if (worst > tolerance && ++differences <= 3)
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << std::hex << a->GetValue()
                              << " for " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << "," << int(p[3]);
        }
    }
    return differences;
}

// An image whose raw pixel values (indexes, 5-5-5 values, or blue | green << 8 |
// red << 16 | fourth << 24) come from a function of x and y.
template <class F>
void FillRaw(ImgBitmap& image, F value)
{
    ImgBody* body = image.GetBody();
    for (int y = 0; y < image.GetHeight(); ++y) {
        BYTE* row = body->Row(y);
        for (int x = 0; x < image.GetWidth(); ++x) {
            DWORD v = value(x, y);
            switch (image.GetBitsPerPixel()) {
            case 1:
                if (v & 1)
                    row[x / 8] |= BYTE(0x80 >> (x % 8));
                else
                    row[x / 8] &= BYTE(~(0x80 >> (x % 8)));
                break;
            case 4:
                row[x / 2] = (x & 1) ? BYTE((row[x / 2] & 0xF0) | (v & 15)) : BYTE((row[x / 2] & 0x0F) | (v & 15) << 4);
                break;
            case 8: row[x] = BYTE(v); break;
            case 16: row[2 * x] = BYTE(v); row[2 * x + 1] = BYTE(v >> 8); break;
            case 24: row[3 * x] = BYTE(v); row[3 * x + 1] = BYTE(v >> 8); row[3 * x + 2] = BYTE(v >> 16); break;
            default:
                for (int k = 0; k < 4; ++k)
                    row[4 * x + k] = BYTE(v >> (8 * k));
                break;
            }
        }
    }
}

inline DWORD RawOf(ImgBitmap& image, int x, int y)
{
    const BYTE* row = image.GetBody()->Row(y);
    switch (image.GetBitsPerPixel()) {
    case 1: return row[x / 8] >> (7 - x % 8) & 1;
    case 4: return (x & 1) ? row[x / 2] & 15 : row[x / 2] >> 4;
    case 8: return row[x];
    case 16: return DWORD(row[2 * x] | row[2 * x + 1] << 8);
    case 24: return DWORD(row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16);
    default:
        return DWORD(row[4 * x]) | DWORD(row[4 * x + 1]) << 8 | DWORD(row[4 * x + 2]) << 16 |
               DWORD(row[4 * x + 3]) << 24;
    }
}

inline RGBQUAD Quad(BYTE red, BYTE green, BYTE blue)
{
    return RGBQUAD{blue, green, red, 0};
}

// Decodes a whole buffer with one decoder (or AnyDecoder), as the memory stream serves it.
template <class Decoder>
void DecodeBytes(ImgBitmap& image, const std::vector<BYTE>& bytes, ImgFileInfo* info = nullptr)
{
    MemoryInputStream stream(bytes.data(), LONG(bytes.size()));
    Decoder decoder;
    decoder.Read(&image, &stream, info);
}

inline BYTE CodeOf(const Img::Exception& e)
{
    return e.m_code;
}

// Runs a Python snippet (with PIL) on the given arguments; true when it exits with 0.
inline bool RunPython(const std::string& code, const std::vector<std::string>& args)
{
    std::string command = std::string(IMG_PYTHON) + " -c '" + code + "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    return std::system(command.c_str()) == 0;
}

// Writes what PIL reads from a picture file as an .expect file (see make_fixtures.py).
inline Expected ReadWithPil(const std::string& picture, const TempDir& dir, bool alpha = false)
{
    std::string out = dir.Path("pil.expect");
    std::string code =
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1]); im.load()\n"
        "im = im.convert(\"RGBA\") if sys.argv[3] == \"1\" else im.convert(\"RGB\").convert(\"RGBA\")\n"
        "open(sys.argv[2], \"wb\").write(b\"%d %d 0 %s\\n\" % (im.width, im.height, sys.argv[3].encode()) + "
        "im.tobytes())\n";
    if (!RunPython(code, {picture, out, alpha ? "1" : "0"}))
        return Expected();
    return ParseExpected(ReadBytes(out));
}

// An output stream into a vector that grows as it is written.
class VectorOutputStream : public OutputStream {
public:
    void Flush() override {}
    LONG Tell() override { return m_position; }
    LONG Seek(LONG offset, UINT origin) override
    {
        m_position = origin == 0 ? offset : origin == 1 ? m_position + offset : LONG(m_data.size()) + offset;
        return m_position;
    }
    void Write(const void* buffer, UINT count) override
    {
        if (m_data.size() < size_t(m_position) + count)
            m_data.resize(size_t(m_position) + count);
        std::memcpy(m_data.data() + m_position, buffer, count);
        m_position += LONG(count);
    }
    std::vector<BYTE> m_data;

private:
    LONG m_position = 0;
};

template <class Encoder>
std::vector<BYTE> EncodeBytes(ImgBitmap& image, ImgFileInfo* info = nullptr)
{
    VectorOutputStream stream;
    Encoder encoder;
    encoder.Write(&image, &stream, info);
    return stream.m_data;
}

// a followed by b. (Written out: GCC 12 warns falsely about vector::insert here.)
inline std::vector<BYTE> Join(std::vector<BYTE> a, const std::vector<BYTE>& b)
{
    size_t at = a.size();
    a.resize(at + b.size());
    std::copy(b.begin(), b.end(), a.begin() + std::ptrdiff_t(at));
    return a;
}

inline std::vector<BYTE> FixtureBytes(const std::string& name)
{
    return ReadBytes(FixturePath(name));
}
